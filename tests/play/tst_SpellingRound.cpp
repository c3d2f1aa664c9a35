/*
 * Tests the static helpers of SpellingRound that a spelling game chains together. These helpers
 * split a list line into the asked word and its spoken text, grade an answer, build a starred
 * hint, choose the next step of a round with review rounds, record missed lines, and build speech
 * strings. Most slots are data-driven: each `_data` slot fills a table whose rows QTest feeds one
 * by one to the slot of the same name. Review lists always begin with a blank placeholder entry,
 * so word counts passed to NextStep are `size() - 1`. The speech tests run the built strings
 * through SpeechText::parse to check that the balloon hides the asked word behind a map tag.
 */
#include "platform/speech/SpeechText.h"
#include "play/SpellingRound.h"

#include <QTest>

using S = SpellingRound;

// Registering both enums as metatypes is what lets them be used as `addColumn` types and read back
// with QFETCH.
Q_DECLARE_METATYPE(SpellingRound::Spelling)
Q_DECLARE_METATYPE(SpellingRound::Step)

class tst_SpellingRound : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A line is split at its first two underscores into word, pronunciation and sentence. The
    // spoken text is the pronunciation, or the word when the pronunciation is empty. When a second
    // separator is present, "? " and the sentence follow, even if the sentence is empty ("cat__"
    // gives "cat? ").
    void getSpokenWord_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("spoken");
        QTest::newRow("word alone") << "cat"
                                    << "cat"
                                    << "cat";
        QTest::newRow("pronunciation") << "cat_kat"
                                       << "cat"
                                       << "kat";
        QTest::newRow("sentence, no pronunciation") << "cat__The cat sat."
                                                    << "cat"
                                                    << "cat? The cat sat.";
        QTest::newRow("both") << "cat_kat_The cat sat."
                              << "cat"
                              << "kat? The cat sat.";
        QTest::newRow("one _ at the end speaks the word") << "cat_"
                                                          << "cat"
                                                          << "cat";
        QTest::newRow("both separators, nothing else") << "cat__"
                                                       << "cat"
                                                       << "cat? ";
        // Only the first two underscores split: "a_b_c_d" gives word "a", pronunciation "b", and
        // the sentence keeps "c_d" as is.
        QTest::newRow("more _ stay in the sentence") << "a_b_c_d"
                                                     << "a"
                                                     << "b? c_d";
        QTest::newRow("blank line") << ""
                                    << ""
                                    << "";
        // Nothing is trimmed, so the spaces around each part survive. The pronunciation " kat "
        // plus "? " gives " kat ? ", and the sentence " s " follows.
        QTest::newRow("blanks kept") << " cat _ kat _ s "
                                     << " cat "
                                     << " kat ?  s ";
        QTest::newRow("accent and quotes") << "café_\"ka\"_Say \"café\"."
                                           << "café"
                                           << "\"ka\"? Say \"café\".";
    }

    void getSpokenWord()
    {
        QFETCH(QString, line);
        QFETCH(QString, word);
        QFETCH(QString, spoken);
        // Seeding the out parameter with a non-empty value proves GetSpokenWord overwrites it,
        // including setting it empty for a blank line.
        QString cur = "stale";
        QCOMPARE(S::GetSpokenWord(line, cur), spoken);
        QCOMPARE(cur, word);
    }

    // The comparison is exact except that a difference only in letter case, accented letters
    // included, grades as CaseIncorrect rather than No. Surrounding blanks are not trimmed, and
    // two empty strings match.
    void checkSpelling_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("word");
        QTest::addColumn<S::Spelling>("result");
        QTest::newRow("exact") << "cat"
                               << "cat" << S::Spelling::Yes;
        QTest::newRow("case") << "Cat"
                              << "cat" << S::Spelling::CaseIncorrect;
        QTest::newRow("case of a proper name") << "london"
                                               << "London" << S::Spelling::CaseIncorrect;
        QTest::newRow("accent case") << "CAFÉ"
                                     << "café" << S::Spelling::CaseIncorrect;
        QTest::newRow("trailing blank") << "cat "
                                        << "cat" << S::Spelling::No;
        QTest::newRow("leading blank") << " cat"
                                       << "cat" << S::Spelling::No;
        QTest::newRow("wrong") << "kat"
                               << "cat" << S::Spelling::No;
        QTest::newRow("empty word, empty answer") << ""
                                                  << "" << S::Spelling::Yes;
        QTest::newRow("empty word, some answer") << "a"
                                                 << "" << S::Spelling::No;
        QTest::newRow("empty answer") << ""
                                      << "cat" << S::Spelling::No;
    }

    void checkSpelling()
    {
        QFETCH(QString, answer);
        QFETCH(QString, word);
        QFETCH(S::Spelling, result);
        QCOMPARE(S::CheckSpelling(answer, word), result);
    }

    // In the expected hints, the letters the typed answer shares with the word at its start and at
    // its end are kept, and the rest become stars. The match is case-sensitive, and the whole word
    // is never revealed. When the two shared parts together would cover the word, the shorter one
    // is dropped, or the end on a tie.
    void automaticHint_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("hint");
        QTest::newRow("start and end") << "elephant"
                                       << "elefant"
                                       << "Hint: ele**ant";
        QTest::newRow("word and more") << "cat"
                                       << "cats"
                                       << "Hint: ca*";
        QTest::newRow("ends with the word") << "cat"
                                            << "scat"
                                            << "Hint: *at";
        // When nothing is shared, the rows reveal a default start. Words of length 1, 2, 3, 4 and
        // 5 show 1, 1, 2, 2 and 3 letters, and lengths 8 and 200 show 3.
        QTest::newRow("nothing, 3 letters") << "cat"
                                            << "dog"
                                            << "Hint: ca*";
        QTest::newRow("nothing, 8 letters") << "elephant"
                                            << "xyz"
                                            << "Hint: ele*****";
        // "cart" shares "ca" at the start and "t" at the end; 2 + 1 covers all 3 letters, so the
        // shorter end is dropped and "ca*" remains.
        QTest::newRow("overlap: shorter end dropped") << "cat"
                                                      << "cart"
                                                      << "Hint: ca*";
        QTest::newRow("overlap: equal, end dropped") << "abcd"
                                                     << "abxcd"
                                                     << "Hint: ab**";
        QTest::newRow("capital") << "cat"
                                 << "Cat"
                                 << "Hint: *at";
        QTest::newRow("overlap: shorter start dropped") << "abcde"
                                                        << "axbcde"
                                                        << "Hint: *bcde";
        QTest::newRow("nothing, 1 letter") << "a"
                                           << "b"
                                           << "Hint: a";
        QTest::newRow("nothing, 2 letters") << "an"
                                            << "xy"
                                            << "Hint: a*";
        QTest::newRow("nothing, 4 letters") << "bird"
                                            << ""
                                            << "Hint: bi**";
        QTest::newRow("nothing, 5 letters") << "horse"
                                            << "x"
                                            << "Hint: hor**";
        // A fully correct answer still yields a hint that hides the last letter, matching the
        // three-letter default.
        QTest::newRow("word typed in full") << "cat"
                                            << "cat"
                                            << "Hint: ca*";
        QTest::newRow("empty word") << ""
                                    << "abc"
                                    << "Hint: ";
        QTest::newRow("empty word, empty answer") << ""
                                                  << ""
                                                  << "Hint: ";
        // Start and end matches of 199 letters overlap on a 200-letter word. On the tie the end is
        // dropped, leaving 199 letters and one star.
        QTest::newRow("200 letters")
            << QString(200, 'a') << QString(199, 'a') << "Hint: " + QString(199, 'a') + "*";
        QTest::newRow("200 letters, nothing right") << QString(200, 'a') << "b"
                                                    << "Hint: aaa" + QString(197, '*');
    }

    void automaticHint()
    {
        QFETCH(QString, word);
        QFETCH(QString, typed);
        QFETCH(QString, hint);
        QCOMPARE(S::AutomaticHint(typed, word), hint);
    }

    // W, M: words in the review lists; asked, total; reviewing.
    void nextStep_data()
    {
        // The rows show that a main round compares `asked` with `total` while a review compares it
        // with W. At the end of a main round, any W starts a review; at the end of a review, any M
        // starts another.
        QTest::addColumn<int>("W");
        QTest::addColumn<int>("M");
        QTest::addColumn<int>("asked");
        QTest::addColumn<int>("total");
        QTest::addColumn<bool>("reviewing");
        QTest::addColumn<S::Step>("step");
        QTest::newRow("main round goes on") << 0 << 0 << 1 << 3 << false << S::Step::AskWord;
        QTest::newRow("main round goes on after a miss")
            << 1 << 0 << 1 << 3 << false << S::Step::AskWord;
        QTest::newRow("clean main round ends") << 0 << 0 << 3 << 3 << false << S::Step::EndOfList;
        QTest::newRow("main round with misses: review")
            << 2 << 0 << 3 << 3 << false << S::Step::StartReview;
        QTest::newRow("review goes on") << 2 << 0 << 1 << 3 << true << S::Step::AskWord;
        QTest::newRow("review goes on after a miss")
            << 2 << 1 << 1 << 3 << true << S::Step::AskWord;
        // Here `asked` has reached W = 2 while `total` is 3, which shows a review ends on its own
        // list size, not on the main total.
        QTest::newRow("clean review ends") << 2 << 0 << 2 << 3 << true << S::Step::EndOfList;
        QTest::newRow("review with misses: another")
            << 3 << 1 << 3 << 3 << true << S::Step::StartReview;
        QTest::newRow("several players never review")
            << 0 << 0 << 4 << 4 << false << S::Step::EndOfList;
        // With zero words in total, the round ends at once rather than asking.
        QTest::newRow("empty game") << 0 << 0 << 0 << 0 << false << S::Step::EndOfList;
    }

    void nextStep()
    {
        QFETCH(int, W);
        QFETCH(int, M);
        QFETCH(int, asked);
        QFETCH(int, total);
        QFETCH(bool, reviewing);
        QFETCH(S::Step, step);
        QCOMPARE(S::NextStep(W, M, asked, total, reviewing), step);
    }

    // One player misses every word of three, then misses one again in the first review:
    // the second review asks only that word, and a clean review ends the game.
    void reviewRounds()
    {
        // Both lists start as the placeholder-only list, so each `size() - 1` below is the real
        // count, starting at 0.
        QStringList words = S::EmptyReviewList();
        QStringList missed = S::EmptyReviewList();
        bool reviewing = false;
        const QStringList lines{"cat__", "dog__", "eel__"};
        int asked = 0;
        for (const QString &line : lines) {
            QCOMPARE(S::NextStep(words.size() - 1, missed.size() - 1, asked, 3, reviewing),
                     S::Step::AskWord);
            ++asked;
            S::RecordMiss(words, line);
            // A repeat of the line just recorded is ignored, which is why each word appears once
            // in the check below.
            S::RecordMiss(words, line); // missed again before the right answer: once
        }
        QCOMPARE(words, (QStringList{"", "cat__", "dog__", "eel__"}));
        QCOMPARE(S::NextStep(3, 0, asked, 3, reviewing), S::Step::StartReview);
        // Coming from a main round, the missed words already in `words` become the review list and
        // `reviewing` is set. The words are then read from index 1 because index 0 is the
        // placeholder.
        S::StartReviewRound(words, missed, reviewing);
        asked = 0;
        QVERIFY(reviewing);
        QCOMPARE(words.size() - 1, 3);
        for (int i = 1; i <= 3; ++i) {
            QCOMPARE(S::NextStep(3, missed.size() - 1, asked, 3, reviewing), S::Step::AskWord);
            ++asked;
            // Only the second review word, "dog__", is missed, so M becomes 1 at the end of this
            // review.
            if (i == 2)
                S::RecordMiss(missed, words.at(i));
        }
        QCOMPARE(S::NextStep(3, 1, asked, 3, reviewing), S::Step::StartReview);
        // From a review, the missed list replaces `words` and `missed` is reset to the placeholder
        // list, ready for the next review.
        S::StartReviewRound(words, missed, reviewing);
        QCOMPARE(words, (QStringList{"", "dog__"}));
        QCOMPARE(missed, S::EmptyReviewList());
        asked = 0;
        QCOMPARE(S::NextStep(1, 0, asked, 3, reviewing), S::Step::AskWord);
        asked = 1;
        // One word asked out of a review list of one, with no misses, ends the game even though
        // `total` is still 3.
        QCOMPARE(S::NextStep(1, 0, asked, 3, reviewing), S::Step::EndOfList);
    }

    void recordMiss()
    {
        QStringList list = S::EmptyReviewList();
        S::RecordMiss(list, "a");
        S::RecordMiss(list, "b");
        // Only a back-to-back repeat is skipped, so "a" after "b" is stored again.
        S::RecordMiss(list, "a"); // not in a row: recorded again
        QCOMPARE(list, (QStringList{"", "a", "b", "a"}));
        QStringList fresh;
        // A list without the placeholder gets the blank first entry added before the item.
        S::RecordMiss(fresh, "x");
        QCOMPARE(fresh, (QStringList{"", "x"}));
    }

    // Whatever a list holds, the tag is read as one mapped item that says the spoken text
    // (quotes dropped) and shows the balloon text: nothing can end it early or add a tag.
    void mapTagIsOneItem_data()
    {
        QTest::addColumn<QString>("spoken");
        QTest::addColumn<QString>("shown");
        QTest::newRow("plain") << "cat? The cat sat."
                               << "*****";
        QTest::newRow("quotes") << "say \"hi\"=\"x\"\\ now"
                                << "*****";
        QTest::newRow("a tag typed in a sentence") << "cat? Wait \\pau=600\\ now"
                                                   << "*****";
        QTest::newRow("a map tag typed in") << "\\map=\"a\"=\"b\"\\"
                                            << "*****";
        QTest::newRow("backslashes") << "a\\b\\"
                                     << "c\\d\\";
        QTest::newRow("balloon with quotes") << "C, A, T, "
                                             << "\"cat\"";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("accent") << "café"
                                << "café";
    }

    void mapTagIsOneItem()
    {
        QFETCH(QString, spoken);
        QFETCH(QString, shown);
        const QString tag = S::MapTag(spoken, shown);
        // The tag has the form `\map="spoken"="shown"\`, and these rows check that SpeechText
        // reads it back intact.
        QVERIFY(tag.startsWith("\\map=\""));
        // Exactly three items, namely "Say ", the mapped tag and "?", prove the tag neither ended
        // early nor spawned extra tags from its contents.
        const QList<SpeechItem> items = SpeechText::parse("Say " + tag + "?");
        QCOMPARE(items.size(), 3);
        QVERIFY(items.at(1).mapped);
        // Double quotes are dropped from both the spoken and the shown parts, so the expected
        // values remove them too.
        QCOMPARE(items.at(1).spoken, QString(spoken).remove('"'));
        QCOMPARE(items.at(1).shown, QString(shown).remove('"'));
        QCOMPARE(items.at(2).shown, QString("?"));
    }

    // Every speech that names the word asks it with the balloon showing "*****"; the
    // spelling-out alone shows the word.
    void speeches_data()
    {
        QTest::addColumn<QString>("speech");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("balloon");
        // `m` is the exact tag every word-naming speech must embed for `spoken`, with five stars
        // as its balloon text.
        const QString m = "\\map=\"kat? The cat.\"=\"*****\"\\";
        const QString spoken = "kat? The cat.";
        // The name is copied into both the spoken and shown text unchanged. In the balloon check,
        // its doubled backslash is expected to collapse to one, which the replace in `speeches`
        // accounts for.
        QTest::newRow("question") << S::Question("anna \\\\emp\\\\", spoken)
                                  << "anna \\\\emp\\\\, how do you spell: " + m + "?"
                                  << "anna \\\\emp\\\\, how do you spell: *****?";
        QTest::newRow("retry") << S::Retry(spoken) << "How do you spell: " + m + "?"
                               << "How do you spell: *****?";
        QTest::newRow("sorry") << S::TryAgain(S::Spelling::No, "anna") << "Sorry anna. Try again"
                               << "Sorry anna. Try again";
        QTest::newRow("capitals") << S::TryAgain(S::Spelling::CaseIncorrect, "anna")
                                  << "That was nearly right anna, but have a think about "
                                     "capital letters. Try again"
                                  << "That was nearly right anna, but have a think about "
                                     "capital letters. Try again";
        QTest::newRow("correct spelling")
            << S::CorrectSpellingIntro(spoken) << "The correct spelling for: " + m + " is"
            << "The correct spelling for: ***** is";
        // SpellOut is the reverse mapping: it speaks the capital letters, each followed by a comma
        // and a space, and shows the word itself.
        QTest::newRow("spelled out") << S::SpellOut("cat") << "\\map=\"C, A, T, \"=\"cat\"\\"
                                     << "cat";
        // The hint letters come from the word, not the spoken text, and are capitalised and
        // comma-separated. A count of 1 uses the singular wording "letter ... is".
        QTest::newRow("hint 1") << S::HintSpeech("elephant", spoken, 1)
                                << "The first letter of " + m + " is: E."
                                << "The first letter of ***** is: E.";
        QTest::newRow("hint 3") << S::HintSpeech("elephant", spoken, 3)
                                << "The first 3 letters of " + m + " are: E,L,E."
                                << "The first 3 letters of ***** are: E,L,E.";
        // Even when the hint covers every letter, the balloon shows the stars plus the separated
        // letters "C,A,T", never the word as written.
        QTest::newRow("hint of the whole word")
            << S::HintSpeech("cat", "cat", 3)
            << "The first 3 letters of \\map=\"cat\"=\"*****\"\\ "
               "are: C,A,T."
            << "The first 3 letters of ***** are: C,A,T.";
    }

    void speeches()
    {
        QFETCH(QString, speech);
        QFETCH(QString, text);
        QFETCH(QString, balloon);
        QCOMPARE(speech, text);
        // The balloon text is what SpeechText shows after parsing, so this checks what a player
        // sees rather than the raw string.
        QString shown = SpeechText::shownText(SpeechText::parse(speech));
        QCOMPARE(shown, QString(balloon).replace("\\\\", "\\"));
    }

    // A list word never reaches the balloon while it is asked, whatever it holds.
    void askedWordNeverShown_data()
    {
        QTest::addColumn<QString>("line");
        QTest::newRow("plain") << "giraffe__A tall giraffe.";
        // The sentence tries to close the map tag early and open a second tag showing the word.
        QTest::newRow("quote in the sentence") << "giraffe__Say \"=\"giraffe\"\\ now";
        // The pronunciation itself carries a map tag whose shown part is the word.
        QTest::newRow("tag in the pronunciation") << "giraffe_\\map=\"x\"=\"giraffe\"\\_";
        // With no underscores the whole 200-letter line is the word, and it is also the spoken
        // text.
        QTest::newRow("200 letters") << QString(200, 'g');
    }

    void askedWordNeverShown()
    {
        QFETCH(QString, line);
        QString word;
        const QString spoken = S::GetSpokenWord(line, word);
        // These four speeches all name the asked word. SpellOut is left out because it shows the
        // word on purpose, and TryAgain does not name the word.
        for (const QString &speech :
             {S::Question("ann", spoken), S::Retry(spoken), S::CorrectSpellingIntro(spoken),
              S::HintSpeech(word, spoken, 2)}) {
            const QString shown = SpeechText::shownText(SpeechText::parse(speech));
            // On failure, QVERIFY2 prints the offending balloon text.
            QVERIFY2(!shown.contains(word), qPrintable(shown));
        }
    }
};

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, with no widgets. The moc include
// below is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(tst_SpellingRound)
#include "tst_SpellingRound.moc"
