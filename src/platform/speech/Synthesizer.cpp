/*
 * Turns text into mono 16-bit sound with flite, either at once on the calling thread
 * (synthesizeNow) or through one detached worker thread. submit stores a callback under a fresh id
 * and queues a job. The worker takes jobs from the front, makes sound with the backend or
 * synthesizeNow, and posts the result back to the synthesiser's own thread. There the callback is
 * taken out by id and runs only if its context still lives. hurry reorders the queue, cancel drops
 * a job and its callback, and warmUp queues a job that posts no result.
 */
#include "Synthesizer.h"

#include <QCoreApplication>
#include <QHash>
#include <QMetaObject>
#include <QSet>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "FliteLibrary.h"
#include "SoundModule.h"

namespace {

// Allocated once and never freed, so the lock can still be taken by a worker that is inside flite
// while static objects are destroyed at exit.
std::mutex &fliteMutex()
{
    static auto *m = new std::mutex;
    return *m;
}

// Called with fliteMutex held, and only with the library loaded.
cst_voice *voiceNamed(const FliteLibrary &flite, const QString &name)
{
    // Never destroyed: the worker may be speaking while the program exits.
    static QHash<QString, cst_voice *> *voices = nullptr;
    // On the first call, flite is initialised and each voice is registered once. A register
    // function the loaded library lacks is null, and its voice is left out of the table.
    if (!voices) {
        flite.flite_init();
        voices = new QHash<QString, cst_voice *>;
        auto add = [](const QString &voice, cst_voice *(*registerVoice)(const char *)) {
            if (registerVoice)
                voices->insert(voice, registerVoice(nullptr));
        };
        add(QStringLiteral("awb"), flite.register_awb);
        add(QStringLiteral("rms"), flite.register_rms);
        add(QStringLiteral("slt"), flite.register_slt);
        add(QStringLiteral("kal"), flite.register_kal);
    }
    // Lookup order is the name lowercased, then awb, then the first non-null voice. For example,
    // "SLT" finds slt, and an unknown "foo" falls back to awb when awb is registered.
    if (cst_voice *v = voices->value(name.toLower()))
        return v;
    if (cst_voice *v = voices->value(QStringLiteral("awb")))
        return v;
    // A voice whose library is missing speaks with any voice there is.
    for (cst_voice *v : std::as_const(*voices))
        if (v)
            return v;
    // Null only when no voice could be registered; synthesizeNow then returns a result that is not
    // ok.
    return nullptr;
}

constexpr double LeadIn = 0.04;  // seconds of silence kept before the first word
constexpr double TailOut = 0.14; // and after the last

} // namespace

struct Synthesizer::Shared
{
    struct Job
    {
        quint64 id;
        QString text;
        SynthVoice voice;
        // A warm-up job always runs synthesizeNow, whatever backend is set, and posts no result.
        bool warmUp = false;
    };
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Job> jobs;
    QHash<quint64, QPair<QPointer<QObject>, Callback>> callbacks; // GUI side only
    quint64 nextId = 1;
    QSet<QString> warmed; // GUI side only
    Backend backend;      // guarded by mutex
};

Synthesizer &Synthesizer::instance()
{
    // Never destroyed: the worker may still be inside flite when the program exits.
    static Synthesizer *s = new Synthesizer;
    return *s;
}

