// quorbel-preview-shots <folder for the pictures>
// On the real display, with the real characters and a temporary copy of the program's data
// folders: Select Quiz on "Create a Lesson" and on "Edit Lesson" (a picture of each
// "Select Quiz Type" window, then a quiz picked in the chooser and shown in the screen's
// quiz label), then "Sample Lesson" opened in "Edit Lesson", rows 2 to 4 selected and
// Preview clicked: a picture while Merlin plays them, and a check that the screen comes back
// with the same rows and selection. Exits 1 when a check fails. Run it under Xvfb:
//   xvfb-run -a -s "-screen 0 1024x768x24" quorbel-preview-shots docs

#include "core/Common.h"
#include "lessons/LessonCreator.h"
#include "lessons/LessonEditor.h"
#include "lessons/LessonPlayer.h"
#include "lessons/LessonRowList.h"
#include "lessons/QuizTypeBox.h"
#include "platform/agent/AgentEngine.h"
#include "platform/files/AppPaths.h"
#include "platform/ui/GraphicalButton.h"
#include "platform/ui/Stage.h"
#include "play/ListChooser.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <cstdlib>

namespace {

int g_failures = 0;

void check(bool ok, const QString &what)
{
    QTextStream(stdout) << (ok ? "ok   " : "FAIL ") << what << Qt::endl;
    if (!ok)
        ++g_failures;
}

void pause(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

bool waitFor(const std::function<bool()> &done, int ms)
{
    for (int waited = 0; waited < ms; waited += 50) {
        if (done())
            return true;
        pause(50);
    }
    return done();
}

void shot(const QString &path)
{
    // Long enough for the display to show what was last drawn on a busy machine.
    pause(1500);
    // Drawn and handed to the display now, not when the event loop next gets round to it.
    Stage::instance().repaint();
    pause(100);
    const QPixmap p = QGuiApplication::primaryScreen()->grabWindow(0);
    check(p.save(path), QStringLiteral("picture ") + path);
}

void copyTree(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    const QDir dir(from);
    for (const QFileInfo &fi : dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (fi.isDir())
            copyTree(fi.filePath(), to + QLatin1Char('/') + fi.fileName());
        else
            QFile::copy(fi.filePath(), to + QLatin1Char('/') + fi.fileName());
    }
}

// Select Quiz on a screen: a picture of "Select Quiz Type" (when picture is given), then the
// kind button and the first quiz of the chooser's list.
void selectQuiz(GraphicalButton *cmdQuiz, const QString &picture, bool math)
{
    QTimer::singleShot(0, [=] {
        QuizTypeBox *q = QuizTypeBox::loaded();
        check(q != nullptr, QStringLiteral("Select Quiz Type is open"));
        if (!q)
            return;
        const QRect window = q->geometry();
        const QRect button(cmdQuiz->mapTo(&Stage::instance(), QPoint()), cmdQuiz->size());
        check(window.left() > button.right(), QStringLiteral("the window is right of Select Quiz"));
        check(QRect(QPoint(), Stage::instance().size()).contains(window),
              QStringLiteral("the window is on the stage"));
        if (!picture.isEmpty())
            shot(picture);
        pause(400);
        QTimer::singleShot(0, [] {
            ListChooser *c = ListChooser::loaded();
            check(c != nullptr && c->File2->count() > 0,
                  QStringLiteral("the chooser lists quizzes"));
            if (!c)
                return;
            pause(500);
            c->File2->item(0)->setSelected(true);
            pause(300);
            c->cmdNext->click();
        });
        (math ? q->cmdMath : q->cmdMultiChoice)->click();
    });
    cmdQuiz->click();
}

void run(const QString &out)
{
    // The creation screen.
    LessonCreator &add = LessonCreator::instance();
    add.Show();
    add.txtName->setText(QStringLiteral("Planets"));
    pause(500);
    selectQuiz(add.cmdQuiz, out + QStringLiteral("/lesson-quiz-type-creation.png"), false);
    check(!add.lblQuiz->text().isEmpty() &&
              add.lblQuiz->property("Tag").toString() == QLatin1String("Quiz"),
          QStringLiteral("Create a Lesson shows the quiz: ") + add.lblQuiz->text());
    shot(out + QStringLiteral("/lesson-quiz-picked.png"));
    add.boolDirty = false;
    add.Unload();

    // The editing screen with the sample lesson.
    LessonEditor &ed = LessonEditor::instance();
    ed.strList = QStringLiteral("Sample Lesson");
    ed.Show();
    pause(500);
    const int rows = ed.lvw->rowCount();
    check(rows >= 4, QStringLiteral("the sample lesson has its rows"));
    selectQuiz(ed.cmdQuiz, out + QStringLiteral("/lesson-quiz-type.png"), true);
    check(ed.lblQuiz->property("Tag").toString() == QLatin1String("Math"),
          QStringLiteral("Edit Lesson shows the math quiz: ") + ed.lblQuiz->text());

    ed.lvw->selectRow(2);
    ed.lvw->selectRow(3, false);
    ed.lvw->selectRow(4, false);
    pause(300);
    QElapsedTimer clock;
    clock.start();
    // The player plays inside its own waits: the picture is taken from within them, while
    // Merlin presents the section over the screen.
    QTimer::singleShot(1500, [out] {
        check(LessonPlayer::isLoaded() && LessonPlayer::loaded()->isVisible(),
              QStringLiteral("the player plays over the screen"));
        const QPixmap p = QGuiApplication::primaryScreen()->grabWindow(0);
        check(p.save(out + QStringLiteral("/lesson-preview.png")),
              QStringLiteral("picture of the preview"));
    });
    ed.cmdRun->click();
    check(LessonPlayer::isLoaded(), QStringLiteral("the player opens"));
    const bool closed = waitFor([] { return !LessonPlayer::isLoaded(); }, 120000);
    check(closed, QStringLiteral("the player closes itself after the section, %1 ms after Preview")
                      .arg(clock.elapsed()));
    pause(500);
    check(Stage::instance().front() == &ed, QStringLiteral("Edit Lesson is in front again"));
    check(ed.lvw->rowCount() == rows, QStringLiteral("the same rows"));
    check(ed.lvw->selectedRows() == QList<int>({2, 3, 4}), QStringLiteral("the same selection"));
    shot(out + QStringLiteral("/lesson-preview-after.png"));
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "gstreamer");
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    QFont::insertSubstitution(QStringLiteral("Times New Roman"),
                              QStringLiteral("Liberation Serif"));
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    if (app.arguments().size() != 2) {
        QTextStream(stderr) << "usage: quorbel-preview-shots <folder for the pictures>\n";
        return 2;
    }
    const QString out = app.arguments().at(1);
    QDir().mkpath(out);

    QString program = qEnvironmentVariable("QUORBEL_PROGRAM_DIR");
    if (program.isEmpty())
        program = QStringLiteral(QUORBEL_PROGRAM_DIR);
    AppPaths::setProgramFolder(program);
    bool scaled = false;
    double timeScale = qEnvironmentVariable("QUORBEL_TIME_SCALE").toDouble(&scaled);
    if (!scaled || !(timeScale > 0.0 && timeScale <= 1.0))
        timeScale = 1.0;
    installRealAgentEngine([] { return Stage::instance().characterLayer(); }, timeScale);
    AgentEngine::setCharactersFolder(program + QStringLiteral("/characters"));

    // The sample lesson and the quizzes, copied: the preview saves the lesson it plays.
    QTemporaryDir data;
    for (const char *sub : {"Lessons", "QList", "Lists", "MathList"})
        copyTree(program + QLatin1Char('/') + QLatin1String(sub),
                 data.filePath(QLatin1String(sub)));
    Common::strDataPath = data.path();

    // A window left waiting for a click would hang the run: give up after two minutes.
    QTimer::singleShot(120000, [out] {
        QTextStream(stdout) << "FAIL the run did not finish" << Qt::endl;
        QGuiApplication::primaryScreen()->grabWindow(0).save(out + QStringLiteral("/hang.png"));
        std::_Exit(1);
    });
    QTimer::singleShot(0, [&] {
        run(out);
        Stage::resetForTests();
        QApplication::exit(g_failures == 0 ? 0 : 1);
    });
    return app.exec();
}
