#include "lessons/AnimationTable.h"
#include "platform/agent/AgentEngine.h"
#include "platform/agent/CharacterData.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QSet>
#include <QTest>

class tst_AnimationTable : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Entries the authors see and the names rows store, at the ends and in the middle.
    void entries_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("entry");
        QTest::newRow("first") << 0 << "Acknowledge"
                               << "Acknowledge - nods head";
        QTest::newRow("DoMagic1") << 8 << "DoMagic1"
                                  << "DoMagic1 - raises magic wand. DoMagic2 should always be "
                                     "added after DoMagic1";
        QTest::newRow("GetAttentionReturn")
            << 17 << "GetAttentionReturn"
            << "GetAttentionReturn - returns to neutral position after GetAttention";
        QTest::newRow("Idle3_2") << 30 << "Idle3_2"
                                 << "Idle3_2 - falls asleep";
        QTest::newRow("Sad") << 48 << "Sad"
                             << "Sad - sad expression";
        QTest::newRow("Wave") << 56 << "Wave"
                              << "Wave - waves";
        QTest::newRow("Write keeps its full stop")
            << 57 << "Write"
            << "Write - opens book, writes and looks up. WriteReturn should always be added "
               "after Write.";
        QTest::newRow("last") << 58 << "WriteReturn"
                              << "WriteReturn - returns to neutral position";
    }
    void entries()
    {
        QFETCH(int, index);
        QFETCH(QString, name);
        QFETCH(QString, entry);
        QCOMPARE(AnimationTable::count(), 59);
        QCOMPARE(AnimationTable::name(index), name);
        QCOMPARE(AnimationTable::entryText(index), entry);
        QCOMPARE(AnimationTable::indexOf(name), index);
    }

    // Every name leads back to its own index, so no name is listed twice; the look-up is
    // exact, and indexes outside the table have no name.
    void lookUpsAreExact()
    {
        const QStringList names = AnimationTable::names();
        QCOMPARE(names.size(), 59);
        for (int i = 0; i < names.size(); ++i)
            QCOMPARE(AnimationTable::indexOf(names[i]), i);
        QCOMPARE(AnimationTable::indexOf("wave"), -1);
        QCOMPARE(AnimationTable::indexOf("WAVE"), -1);
        QCOMPARE(AnimationTable::indexOf("Wave "), -1);
        QCOMPARE(AnimationTable::indexOf("Wave - waves"), -1);
        QCOMPARE(AnimationTable::indexOf(QString()), -1);
        QCOMPARE(AnimationTable::name(-1), QString());
        QCOMPARE(AnimationTable::name(59), QString());
        QCOMPARE(AnimationTable::entryText(-1), QString());
    }

    // A drop-down list filled from the table offers the entries in table order, takes no
    // typing and starts with nothing chosen.
    void fillsADropDownList()
    {
        QComboBox box;
        box.addItem("left over");
        box.setCurrentIndex(0);
        AnimationTable::fill(&box);
        QCOMPARE(box.count(), 59);
        QCOMPARE(box.currentIndex(), -1);
        QVERIFY(!box.isEditable());
        QCOMPARE(box.itemText(56), QString("Wave - waves"));
        QCOMPARE(AnimationTable::name(box.findText("Sad - sad expression")), QString("Sad"));
    }

    // A lesson may ask for any name of the table, and the player hands it to Merlin: each
    // one is an animation of our own Merlin.
    void merlinPlaysEveryName()
    {
        QString why;
        const auto merlin =
            CharacterData::load(QDir(AgentEngine::charactersFolder()).filePath("merlin"), &why);
        QVERIFY2(merlin, qPrintable(why));
        for (const QString &name : AnimationTable::names())
            QVERIFY2(merlin->animation(name), qPrintable(name));
    }
};

QTEST_MAIN(tst_AnimationTable)
#include "tst_AnimationTable.moc"
