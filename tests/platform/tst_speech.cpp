// Speech: the output tags, how a speech is cut into pieces and tied to the balloon's words,
// and playing with no audio device (the path every test machine takes).

#include "platform/speech/SpeechPlan.h"
#include "platform/speech/SpeechText.h"
#include "platform/speech/Synthesizer.h"
#include "platform/speech/Utterance.h"

#include <QElapsedTimer>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <condition_variable>
#include <mutex>

namespace {

// Items as a compact line: T:shown  E  P:ms  M:spoken=shown
QString describe(const QList<SpeechItem> &items)
{
    // Builds one token per item in order, so an empty item list yields the empty string that the
    // "empty" row expects.
    QStringList out;
    for (const SpeechItem &i : items) {
        switch (i.kind) {
        case SpeechItem::Text:
            // Mapped text shows both sides, as in M:elephant=*****. Plain text shows only its
            // shown form, because tags() checks its spoken form separately.
            out << (i.mapped ? QStringLiteral("M:") + i.spoken + QLatin1Char('=') + i.shown
                             : QStringLiteral("T:") + i.shown);
            break;
        case SpeechItem::Emphasis:
            out << QStringLiteral("E");
            break;
        case SpeechItem::Pause:
            out << QStringLiteral("P:") + QString::number(i.pauseMs);
            break;
        }
    }
    return out.join(QLatin1Char('|'));
}

SpokenToken tok(const char *text, double start, double end)
{
    // Builds a synthesiser token from a Latin-1 word with its start and end times. The times are
    // in the same units as the total length later passed to SpeechPlan::align.
    return {QString::fromLatin1(text), start, end};
}

// Plays an utterance silently to its end; returns the seconds it took.
double playSilently(Utterance &u, double timeScale = 1.0)
{
    // Sound is turned off so playback takes the no-audio path. The tests below pass time scales
    // under 1 to shorten the wait.
    SpeechOutput out;
    out.sound = false;
    out.timeScale = timeScale;
    u.setOutput(out);
    // The spy is created before start(), so the finished signal is watched from the moment
    // playback begins.
    QSignalSpy done(&u, &Utterance::finished);
    QElapsedTimer t;
    t.start();
    u.start();
    // A playback that does not finish within 30 seconds returns -1, which every caller tests with
    // >= 0.
    if (!done.wait(30000))
        return -1.0;
    // QElapsedTimer counts milliseconds, so dividing by 1000 gives seconds to compare with
    // Utterance::duration().
    return t.elapsed() / 1000.0;
}

} // namespace

class TestSpeech : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void tags_data();
    void tags();
    void noTagIsInjected();
    void chunks_data();
    void chunks();
    void alignPlainWords();
    void alignMappedWordsAndEmphasis();
    void alignSurvivesUnknownTokens();
    void synthesisGivesSoundAndTimings();
    void silentPlaybackKeepsTheSpeechTiming();
    void pausesLengthenTheSpeech();
    void mappedTextIsShownNotSaid();
    void timeScaleShortensTheWait();
    void firstPhraseIsShownWhileTheRestIsMade();
    void stopSilencesWithoutFinishing();
    void emptyAndUnsayableSpeechStillFinish();
};