Synthesizer::Synthesizer()
    : m_shared(new Shared)
{
    Shared *shared = m_shared;
    // The worker copies the front job and the current backend while holding the mutex, then makes
    // sound unlocked. submit, hurry and cancel therefore never wait on synthesis, and a backend
    // set during a job applies from the next job.
    std::thread([this, shared] {
        for (;;) {
            Shared::Job job;
            Backend backend;
            {
                std::unique_lock lock(shared->mutex);
                shared->wake.wait(lock, [shared] { return !shared->jobs.empty(); });
                job = shared->jobs.front();
                shared->jobs.pop_front();
                backend = shared->backend;
            }
            if (job.warmUp) {
                synthesizeNow(job.text, job.voice);
                continue;
            }
            SynthResult result =
                backend ? backend(job.text, job.voice) : synthesizeNow(job.text, job.voice);
            const quint64 id = job.id;
            // Queued to this object, so the callback runs on the thread the synthesiser lives on.
            // take() removes the entry; a cancelled id gives an empty pair, and a destroyed
            // context reads null, so in both cases the result is dropped.
            QMetaObject::invokeMethod(
                this,
                [this, id, result] {
                    auto entry = m_shared->callbacks.take(id);
                    if (entry.first && entry.second)
                        entry.second(result);
                },
                Qt::QueuedConnection);
        }
    }).detach();
}

quint64 Synthesizer::submit(const QString &text, const SynthVoice &voice, QObject *context,
                            Callback done)
{
    std::lock_guard lock(m_shared->mutex);
    // Ids start at 1 and only grow, so 0 never names a submitted job; warm-up jobs carry 0. The
    // callback is stored before the job is queued, so the result finds it unless the job is
    // cancelled.
    const quint64 id = m_shared->nextId++;
    m_shared->callbacks.insert(id, {QPointer<QObject>(context), std::move(done)});
    m_shared->jobs.push_back({id, text, voice});
    m_shared->wake.notify_one();
    return id;
}

void Synthesizer::hurry(const QList<quint64> &ids)
{
    std::lock_guard lock(m_shared->mutex);
    // This is a stable split: listed jobs move to the front in their queued order and the rest
    // follow in theirs. A queue of 3, 4, 5 with ids {5, 3} becomes 3, 5, 4. The job the worker
    // already took is not in the queue.
    std::deque<Shared::Job> front, rest;
    for (auto &job : m_shared->jobs)
        (ids.contains(job.id) ? front : rest).push_back(job);
    m_shared->jobs = std::move(front);
    for (auto &job : rest)
        m_shared->jobs.push_back(job);
}

void Synthesizer::warmUp(const SynthVoice &voice)
{
    // Keyed by the lowercased name, so "AWB" and "awb" warm up once. The name is marked before the
    // job runs, so a warm-up that fails is not tried again.
    const QString key = voice.name.toLower();
    std::lock_guard lock(m_shared->mutex);
    if (m_shared->warmed.contains(key))
        return;
    m_shared->warmed.insert(key);
    Shared::Job job{0, QStringLiteral("Hello."), voice, true};
    m_shared->jobs.push_back(job);
    m_shared->wake.notify_one();
}

void Synthesizer::setBackend(Backend backend)
{
    // Goes through instance(), so setting a backend also starts the worker thread if it is not
    // running yet.
    Shared *shared = instance().m_shared;
    std::lock_guard lock(shared->mutex);
    shared->backend = std::move(backend);
}

void Synthesizer::loadInBackground()
{
    // The sound module too, and its connection to the sound server, so that the first word
    // or click waits for neither the loader nor the server.
    std::thread([] {
        FliteLibrary::get();
        if (const SoundModule *module = SoundModule::get())
            module->outputName(0, nullptr); // asks for the connection, waits for nothing
    }).detach();
}

void Synthesizer::cancel(quint64 id)
{
    std::lock_guard lock(m_shared->mutex);
    // The callback goes first, so a job the worker is already making still finishes but its result
    // is dropped. Ids are unique, so at most one queued job matches.
    m_shared->callbacks.remove(id);
    for (auto it = m_shared->jobs.begin(); it != m_shared->jobs.end(); ++it)
        if (it->id == id) {
            m_shared->jobs.erase(it);
            break;
        }
}

QStringList Synthesizer::voiceNames()
{
    return {QStringLiteral("awb"), QStringLiteral("rms"), QStringLiteral("slt"),
            QStringLiteral("kal")};
}

