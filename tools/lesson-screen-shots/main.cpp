// quorbel-lesson-screen-shots <screen> <view> <picture.png>
//   screen: creation or editing; view: plain, menu or dialog
// Shows "Create a Lesson" (a name, a text and rows typed in) or "Edit Lesson" (a stored lesson
// read from a temporary data folder) on the stage, with "menu" the row pop-up menu open on the
// third row or with "dialog" the row dialog open for the selected row; then saves a picture
// of the whole screen. Run it under Xvfb for a fixed size:
//   xvfb-run -a -s "-screen 0 1024x768x24" quorbel-lesson-screen-shots editing plain e.png

#include "core/Common.h"
#include "lessons/LessonCreator.h"
#include "lessons/LessonEditor.h"
#include "lessons/LessonFile.h"
#include "lessons/LessonRowDialog.h"
#include "lessons/LessonRowList.h"
#include "platform/agent/FakeAgent.h"
#include "platform/files/AppPaths.h"
#include "platform/ui/Stage.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QFont::insertSubstitution(QStringLiteral("Times New Roman"),
                              QStringLiteral("Liberation Serif"));
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    const QStringList args = app.arguments();
    if (args.size() != 4 || !QStringList{"creation", "editing"}.contains(args[1]) ||
        !QStringList{"plain", "menu", "dialog"}.contains(args[2])) {
        QTextStream(stderr) << "usage: quorbel-lesson-screen-shots creation|editing "
                               "plain|menu|dialog picture.png\n";
        return 2;
    }
    const bool editing = args[1] == QLatin1String("editing");
    const QString view = args[2];
    const QString out = args[3];

    QString program = qEnvironmentVariable("QUORBEL_PROGRAM_DIR");
    if (program.isEmpty())
        program = QStringLiteral(QUORBEL_PROGRAM_DIR);
    AppPaths::setProgramFolder(program);
    FakeAgentEngine::install();
    QTemporaryDir data;
    QDir(data.path()).mkpath(QStringLiteral("Lessons"));
    Common::strDataPath = data.path();

    const QList<LessonFile::Row> rows{
        {"Speech", "Hello! Today we are going to learn about the planets.", {}},
        {"Action", "Explain", {}},
        {"Spoken Fact", "The Sun is a star at the centre of our solar system.", {}},
        {"Picture", "sun.jpg", {}},
        {"Web", "https://www.example.org/planets", {}},
        {"Clear Picture/Doc", "", {}},
        {"Reference", "Our Solar System, page 12", {}},
        {"Fact Summary", "", {}}};

    LessonRowList *lvw = nullptr;
    if (editing) {
        LessonFile::save(LessonFile::lessonFilePath(data.path(), QStringLiteral("Planets")), rows,
                         {true, QStringLiteral("Quiz"), QStringLiteral("Our Solar System")},
                         LessonFile::CopyPolicy::Replace);
        LessonEditor &f = LessonEditor::instance();
        f.strList = QStringLiteral("Planets");
        f.Show();
        lvw = f.lvw;
        f.txtSpeech->setPlainText(QStringLiteral("Jupiter is the largest planet."));
    } else {
        LessonCreator &f = LessonCreator::instance();
        f.Show();
        f.txtName->setText(QStringLiteral("Planets"));
        f.txtSpeech->setPlainText(QStringLiteral("Jupiter is the largest planet."));
        f.txtWeb->setText(QStringLiteral("https://www.example.org/jupiter"));
        f.lblQuiz->setText(QStringLiteral("Our Solar System"));
        f.lvw->setRows(rows);
        lvw = f.lvw;
    }
    lvw->setBookmarked(4, true);
    lvw->selectRow(3);

    int result = 1;
    QTimer::singleShot(1500, &app, [&] {
        const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0);
        result = shot.save(out) ? 0 : 1;
        app.quit();
    });
    if (view == QLatin1String("menu")) {
        QTimer::singleShot(300, &app, [lvw] {
            const QRect r = lvw->visualItemRect(lvw->topLevelItem(2));
            lvw->MouseDown(Qt::RightButton, QPoint(r.left() + 120, r.center().y()));
        });
    } else if (view == QLatin1String("dialog")) {
        QTimer::singleShot(300, &app, [lvw] { lvw->DblClick(); });
    }
    app.exec();
    return result;
}
