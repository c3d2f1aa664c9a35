/*
 * Plays one speech as a timeline built from pieces. prepare splits the text into chunks, turns
 * pauses into silence at once and submits the rest for synthesis; results arrive in any order
 * through onReady. placeReadyPieces appends the ready leading pieces, in order, to the sound,
 * mouth levels, word times and emphasis ranges. tick, every 15 ms, takes the position from the
 * device or the clock, reveals words whose time has come, and finishes once all placed sound is
 * heard. stop and finish both end ticking.
 */
#include "Utterance.h"

#include <cmath>

namespace {

// At 16000 Hz this is 160 samples, so level i covers the 10 ms starting at i/100 s, which
// mouthLevel relies on.
constexpr int LevelWindow = Utterance::SampleRate / 100; // one mouth level per 10 ms
constexpr double EmphasisGain = 1.45;
constexpr qint64 TickMs = 15;
constexpr double FirstWordLeadIn = 0.1; // seconds

// Linear interpolation between neighbouring samples. From 22050 to 16000 Hz the step is about
// 1.378 input samples, so 22050 samples become about 16000. Positions stop before the last input
// sample, so a one-sample input comes back empty.
QVector<qint16> resampled(const QVector<qint16> &in, int fromRate, int toRate)
{
    if (fromRate == toRate || fromRate <= 0 || in.isEmpty())
        return in;
    const double step = double(fromRate) / toRate;
    QVector<qint16> out;
    out.reserve(qsizetype(in.size() / step) + 1);
    for (double pos = 0; pos < in.size() - 1; pos += step) {
        const qsizetype i = qsizetype(pos);
        const double f = pos - i;
        out.append(qint16(in.at(i) + (in.at(i + 1) - in.at(i)) * f));
    }
    return out;
}

// A stand-in when the synthesiser could not say a piece: the words still come and go at
// a speaking pace.
SynthResult silentStandIn(const SpeechChunk &chunk)
{
    SynthResult r;
    r.ok = false;
    r.sampleRate = Utterance::SampleRate;
    // Allows 65 ms per character of the simplified spoken text, at least 0.3 s. "Hello there" (11
    // characters) gives 0.715 s, or 11440 silent samples. The result stays not ok and has no
    // tokens, so onReady spreads the words evenly over it.
    const double seconds = qMax(0.3, 0.065 * chunk.spoken.simplified().size());
    r.samples.fill(0, qsizetype(seconds * r.sampleRate));
    return r;
}

} // namespace

Utterance::Utterance(const QString &text, const SynthVoice &voice, QObject *parent)
    : QObject(parent)
    , m_text(text)
    , m_voice(voice)
{
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(int(TickMs));
    connect(&m_timer, &QTimer::timeout, this, &Utterance::tick);
}

Utterance::~Utterance()
{
    // Withdraws queued work for unfinished pieces. A result already posted is dropped anyway,
    // since this object is its context.
    for (const Piece &p : m_pieces)
        if (!p.ready && p.job)
            Synthesizer::instance().cancel(p.job);
}

void Utterance::prepare()
{
    if (m_prepared)
        return;
    m_prepared = true;
    const QList<SpeechItem> items = SpeechText::parse(m_text);
    // The shown texts are joined without simplifying, so each word's shownEnd offset indexes into
    // m_fullShown, as shownSoFar needs.
    for (const SpeechItem &item : items)
        if (item.kind == SpeechItem::Text)
            m_fullShown += item.shown;
    m_shownText = m_fullShown.simplified();
    const QList<SpeechChunk> chunks = SpeechPlan::chunks(items);
    for (const SpeechChunk &c : chunks) {
        Piece p;
        p.chunk = c;
        // Words of unplaced pieces are counted up front, so wordCount is right before any sound
        // exists.
        m_pendingWordCount += c.words.size();
        m_pieces.append(p);
    }
    // Every piece is appended before any becomes ready, because onReady and placeReadyPieces index
    // and walk the full list. A 200 ms pause becomes 3200 silent samples at once, and is placed
    // right away when all pieces before it are.
    for (int i = 0; i < m_pieces.size(); ++i) {
        Piece &p = m_pieces[i];
        if (p.chunk.pauseMs > 0) {
            SynthResult silence;
            silence.ok = true;
            silence.sampleRate = SampleRate;
            silence.samples.fill(0, qsizetype(p.chunk.pauseMs) * SampleRate / 1000);
            onReady(i, silence);
            continue;
        }
        // The callback carries the piece's index, which stays valid because pieces are never
        // removed or reordered.
        p.job = Synthesizer::instance().submit(p.chunk.spoken, m_voice, this,
                                               [this, i](const SynthResult &r) { onReady(i, r); });
    }
}