void TestSpeech::tags_data()
{
    // Each row gives the raw text, the parsed items in describe() form, and the text a balloon
    // shows once the tags are gone.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("items");
    QTest::addColumn<QString>("shown");

    QTest::newRow("plain") << "Hello there"
                           << "T:Hello there"
                           << "Hello there";
    QTest::newRow("emphasis upper") << "\\EMP\\Good answer "
                                    << "E|T:Good answer "
                                    << "Good answer";
    QTest::newRow("emphasis lower, mid-text") << "make your \\emp\\own lists"
                                              << "T:make your |E|T:own lists"
                                              << "make your own lists";
    QTest::newRow("emphasis mixed case") << "\\Emp\\Yes"
                                         << "E|T:Yes"
                                         << "Yes";
    QTest::newRow("pause") << "a\\Pau=200\\b"
                           << "T:a|P:200|T:b"
                           << "ab";
    QTest::newRow("pause lower") << "Next.\\pau=200\\ Then"
                                 << "T:Next.|P:200|T: Then"
                                 << "Next. Then";
    // Pause lengths are held to the range 50 to 600 ms. For example, 10 comes out as 50, and a
    // number too large for an int still comes out as 600.
    QTest::newRow("pause below range held") << "\\Pau=10\\x"
                                            << "P:50|T:x"
                                            << "x";
    QTest::newRow("pause above range held") << "\\PAU=99999999999\\x"
                                            << "P:600|T:x"
                                            << "x";
    // A pause tag counts only when digits alone stand between the equals sign and the closing
    // backslash. Otherwise the whole tag, backslashes included, stays as shown text.
    QTest::newRow("pause without number is text") << "\\Pau=\\x"
                                                  << "T:\\Pau=\\x"
                                                  << "\\Pau=\\x";
    QTest::newRow("pause with letters is text") << "\\Pau=20x\\"
                                                << "T:\\Pau=20x\\"
                                                << "\\Pau=20x\\";
    QTest::newRow("map") << "how do you spell: \\map=\"elephant\"=\"*****\"\\?"
                         << "T:how do you spell: |M:elephant=*****|T:?"
                         << "how do you spell: *****?";
    // The spoken part runs up to the quote-equals-quote sequence. A lone quote inside it, as in
    // say "hi, therefore stays part of what is said.
    QTest::newRow("map upper, quote inside spoken") << "\\MAP=\"say \"hi\"=\"Hi!\"\\"
                                                    << "M:say \"hi=Hi!"
                                                    << "Hi!";
    // A map tag needs both quoted parts and a closing backslash. Without either, the raw
    // characters are kept as text.
    QTest::newRow("map unterminated is text") << "\\map=\"abc\""
                                              << "T:\\map=\"abc\""
                                              << "\\map=\"abc\"";
    QTest::newRow("map missing shown part is text") << "\\Map=\"abc\"\\ x"
                                                    << "T:\\Map=\"abc\"\\ x"
                                                    << "\\Map=\"abc\"\\ x";
    QTest::newRow("escaped backslashes") << "\\\\emp\\\\"
                                         << "T:\\emp\\"
                                         << "\\emp\\";
    // Tags are emp, pau and map in any letter case. Other names such as Chr are left as text, and
    // so are backslashes that open no tag, as in a path or at the end of the text.
    QTest::newRow("unknown tag is text") << "\\Chr=\"Whisper\"\\Hi"
                                         << "T:\\Chr=\"Whisper\"\\Hi"
                                         << "\\Chr=\"Whisper\"\\Hi";
    QTest::newRow("a path") << "C:\\Lists\\words"
                            << "T:C:\\Lists\\words"
                            << "C:\\Lists\\words";
    QTest::newRow("trailing backslash") << "end \\"
                                        << "T:end \\"
                                        << "end \\";
    QTest::newRow("empty") << ""
                           << ""
                           << "";
    // Tags with no text between them give only their items and nothing to show.
    QTest::newRow("tags only") << "\\emp\\\\pau=100\\"
                               << "E|P:100"
                               << "";
}

void TestSpeech::tags()
{
    QFETCH(QString, text);
    QFETCH(QString, items);
    QFETCH(QString, shown);
    const auto parsed = SpeechText::parse(text);
    QCOMPARE(describe(parsed), items);
    QCOMPARE(SpeechText::shownText(parsed), shown);
    // Whatever is shown, the voice is never handed a backslash.
    QVERIFY(!SpeechText::spokenText(parsed).contains(QLatin1Char('\\')) ||
            SpeechText::spokenText(parsed).isEmpty());
    // Plain text keeps the same length in its spoken and shown forms. A shown backslash must
    // therefore be said as some other single character rather than dropped, which keeps offsets in
    // the two strings the same.
    for (const SpeechItem &i : parsed)
        if (i.kind == SpeechItem::Text && !i.mapped)
            QCOMPARE(i.spoken.size(), i.shown.size());
}

