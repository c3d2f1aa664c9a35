// Where the characters stand: the nearest place that covers no control, never above the top
// of the screen; the characters an earlier screen left standing leave a screen that gives
// them no part (they stay loaded) and stay on one that does; a character that has spoken on
// a screen stands over none of its enabled controls at 800x600, 1024x768 and 1920x1080.

#include "support/ScreenTest.h"

#include "core/AboutBox.h"
#include "core/CharacterPlace.h"
#include "core/Common.h"
#include "lessons/LessonCreator.h"
#include "lessons/LessonEditor.h"
#include "lists/DeleteListScreen.h"
#include "lists/ExportScreen.h"
#include "lists/ImportScreen.h"
#include "lists/ListSelectScreen.h"
#include "lists/MaintenanceHub.h"
#include "lists/SpellingListCreator.h"
#include "menu/MainMenu.h"
#include "platform/ui/GraphicalButton.h"
#include "platform/ui/Stage.h"
#include "play/ListChooser.h"
#include "play/PlayerCountScreen.h"
#include "play/PlayerNamesScreen.h"
#include "quizzes/MathQuizCreator.h"
#include "quizzes/QuizCreator.h"

#include <QDir>
#include <QTest>

Q_DECLARE_METATYPE(QList<QRect>)

namespace {

using ShowScreen = std::function<Form &()>;

template <class T> ShowScreen plain()
{
    return []() -> Form & {
        T &f = T::instance();
        f.Show();
        return f;
    };
}

template <class T> ShowScreen transfer(const char *kind)
{
    return [kind]() -> Form & {
        T &f = T::instance();
        f.strList = QString::fromLatin1(kind);
        f.Show();
        return f;
    };
}

void unloadAll()
{
    for (Form *f : Form::loadedForms())
        f->Unload();
}

qint64 coveredArea(const QRect &character, const QList<QRect> &controls)
{
    qint64 sum = 0;
    for (const QRect &r : controls) {
        const QRect i = character.intersected(r);
        if (!i.isEmpty())
            sum += qint64(i.width()) * i.height();
    }
    return sum;
}

} // namespace

class TestCharacterPlace : public ScreenTest
{
    Q_OBJECT

    void showAllThree()
    {
        for (int i = 0; i < 3; ++i)
            Common::character(i).Show();
        env->agents.clearCalls();
    }

private Q_SLOTS:
    void init()
    {
        openStage(QStringLiteral("Lists"));
        for (const char *sub : {"QList", "MathList", "Lessons"})
            QDir(Common::strDataPath).mkpath(QString::fromLatin1(sub));
        Common::intNumPlayers = 1;
        Common::strGameKind = QStringLiteral("Spelling");
        loadCharacters();
    }

    void cleanup() { closeStage(unloadAll); }

    void nearestClear_data()
    {
        QTest::addColumn<QRect>("wanted");
        QTest::addColumn<QList<QRect>>("avoid");
        QTest::addColumn<QPoint>("expected");
        const QRect bounds(0, 0, 800, 600);
        Q_UNUSED(bounds);
        QTest::newRow("clear stays")
            << QRect(500, 300, 100, 100) << QList<QRect>{QRect(0, 0, 100, 100)} << QPoint(500, 300);
        QTest::newRow("over a button steps off its near side")
            << QRect(90, 300, 100, 100) << QList<QRect>{QRect(0, 300, 100, 40)} << QPoint(100, 300);
        QTest::newRow("above the top comes down whole")
            << QRect(300, -40, 100, 100) << QList<QRect>{} << QPoint(300, 0);
        QTest::newRow("past the right edge comes back")
            << QRect(760, 200, 100, 100) << QList<QRect>{} << QPoint(700, 200);
        QTest::newRow("nowhere clear: least covered")
            << QRect(0, 0, 100, 100) << QList<QRect>{QRect(0, 0, 800, 550), QRect(0, 560, 400, 40)}
            << QPoint(400, 500);
        QTest::newRow("nowhere clear: the list's edge, not the button")
            << QRect(300, 450, 100, 100)
            << QList<QRect>{QRect(0, 0, 800, 520), QRect(300, 530, 80, 30)} << QPoint(380, 500);
    }
    void nearestClear()
    {
        QFETCH(QRect, wanted);
        QFETCH(QList<QRect>, avoid);
        QFETCH(QPoint, expected);
        const QRect bounds(0, 0, 800, 600);
        const QPoint at = CharacterPlace::nearestClear(wanted, avoid, bounds);
        QCOMPARE(coveredArea(QRect(at, wanted.size()), avoid),
                 coveredArea(QRect(expected, wanted.size()), avoid));
        QVERIFY(bounds.contains(QRect(at, wanted.size())));
        // The nearest of the best places, to within the search's step.
        QVERIFY2((at - expected).manhattanLength() <= 16,
                 qPrintable(QStringLiteral("%1,%2").arg(at.x()).arg(at.y())));
    }

    // Pointing sideways at a button, the character stays level with it: past the next
    // column of buttons rather than above or below the row.
    void levelClearStaysOnTheRow()
    {
        const QList<QRect> buttons{QRect(100, 200, 80, 30), QRect(200, 200, 80, 30),
                                   QRect(100, 240, 80, 30), QRect(200, 240, 80, 30)};
        const QRect wanted(181, 150, 120, 120);
        const QPoint at = CharacterPlace::levelClear(wanted, buttons, QRect(0, 0, 800, 600));
        QCOMPARE(at.y(), 150);
        QCOMPARE(coveredArea(QRect(at, wanted.size()), buttons), 0);
        QVERIFY(at.x() >= 280);
    }