void Utterance::onReady(int index, const SynthResult &result)
{
    // An index out of range, or a second result for the same piece, is ignored.
    if (index < 0 || index >= m_pieces.size() || m_pieces[index].ready)
        return;
    Piece &p = m_pieces[index];
    p.ready = true;
    p.job = 0;
    p.result = (result.ok || p.chunk.pauseMs > 0) ? result : silentStandIn(p.chunk);
    p.result.samples = resampled(p.result.samples, p.result.sampleRate, SampleRate);
    const double duration = double(p.result.samples.size()) / SampleRate;
    // Only a successful result with tokens is aligned word by word. Otherwise words are spread
    // evenly from 0: three words over 0.9 s come at 0, 0.3 and 0.6 s.
    if (result.ok && !result.tokens.isEmpty()) {
        p.timing = SpeechPlan::align(p.chunk, result.tokens, duration);
    } else {
        // Words spread evenly over the stand-in (or shown at once for a pause).
        for (int w = 0; w < p.chunk.words.size(); ++w)
            p.timing.wordTimes.append(duration * w / qMax<qsizetype>(1, p.chunk.words.size()));
    }
    // The first word of a piece is shown as its sound begins: the moment before the word is
    // the short silence the synthesiser leaves ahead of every piece, not a word of its own.
    if (!p.timing.wordTimes.isEmpty() && p.timing.wordTimes.first() <= FirstWordLeadIn)
        p.timing.wordTimes.first() = 0.0;
    // Emphasis: the word comes out louder, held short of clipping.
    for (const auto &[from, to] : p.timing.emphasis) {
        // Emphasis times in seconds become sample indexes held inside the piece, with b never
        // before a.
        const qsizetype a =
            qBound<qsizetype>(0, qsizetype(from * SampleRate), p.result.samples.size());
        const qsizetype b =
            qBound<qsizetype>(a, qsizetype(to * SampleRate), p.result.samples.size());
        for (qsizetype s = a; s < b; ++s) {
            // tanh of the amplified sample, scaled by 32000, keeps peaks under the 16-bit limit:
            // 1000 becomes about 1415, while 30000 becomes about 27800.
            const double v = p.result.samples.at(s) * EmphasisGain / 32768.0;
            p.result.samples[s] = qint16(std::tanh(v) * 32000.0);
        }
    }
    placeReadyPieces();
}

void Utterance::placeReadyPieces()
{
    // Only the leading run of ready pieces is placed. If piece 2 is ready before piece 1, it
    // waits, and both are placed in the call that follows piece 1's arrival.
    while (m_placed < m_pieces.size() && m_pieces.at(m_placed).ready) {
        Piece &p = m_pieces[m_placed];
        // Word and emphasis times are made absolute by adding the length of sound already placed.
        const double offset = double(m_samples) / SampleRate;
        for (int w = 0; w < p.chunk.words.size(); ++w) {
            m_wordEnds.append(p.chunk.words.at(w).shownEnd);
            m_wordTimes.append(offset + p.timing.wordTimes.value(w));
        }
        m_pendingWordCount -= p.chunk.words.size();
        for (const auto &[from, to] : p.timing.emphasis)
            m_emphasis.append({offset + from, offset + to});
        const QVector<qint16> &s = p.result.samples;
        // One level per 160-sample window: the RMS less 250, divided by 4500 and held to 0..1. An
        // RMS of 250 or less shuts the mouth, 2500 gives 0.5, and 4750 or more opens it fully. A
        // piece's last window may be shorter.
        for (qsizetype i = 0; i < s.size(); i += LevelWindow) {
            double sum = 0;
            const qsizetype end = qMin(s.size(), i + LevelWindow);
            for (qsizetype j = i; j < end; ++j)
                sum += double(s.at(j)) * s.at(j);
            const double rms = std::sqrt(sum / qMax<qsizetype>(1, end - i));
            m_levels.append(float(qBound(0.0, (rms - 250.0) / 4500.0, 1.0)));
        }
        m_samples += s.size();
        if (m_audio)
            m_audio->append(s);
        // Keep the sound until playing starts; after that the device has its own copy.
        if (m_started)
            p.result.samples = {};
        ++m_placed;
    }
    // Once playing, a newly placed piece is looked at at once, so its first words and the finish
    // need not wait for the next timer tick.
    if (m_started)
        tick();
}

void Utterance::start()
{
    if (m_started || m_stopped)
        return;
    prepare();
    m_started = true;
    // Sped-up speech (the real-window tests) still goes to the device: its words keep the
    // clock's pace and the sound is cut where they end.
    if (m_output.sound) {
        m_audio = std::make_unique<AudioOut>();
        // A device that fails to open is dropped, and the speech runs by the clock instead.
        if (m_audio->open(SampleRate, m_output.volume)) {
            for (int i = 0; i < m_placed; ++i) {
                m_audio->append(m_pieces.at(i).result.samples);
            }
        } else {
            m_audio.reset();
        }
    }
    // The placed pieces' sound is now with the device, or not needed, so it is freed.
    for (int i = 0; i < m_placed; ++i)
        m_pieces[i].result.samples = {};
    QList<quint64> waiting;
    for (const Piece &p : m_pieces)
        if (!p.ready && p.job)
            waiting.append(p.job);
    // Pieces still waiting move ahead of other speech queued earlier.
    if (!waiting.isEmpty())
        Synthesizer::instance().hurry(waiting);
    m_clock.start();
    m_lastTick = 0;
    m_timer.start();
    // The first look comes from the event loop, so finished() is never emitted inside start().
    QTimer::singleShot(0, this, &Utterance::tick);
}