void TestSpeech::noTagIsInjected()
{
    // Outside text is escaped by doubling each backslash; whatever it held must come out as
    // plain text, with no pause, emphasis or mapping of its own.
    const QStringList nasty = {"\\pau=600\\", "\\map=\"x\"=\"y\"\\", "\\emp\\", "\\\\", "\\",
                               "a\\b"};
    for (const QString &raw : nasty) {
        QString escaped = raw;
        // Doubling every backslash is the escaping the parser undoes: each pair becomes one
        // literal backslash and can no longer start a tag.
        escaped.replace(QLatin1String("\\"), QLatin1String("\\\\"));
        const auto parsed = SpeechText::parse(QStringLiteral("Spell ") + escaped);
        // The prefix and the escaped text must merge into a single Text item, because any tag read
        // from the escaped part would add a second item.
        QCOMPARE(parsed.size(), 1);
        QCOMPARE(parsed.first().kind, SpeechItem::Text);
        // The shown text gives back the raw string exactly, so escaping followed by parsing
        // round-trips.
        QCOMPARE(parsed.first().shown, QStringLiteral("Spell ") + raw);
    }
}

void TestSpeech::chunks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("spoken"); // "pause:N" for a pause
    QTest::addColumn<QStringList>("words");

    // Each row gives the text, each chunk's spoken string in order, and the balloon words of all
    // chunks together in one list.
    QTest::newRow("one sentence") << "Hello there Merlin" << QStringList{"Hello there Merlin"}
                                  << QStringList{"Hello", "there", "Merlin"};
    QTest::newRow("two sentences")
        << "Hello. How are you?" << QStringList{"Hello.", " How are you?"}
        << QStringList{"Hello.", "How", "are", "you?"};
    // Only the first phrase is cut at a comma. The later comma after begin stays inside the second
    // chunk.
    QTest::newRow("first clause cut for a quick start")
        << "Well now my friend, let us begin, shall we"
        << QStringList{"Well now my friend,", " let us begin, shall we"}
        << QStringList{"Well", "now", "my", "friend,", "let", "us", "begin,", "shall", "we"};
    // With no comma, the first phrase ends after four words, and the second chunk keeps its
    // leading space.
    QTest::newRow("first phrase cut after a few words when no comma comes")
        << "Here we go now get ready to play the game."
        << QStringList{"Here we go now", " get ready to play the game."}
        << QStringList{"Here", "we", "go", "now", "get", "ready", "to", "play", "the", "game."};
    // Cutting after four words here would leave "and play." as a two-word piece, so the first
    // sentence stays whole.
    QTest::newRow("no cut that leaves a word or two alone")
        << "Here we go now and play. Then we rest for a long while"
        << QStringList{"Here we go now and play.", " Then we rest for a long while"}
        << QStringList{"Here", "we",  "go",   "now", "and", "play.", "Then",
                       "we",   "rest", "for", "a",   "long", "while"};
    // The emphasis tag adds nothing to the spoken text. The mapped word is spoken as kat with a
    // space on each side, hence the double spaces, while the balloon word is cat. The cut falls
    // after over.
    QTest::newRow("tags inside the first phrase")
        << "\\emp\\Look at the \\map=\"kat\"=\"cat\"\\ over there by the big tree."
        << QStringList{"Look at the  kat  over", " there by the big tree."}
        << QStringList{"Look", "at", "the", "cat", "over", "there", "by", "the", "big", "tree."};
    // A pause chunk carries no balloon words and ends the first phrase, so the text after the
    // pause is not cut again.
    QTest::newRow("a pause ends the first phrase")
        << "Hi\\pau=200\\there we go again and again"
        << QStringList{"Hi", "pause:200", "there we go again and again"}
        << QStringList{"Hi", "there", "we", "go", "again", "and", "again"};
    // Cutting at this comma would leave Yes, alone, so the sentence stays whole.
    QTest::newRow("short clause not cut")
        << "Yes, we can" << QStringList{"Yes, we can"} << QStringList{"Yes,", "we", "can"};
    QTest::newRow("pause") << "One\\pau=300\\two" << QStringList{"One", "pause:300", "two"}
                           << QStringList{"One", "two"};
    // The full stop inside the mapped spoken part does not end a sentence.
    QTest::newRow("map keeps its sentence whole")
        << "Spell \\map=\"dr. who\"=\"*****\"\\ now." << QStringList{"Spell  dr. who  now."}
        << QStringList{"Spell", "*****", "now."};
    // Accented letters are said as their plain forms, while the balloon words keep the accents.
    QTest::newRow("accents made sayable") << "Caf\u00e9 na\u00efve" << QStringList{"Cafe naive"}
                                          << QStringList{"Caf\u00e9", "na\u00efve"};
    // Text made only of spaces gives no chunks at all.
    QTest::newRow("nothing to say") << "   " << QStringList{} << QStringList{};
}