SynthResult Synthesizer::synthesizeNow(const QString &text, const SynthVoice &voice)
{
    SynthResult result;
    // Text with no Latin-1 letter or digit after speakable(), such as "..." or an empty string,
    // returns a result that is not ok with no samples, and flite is never called.
    const QByteArray latin = SpeechPlan::speakable(text).toLatin1();
    bool anything = false;
    for (char c : latin)
        if (QChar::fromLatin1(c).isLetterOrNumber())
            anything = true;
    if (!anything)
        return result;

    const FliteLibrary *library = FliteLibrary::get();
    if (!library)
        return result;
    const FliteLibrary &f = *library;
    // Voices are shared objects whose features each call overwrites, so the lookup, the feature
    // settings and the synthesis all happen under the one lock.
    std::lock_guard lock(fliteMutex());
    cst_voice *v = voiceNamed(f, voice.name);
    if (!v)
        return result;
    // Pitch is held to 0.5..2.0 and stretch to 0.4..3.0, so a pitch of 1.3 passes as is while 5.0
    // becomes 2.0.
    f.feat_set_float(v->features, "f0_shift", float(qBound(0.5, voice.pitch, 2.0)));
    f.feat_set_float(v->features, "duration_stretch", float(qBound(0.4, voice.stretch, 3.0)));
    cst_utterance *u = f.flite_synth_text(latin.constData(), v);
    if (!u)
        return result;
    cst_wave *w = f.utt_wave(u);
    if (!w || w->num_samples <= 0 || w->num_channels < 1) {
        f.delete_utterance(u);
        return result;
    }
    result.sampleRate = w->sample_rate;
    const int channels = w->num_channels;
    const int frames = w->num_samples;

    // Tokens, each from the start of its first word to the end of its last.
    for (cst_item *t = f.relation_head(f.utt_relation(u, "Token")); t; t = f.item_next(t)) {
        SpokenToken token;
        token.text = QString::fromLatin1(f.item_feat_string(t, "name"));
        bool any = false;
        for (cst_item *word = f.item_daughter(t); word; word = f.item_next(word)) {
            cst_item *first = f.path_to_item(word, "R:SylStructure.daughter1.daughter1.R:Segment");
            cst_item *last = f.path_to_item(word, "R:SylStructure.daughtern.daughtern.R:Segment");
            if (!first || !last)
                continue;
            const double start =
                f.item_prev(first) ? f.item_feat_float(f.item_prev(first), "end") : 0.0;
            const double end = f.item_feat_float(last, "end");
            if (!any) {
                token.start = start;
                any = true;
            }
            token.end = end;
        }
        if (any)
            result.tokens.append(token);
    }

    // Example at 16000 Hz with a 2.0 s wave, the first token starting at 0.30 s and the last
    // ending at 1.50 s: trimStart is 0.26, keepUntil is min(2.0, 1.64) = 1.64, and frames
    // 4160..26240 are kept. With no tokens, the whole wave is kept.
    double trimStart = 0.0;
    double keepUntil = double(frames) / result.sampleRate;
    if (!result.tokens.isEmpty()) {
        trimStart = qMax(0.0, result.tokens.first().start - LeadIn);
        keepUntil = qMin(keepUntil, result.tokens.last().end + TailOut);
    }
    const int from = int(trimStart * result.sampleRate);
    // to is held between from and the wave's length, so the sample count is never negative and no
    // read goes past the wave.
    const int to = qBound(from, int(keepUntil * result.sampleRate), frames);
    result.samples.resize(to - from);
    // Only the first channel of each frame is copied, which makes the output mono.
    for (int i = from; i < to; ++i)
        result.samples[i - from] = w->samples[i * channels];
    // Token times are shifted onto the trimmed sound; a start before the cut becomes 0, and an end
    // never falls before its start.
    for (SpokenToken &t : result.tokens) {
        t.start = qMax(0.0, t.start - trimStart);
        t.end = qMax(t.start, t.end - trimStart);
    }
    // w is taken from this utterance, so all reads from it happen before the utterance is deleted.
    f.delete_utterance(u);
    result.ok = true;
    return result;
}