    // The leaving rule, over the screens: those that give the characters no part send away
    // the characters an earlier screen left (at once, still loaded); the others keep them.
    void earlierCharactersLeave_data()
    {
        QTest::addColumn<ShowScreen>("show");
        QTest::addColumn<bool>("leave");
        QTest::newRow("maintenance hub") << plain<MaintenanceHub>() << true;
        QTest::newRow("list selection") << plain<ListSelectScreen>() << true;
        QTest::newRow("delete") << transfer<DeleteListScreen>("Spell") << true;
        QTest::newRow("import") << transfer<ImportScreen>("Spell") << true;
        QTest::newRow("export") << transfer<ExportScreen>("Spell") << true;
        QTest::newRow("spelling creator") << plain<SpellingListCreator>() << true;
        QTest::newRow("quiz creator") << plain<QuizCreator>() << true;
        QTest::newRow("math creator") << plain<MathQuizCreator>() << true;
        QTest::newRow("lesson creator") << plain<LessonCreator>() << true;
        QTest::newRow("number of players") << plain<PlayerCountScreen>() << true;
        QTest::newRow("player names") << plain<PlayerNamesScreen>() << true;
        QTest::newRow("about box") << plain<AboutBox>() << false;
        ShowScreen inDemo = []() -> Form & {
            SpellingListCreator &f = SpellingListCreator::instance();
            f.boolDemoRunning = true;
            f.Show();
            return f;
        };
        QTest::newRow("spelling creator in its demonstration") << inDemo << false;
    }
    void earlierCharactersLeave()
    {
        QFETCH(ShowScreen, show);
        QFETCH(bool, leave);
        showAllThree();
        Form &screen = show();
        QTest::qWait(1);
        QVERIFY(Stage::instance().front() == &screen);
        for (int i = 0; i < 3; ++i) {
            QVERIFY(Common::objCharacters[i]); // still loaded
            QCOMPARE(Common::character(i).Visible(), !leave);
        }
        const QStringList calls = env->agents.callLines();
        if (leave) {
            for (const char *name : {"Merlin", "Genie", "Peedy"})
                QVERIFY2(calls.contains(QString::fromLatin1(name) + ":Hide:fast"),
                         qPrintable(calls.join(" | ")));
        } else {
            QVERIFY2(calls.filter(":Hide").isEmpty(), qPrintable(calls.join(" | ")));
        }
    }

    // A screen that comes back to the front (the one over it closed) sends them away too:
    // Merlin left by a pronunciation test on the creator does not follow to the hub.
    void leavingWhenTheScreenInFrontCloses()
    {
        MaintenanceHub::instance().Show();
        SpellingListCreator::instance().Show();
        Common::character(Common::kMerlin).Show();
        env->agents.clearCalls();
        SpellingListCreator::instance().Unload();
        QTRY_VERIFY(!Common::character(Common::kMerlin).Visible());
        QVERIFY(Stage::instance().front() == MaintenanceHub::loaded());
        // Only the one that stood there was sent away.
        QCOMPARE(env->agents.callLines().filter(":Hide"), QStringList{"Merlin:Hide:fast"});
    }

    // The rest-place rule after a talk: a character put over a screen's controls stands
    // clear of every enabled one at each screen size, where the screen has such a place; on
    // a screen packed with controls (the spelling creator at these sizes has no free square
    // a character's size) it covers less than before and no button or box, only the edge of
    // the word table, and never leaves the screen.
    void restPlaceCoversNoControl_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<bool>("packed");
        for (const QSize &size : {QSize(800, 600), QSize(1024, 768), QSize(1920, 1080)}) {
            const QString name = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
            QTest::newRow(qPrintable("main menu " + name)) << size << false;
            QTest::newRow(qPrintable("spelling creator " + name)) << size << true;
        }
    }
    void restPlaceCoversNoControl()
    {
        QFETCH(QSize, screen);
        QFETCH(bool, packed);
        Common::boolPlayIntro = false;
        Form *f = nullptr;
        QWidget *under = nullptr;
        if (packed) {
            SpellingListCreator &s = SpellingListCreator::instance();
            s.boolDemoRunning = true; // keeps the characters on it for the test
            s.Show();
            f = &s;
            under = s.List1;
        } else {
            MainMenu &m = MainMenu::instance();
            m.Show();
            f = &m;
            under = m.cmdMath;
        }
        Stage::instance().resize(screen);
        f->resize(screen);
        QCoreApplication::processEvents();
        Character &c = Common::character(Common::kGenie);
        c.Show();
        const QPoint at = under->mapTo(&Stage::instance(), QPoint(0, 0));
        c.setLeft(at.x());
        c.setTop(at.y() - 10);
        const QList<QRect> controls = CharacterPlace::controlsOf(f);
        QVERIFY(controls.size() >= 5);
        const QRect before(c.Left(), c.Top(), c.Width(), c.Height());
        QVERIFY(coveredArea(before, controls) > 0);

        CharacterPlace::standClear(c, f);

        const QRect after(c.Left(), c.Top(), c.Width(), c.Height());
        QVERIFY(QRect(QPoint(0, 0), screen).contains(after));
        if (packed) {
            QVERIFY(coveredArea(after, controls) < coveredArea(before, controls));
            // Only the edge of the word table: no button or box.
            for (const QRect &r : controls)
                if (qint64(r.width()) * r.height() < qint64(after.width()) * after.height())
                    QVERIFY2(!after.intersects(r), qPrintable(QStringLiteral("%1,%2 over %3,%4")
                                                                  .arg(after.x())
                                                                  .arg(after.y())
                                                                  .arg(r.x())
                                                                  .arg(r.y())));
        } else
            QCOMPARE(coveredArea(after, controls), 0);
        QVERIFY(c.Visible());
    }
};

QTEST_MAIN(TestCharacterPlace)
#include "tst_characterplace.moc"