void TestSpeech::chunks()
{
    QFETCH(QString, text);
    QFETCH(QStringList, spoken);
    QFETCH(QStringList, words);
    QStringList gotSpoken, gotWords;
    for (const SpeechChunk &c : SpeechPlan::chunks(text)) {
        // A nonzero pauseMs marks a pause chunk, which is recorded as pause:N instead of its
        // spoken text.
        gotSpoken << (c.pauseMs ? QStringLiteral("pause:%1").arg(c.pauseMs) : c.spoken);
        for (const BalloonWord &w : c.words)
            gotWords << w.text;
    }
    QCOMPARE(gotSpoken, spoken);
    QCOMPARE(gotWords, words);
}

void TestSpeech::alignPlainWords()
{
    const auto chunks = SpeechPlan::chunks(QStringLiteral("no no, no"));
    QCOMPARE(chunks.size(), 1);
    // Each word's time is the start of the token matched to it. The comma in "no," does not stop
    // the match, and the third word takes 0.7 rather than the second token's end at 0.6.
    const auto t = SpeechPlan::align(
        chunks.first(), {tok("no", 0.05, 0.3), tok("no", 0.3, 0.6), tok("no", 0.7, 1.0)}, 1.1);
    QCOMPARE(t.wordTimes, (QList<double>{0.05, 0.3, 0.7}));
}

void TestSpeech::alignMappedWordsAndEmphasis()
{
    const auto chunks =
        SpeechPlan::chunks(QStringLiteral("\\emp\\say \\map=\"one two\"=\"A B C D\"\\ now"));
    QCOMPARE(chunks.size(), 1);
    const auto t = SpeechPlan::align(
        chunks.first(),
        {tok("say", 0.0, 0.2), tok("one", 0.2, 0.5), tok("two", 0.5, 1.0), tok("now", 1.0, 1.3)},
        1.4);
    // The four shown words are spread over the two spoken ones.
    QCOMPARE(t.wordTimes.size(), 6);
    // The mapped span runs from the start of one (0.2) to the end of two (1.0). Its four shown
    // words split those 0.8 seconds evenly at 0.2, 0.4, 0.6 and 0.8, and now starts at 1.0.
    const QList<double> expected{0.0, 0.2, 0.4, 0.6, 0.8, 1.0};
    for (int i = 0; i < 6; ++i)
        QVERIFY2(qAbs(t.wordTimes.at(i) - expected.at(i)) < 1e-9, qPrintable(QString::number(i)));
    QCOMPARE(t.emphasis.size(), 1);
    // The emphasis is a single pair: the start and end of the emphasised word say.
    QCOMPARE(t.emphasis.first(), qMakePair(0.0, 0.2));
}