void Utterance::stop()
{
    m_stopped = true;
    m_timer.stop();
    if (m_audio)
        m_audio->stop();
    m_audio.reset();
    for (Piece &p : m_pieces)
        if (!p.ready && p.job) {
            Synthesizer::instance().cancel(p.job);
            p.job = 0;
        }
}

void Utterance::tick()
{
    if (!m_started || m_finished || m_stopped)
        return;
    const qint64 now = m_clock.elapsed();
    const double placedDuration = double(m_samples) / SampleRate;
    const bool byClock = m_output.timeScale != 1.0;
    if (m_audio) {
        m_audio->pump();
        if (m_audio->failed()) {
            // The device gave up: carry on by the clock from where the sound stopped.
            if (!byClock)
                m_position = qMin(m_audio->playedSeconds(), placedDuration);
            m_audio->stop();
            m_audio.reset();
        } else if (!byClock) {
            // The position is capped at the sound placed so far, since no sound beyond it has been
            // made yet.
            m_position = qMin(m_audio->playedSeconds(), placedDuration);
        }
    }
    if (!m_audio || byClock) {
        const double dt = double(now - m_lastTick) / 1000.0;
        // On the clock, elapsed time is divided by timeScale, so with a timeScale of 0.5 a 15 ms
        // tick advances 30 ms of speech. A timeScale of 0 or less jumps to the end of what is
        // placed.
        const double advance = m_output.timeScale > 0 ? dt / m_output.timeScale : placedDuration;
        m_position = qMin(m_position + advance, placedDuration);
    }
    m_lastTick = now;

    // Emitted once, when the first piece is placed. A handler may stop the utterance, so the flags
    // are checked again before going on.
    if (!m_soundSignalled && m_placed > 0) {
        m_soundSignalled = true;
        Q_EMIT soundStarted();
        if (m_finished || m_stopped)
            return;
    }

    const int before = m_wordsShown;
    // Reveals every word whose time is at or before the position, allowing 1e-6 s for rounding.
    while (m_wordsShown < m_wordTimes.size() && m_wordTimes.at(m_wordsShown) <= m_position + 1e-6)
        ++m_wordsShown;
    if (m_wordsShown != before)
        Q_EMIT wordsChanged();
    if (m_finished || m_stopped)
        return;

    const bool allPlaced = m_placed == m_pieces.size();
    // The end counts only when every piece is placed and the position has caught up. With a
    // real-time device, the sound must also have drained, or 1500 ms must have passed since the
    // end was first reached.
    if (allPlaced && m_position >= placedDuration - 1e-6) {
        if (!m_audio || byClock || m_audio->drained()) {
            finish();
            return;
        }
        // The device should empty its buffer within moments; never hang on it.
        if (m_drainDeadline == 0)
            m_drainDeadline = now + 1500;
        else if (now >= m_drainDeadline)
            finish();
    }
}

void Utterance::finish()
{
    if (m_finished)
        return;
    m_finished = true;
    m_timer.stop();
    if (m_audio)
        m_audio->stop();
    m_audio.reset();
    // Shows every word, so the balloon ends complete even when the position never reached the last
    // word times.
    if (m_wordsShown != m_wordTimes.size()) {
        m_wordsShown = int(m_wordTimes.size());
        Q_EMIT wordsChanged();
    }
    Q_EMIT finished();
}

QString Utterance::shownSoFar() const
{
    if (m_wordsShown <= 0)
        return {};
    // Takes the written text up to the end of the last shown word, then collapses blanks: with "Hi
    // there you" and two words shown, the result is "Hi there".
    return m_fullShown.left(m_wordEnds.at(m_wordsShown - 1)).simplified();
}

double Utterance::mouthLevel() const
{
    if (!m_started || m_finished || m_stopped || m_levels.isEmpty())
        return 0.0;
    // The position in hundredths of a second picks the 10 ms level; past the last level, the mouth
    // is shut.
    const qsizetype i = qsizetype(m_position * 100.0);
    if (i < 0 || i >= m_levels.size())
        return 0.0;
    // A touch of the window before keeps the mouth from flickering between shapes.
    const double prev = i > 0 ? m_levels.at(i - 1) * 0.8 : 0.0;
    // For example, a level of 0.1 after one of 0.9 gives max(0.1, 0.72) = 0.72.
    return qMax(double(m_levels.at(i)), prev);
}

bool Utterance::emphasised() const
{
    for (const auto &[from, to] : m_emphasis)
        if (m_position >= from && m_position <= to)
            return true;
    return false;
}

double Utterance::duration() const
{
    // Returns -1 until every piece is placed, since only then is the total sample count final.
    if (!m_prepared || m_placed != m_pieces.size())
        return -1.0;
    return double(m_samples) / SampleRate;
}
