// The about box: its texts follow the product name, OK and Escape close it, Enter presses
// the button with the focus, and Sys Info opens one system-information window.

#include "support/TestEnv.h"

#include "core/AboutBox.h"
#include "core/Common.h"
#include "core/SystemInfoWindow.h"
#include "platform/ui/Stage.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

class TestFrmAbout : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs after every test function: it removes any system-information window and clears the
    // product name, so the next test starts with no window and sets its own name.
    void cleanup()
    {
        if (SystemInfoWindow *w = SystemInfoWindow::current())
            delete w;
        Common::strProductName.clear();
    }

    void textsFollowTheProductName_data()
    {
        QTest::addColumn<QString>("product");
        QTest::newRow("built-in name") << "Quorbel Game";
        QTest::newRow("branded") << "Spelling Stars & Co";
    }
    // The name is set before Show; eachOpeningReadsTheNameAgain checks that it is read again at
    // each opening.
    void textsFollowTheProductName()
    {
        QFETCH(QString, product);
        TestEnv env;
        Common::strProductName = product;
        AboutBox &f = AboutBox::instance();
        f.Show();
        QCOMPARE(f.Caption(), "About " + product);
        QCOMPARE(f.lblCaption->text(), "About " + product);
        QCOMPARE(f.lblTitle->text(), product);
        // Plain text keeps a name such as the branded row's from being interpreted as rich text.
        QCOMPARE(f.lblTitle->textFormat(), Qt::PlainText);
        QCOMPARE(f.lblVersion->text(), QString("Version " QUORBEL_VERSION));
        QVERIFY(f.lblDescription->text().startsWith(
            "Educational Software for children of all ages. For support or to order extra "
            "copies of the game, go to "));
        // The rights line names the maker, as the start-up screen does.
        QVERIFY(f.lblDisclaimer->text().contains("Tavrick"));
        // The caption bar stands out from the stage's dark blue around the box.
        const QColor bar = f.lblCaption->palette().color(QPalette::Window);
        const QColor stage = Stage::instance().palette().color(QPalette::Window);
        QVERIFY(f.lblCaption->autoFillBackground());
        // The summed channel differences must be at least 120 from the stage colour, and in the
        // next check from 0, 0, 128, so the bar stands apart from both.
        QVERIFY(qAbs(bar.red() - stage.red()) + qAbs(bar.green() - stage.green()) +
                    qAbs(bar.blue() - stage.blue()) >=
                120);
        QVERIFY(qAbs(bar.red() - 0) + qAbs(bar.green() - 0) + qAbs(bar.blue() - 128) >= 120);
        // Designed size, centred over the screen below it.
        QCOMPARE(f.size(), QSize(460, 248));
        // The centre of the box's geometry must equal the centre of the stage's rectangle.
        QCOMPARE(f.geometry().center(), Stage::instance().rect().center());
    }

    void eachOpeningReadsTheNameAgain()
    {
        TestEnv env;
        Common::strProductName = "First";
        AboutBox::instance().Show();
        // OK unloads the box, so the second Show is a new opening that must pick up the changed
        // name.
        AboutBox::instance().cmdOK->click();
        QVERIFY(!AboutBox::isLoaded());
        Common::strProductName = "Second";
        AboutBox::instance().Show();
        QCOMPARE(AboutBox::instance().lblTitle->text(), QString("Second"));
    }

    void keys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("focus"); // the button that has the focus
        QTest::addColumn<bool>("closes");
        QTest::addColumn<bool>("sysInfo");
        QTest::newRow("escape") << int(Qt::Key_Escape) << "cmdOK" << true << false;
        QTest::newRow("escape on sys info") << int(Qt::Key_Escape) << "Command1" << true << false;
        QTest::newRow("enter on OK") << int(Qt::Key_Return) << "cmdOK" << true << false;
        // An empty focus name sends the key to whatever widget holds the focus as the box opens,
        // or to the box itself when none does; Enter there must still close the box.
        QTest::newRow("enter as it opens") << int(Qt::Key_Return) << "" << true << false;
        // Enter on Sys Info opens the window and leaves the box open, while Escape closes the box
        // from either button.
        QTest::newRow("enter on sys info") << int(Qt::Key_Enter) << "Command1" << false << true;
    }
    void keys()
    {
        QFETCH(int, key);
        QFETCH(QString, focus);
        QFETCH(bool, closes);
        QFETCH(bool, sysInfo);
        TestEnv env;
        AboutBox &f = AboutBox::instance();
        f.Show();
        QWidget *target = &f;
        if (!focus.isEmpty()) {
            target = focus == "cmdOK" ? f.cmdOK : f.Command1;
            target->setFocus();
        } else if (f.focusWidget()) {
            target = f.focusWidget();
        }
        QTest::keyClick(target, Qt::Key(key));
        QCOMPARE(!AboutBox::isLoaded(), closes);
        QCOMPARE(SystemInfoWindow::current() != nullptr, sysInfo);
        // No message dialog may appear for any of these keys.
        QVERIFY(env.dialogs.shown().isEmpty());
    }

    void sysInfoOpensOneWindow()
    {
        TestEnv env;
        AboutBox &f = AboutBox::instance();
        f.Show();
        f.Command1->click();
        SystemInfoWindow *w = SystemInfoWindow::current();
        QVERIFY(w);
        QVERIFY(w->isVisible());
        QVERIFY(AboutBox::isLoaded()); // the box stays open
        QVERIFY(w->list()->topLevelItemCount() > 10);
        f.Command1->click();
        // A second click must give back the same window instead of opening another.
        QCOMPARE(SystemInfoWindow::current(), w);
        QVERIFY(env.dialogs.shown().isEmpty());
        w->closeButton()->click();
        // QTRY_VERIFY keeps processing events until the window is gone, so the close need not take
        // effect at once.
        QTRY_VERIFY(!SystemInfoWindow::current());
    }

    void nothingIsCutOff()
    {
        TestEnv env;
        Common::strProductName = "Quorbel Game";
        AboutBox &f = AboutBox::instance();
        f.Show();
        const QRect inside = f.rect();
        for (QWidget *w : f.findChildren<QWidget *>()) {
            QVERIFY2(inside.contains(w->geometry()), qPrintable(w->objectName()));
            if (auto *l = qobject_cast<QLabel *>(w)) {
                // A word-wrapped label needs the height its text takes at its current width; any
                // other label needs its size hint, in width as well as height.
                const int needed =
                    l->wordWrap() ? l->heightForWidth(l->width()) : l->sizeHint().height();
                QVERIFY2(needed <= l->height(), qPrintable(l->objectName()));
                if (!l->wordWrap())
                    QVERIFY2(l->sizeHint().width() <= l->width(), qPrintable(l->objectName()));
            }
        }
    }
};

QTEST_MAIN(TestFrmAbout)
#include "tst_AboutBox.moc"