void TestSpeech::alignSurvivesUnknownTokens()
{
    // Tokens the synthesiser invents (or words it drops) never send times backwards or
    // past the end.
    const auto chunks = SpeechPlan::chunks(QStringLiteral("a * b"));
    // Here zzz matches no word, and b's token starts before zzz's. The three word times must still
    // not decrease and must not pass the total of 0.5.
    const auto t =
        SpeechPlan::align(chunks.first(), {tok("zzz", 0.5, 0.6), tok("b", 0.2, 0.4)}, 0.5);
    QCOMPARE(t.wordTimes.size(), 3);
    for (int i = 1; i < t.wordTimes.size(); ++i)
        QVERIFY(t.wordTimes.at(i) >= t.wordTimes.at(i - 1));
    QVERIFY(t.wordTimes.last() <= 0.5);
    // With no tokens and a zero length, every word time is 0.
    QVERIFY(SpeechPlan::align(chunks.first(), {}, 0.0).wordTimes == (QList<double>{0, 0, 0}));
}

void TestSpeech::synthesisGivesSoundAndTimings()
{
    for (const QString &voice : Synthesizer::voiceNames()) {
        // Each voice is tried once. The comma and full stop make no tokens of their own, so three
        // words give three tokens.
        const SynthResult r =
            Synthesizer::synthesizeNow(QStringLiteral("Hello there, friend."), {voice, 1.0, 1.0});
        QVERIFY2(r.ok, qPrintable(voice));
        QVERIFY(r.duration() > 0.3 && r.duration() < 5.0);
        QCOMPARE(r.tokens.size(), 3);
        QVERIFY(r.tokens.first().start < 0.1); // the lead-in silence is cut short
        for (const SpokenToken &t : r.tokens)
            QVERIFY(t.start <= t.end && t.end <= r.duration() + 1e-6);
    }
    // Text with no word to say fails rather than giving an empty sound.
    QVERIFY(!Synthesizer::synthesizeNow(QStringLiteral(" ?! "), {}).ok);
    // A slower voice takes longer.
    const double normal =
        Synthesizer::synthesizeNow(QStringLiteral("one two three four"), {}).duration();
    // The same words with the last voice setting at 1.5 must run more than 1.25 times as long as
    // with default settings.
    const double slow =
        Synthesizer::synthesizeNow(QStringLiteral("one two three four"), {"awb", 1.0, 1.5})
            .duration();
    QVERIFY(slow > normal * 1.25);
}

void TestSpeech::silentPlaybackKeepsTheSpeechTiming()
{
    Utterance u(QStringLiteral("Hello there. It is lovely to see you today."), {});
    QStringList seen;
    bool mouthMoved = false;
    // Each word update records the text shown so far and notes whether the mouth has opened past
    // 0.05.
    connect(&u, &Utterance::wordsChanged, this, [&] {
        seen << u.shownSoFar();
        mouthMoved = mouthMoved || u.mouthLevel() > 0.05;
    });
    QTimer probe;
    // A 10 ms timer also samples the mouth between word updates, so a movement that comes and goes
    // between two updates is still seen.
    connect(&probe, &QTimer::timeout, this,
            [&] { mouthMoved = mouthMoved || u.mouthLevel() > 0.05; });
    probe.start(10);
    const double took = playSilently(u);
    QVERIFY(took > 0);
    QVERIFY(!u.isAudible());
    const double length = u.duration();
    QVERIFY(length > 1.0);
    // Words come as they would be heard: the speech lasts as long as its sound.
    QVERIFY2(took >= length * 0.9, qPrintable(QStringLiteral("%1 < %2").arg(took).arg(length)));
    // Together with the line above, this lets silent playback run up to 10% short of duration() or
    // up to 3 seconds past it.
    QVERIFY2(took < length + 3.0, qPrintable(QStringLiteral("%1 vs %2").arg(took).arg(length)));
    // Words arrive in at least five steps. Each step extends the previous text, and the last is
    // the whole sentence.
    QVERIFY(seen.size() >= 5);
    for (int i = 1; i < seen.size(); ++i)
        QVERIFY(seen.at(i).startsWith(seen.at(i - 1)));
    QCOMPARE(seen.last(), QStringLiteral("Hello there. It is lovely to see you today."));
    QVERIFY(mouthMoved);
    // Once playback has finished, the mouth level is exactly 0.
    QCOMPARE(u.mouthLevel(), 0.0);
}

void TestSpeech::pausesLengthenTheSpeech()
{
    Utterance plain(QStringLiteral("Hello. Goodbye."), {});
    Utterance paused(QStringLiteral("Hello.\\Pau=600\\ Goodbye."), {});
    // A time scale of 0.05 keeps the wait short. duration() is read only after playback, since it
    // is below 0 while any part is still unsynthesised.
    QVERIFY(playSilently(plain, 0.05) >= 0);
    QVERIFY(playSilently(paused, 0.05) >= 0);
    // The 600 ms pause adds 0.6 seconds to the reported length, within 10 ms, even though playback
    // ran at a time scale of 0.05.
    QVERIFY(qAbs(paused.duration() - plain.duration() - 0.6) < 0.01);
}

void TestSpeech::mappedTextIsShownNotSaid()
{
    Utterance u(QStringLiteral("anna, how do you spell: \\map=\"elephant\"=\"*****\"\\?"), {});
    QStringList seen;
    connect(&u, &Utterance::wordsChanged, this, [&] { seen << u.shownSoFar(); });
    QVERIFY(playSilently(u, 0.1) >= 0);
    // The shown text has the stars in place of the mapped word, and elephant never appears in any
    // step.
    QCOMPARE(u.shownText(), QStringLiteral("anna, how do you spell: *****?"));
    QCOMPARE(seen.last(), u.shownText());
    for (const QString &s : seen)
        QVERIFY(!s.contains(QLatin1String("elephant")));
    // The stars come while the word is said, after "spell:".
    QVERIFY(seen.contains(QStringLiteral("anna, how do you spell:")));
}

void TestSpeech::timeScaleShortensTheWait()
{
    Utterance slow(QStringLiteral("This sentence takes a good few seconds to say out loud."), {});
    const double took = playSilently(slow, 0.02);
    QVERIFY(took >= 0);
    QVERIFY(slow.duration() > 2.0);
    // At a scale of 0.02, a speech over 2 seconds long must finish in under half its length.
    QVERIFY2(took < slow.duration() / 2, qPrintable(QString::number(took)));
}

void TestSpeech::firstPhraseIsShownWhileTheRestIsMade()
{
    // The synthesiser is held on everything but the first phrase: the balloon's words must
    // still come, one by one as they are said, the mapped word among them.
    struct Gate
    {
        // The mutex guards open and held, because the synthesiser backend changes them while the
        // test reads them.
        std::mutex mutex;
        std::condition_variable changed;
        bool open = false;
        int held = 0;
        void pass()
        {
            std::unique_lock lock(mutex);
            ++held;
            // The predicate makes the wait return at once if release came first, and keeps it
            // waiting through spurious wake-ups.
            changed.wait(lock, [this] { return open; });
        }
        void release()
        {
            std::lock_guard lock(mutex);
            open = true;
            changed.notify_all();
        }
        int heldCount()
        {
            std::lock_guard lock(mutex);
            return held;
        }
    };
    auto gate = std::make_shared<Gate>();
    Synthesizer::setBackend([gate](const QString &text, const SynthVoice &voice) {
        // Only text containing over, which is the first phrase, goes straight through. Every other
        // synthesis request blocks until the gate opens.
        if (!text.contains(QLatin1String("over")))
            gate->pass();
        return Synthesizer::synthesizeNow(text, voice);
    });
    // On every exit, including a failed check that returns early, the guard opens the gate and
    // then clears the backend, so no synthesis is left blocked. The gate is held by shared
    // pointer, so the backend's copy stays valid.
    const auto restore = qScopeGuard([gate] {
        gate->release();
        Synthesizer::setBackend({});
    });

    const QString text =
        QStringLiteral("\\Emp\\Look at the \\Map=\"kat\"=\"cat\"\\ over there by the big tree.");
    // The emphasis is the first phrase's, on its first word.
    QCOMPARE(SpeechPlan::chunks(text).first().emphasis, (QList<qsizetype>{0}));
    Utterance u(text, {});
    QStringList seen;
    connect(&u, &Utterance::wordsChanged, this, [&] { seen << u.shownSoFar(); });
    SpeechOutput out;
    out.sound = false;
    u.setOutput(out);
    QSignalSpy done(&u, &Utterance::finished);
    u.start();

    // The QTRY macros keep the event loop running while they wait, which lets the first phrase's
    // word updates arrive.
    QTRY_VERIFY_WITH_TIMEOUT(!seen.isEmpty(), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(seen.last(), QStringLiteral("Look at the cat over"), 10000);
    // All of that while the rest was still on the synthesiser, and nothing of the rest shown.
    QTRY_COMPARE_WITH_TIMEOUT(gate->heldCount(), 1, 10000);
    // The total length is still unknown, reported as below 0, and the utterance has not finished.
    QVERIFY(u.duration() < 0);
    QVERIFY(!u.isFinished());
    for (const QString &s : seen)
        QVERIFY2(QStringLiteral("Look at the cat over").startsWith(s), qPrintable(s));

    // Opening the gate lets the held request complete. The remaining words must then follow and
    // finish the utterance.
    gate->release();
    QVERIFY(done.wait(20000));
    QCOMPARE(seen.last(), QStringLiteral("Look at the cat over there by the big tree."));
    for (int i = 1; i < seen.size(); ++i)
        QVERIFY(seen.at(i).startsWith(seen.at(i - 1)));
    QVERIFY(seen.size() >= 6);
}

void TestSpeech::stopSilencesWithoutFinishing()
{
    Utterance u(QStringLiteral("One. Two. Three. Four. Five."), {});
    SpeechOutput out;
    out.sound = false;
    u.setOutput(out);
    QSignalSpy done(&u, &Utterance::finished);
    QSignalSpy started(&u, &Utterance::soundStarted);
    u.start();
    // Stopping comes only after the sound has started, so it interrupts a playback in progress. No
    // finished signal may follow within 300 ms, and the mouth must be closed.
    QVERIFY(started.wait(10000));
    u.stop();
    QVERIFY(!done.wait(300));
    QVERIFY(!u.isFinished());
    QCOMPARE(u.mouthLevel(), 0.0);
}

void TestSpeech::emptyAndUnsayableSpeechStillFinish()
{
    // Empty text, a lone pause, punctuation only, and a map with nothing to say all leave nothing
    // to synthesise, yet each playback must still reach finished.
    for (const QString &text : {QString(), QStringLiteral("\\pau=100\\"), QStringLiteral("?!"),
                                QStringLiteral("\\map=\"\"=\"*****\"\\")}) {
        Utterance u(text, {});
        QVERIFY2(playSilently(u, 0.1) >= 0, qPrintable(text));
        QVERIFY(u.isFinished());
    }
    Utterance stars(QStringLiteral("\\map=\"\"=\"*****\"\\"), {});
    QVERIFY(playSilently(stars, 0.1) >= 0);
    // A map with an empty spoken part still shows its stars.
    QCOMPARE(stars.shownSoFar(), QStringLiteral("*****"));
}

QTEST_MAIN(TestSpeech)
#include "tst_speech.moc"
