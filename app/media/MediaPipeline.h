#pragma once

// One clip in the clip program: Qt Multimedia (its GStreamer backend) opens and decodes it.
// A file is opened once to see what it is (open()), then closed; each play from the start
// gets a pipeline of its own, closed again at the clip's end or at stop(), so the program
// holds no decoder while nothing plays.

#include <QElapsedTimer>
#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>
#include <QVideoFrame>
#include <future>

class QAudioOutput;
class QMediaPlayer;
class QTimer;
class QVideoSink;
class ServerWatch;

class MediaPipeline : public QObject
{
    Q_OBJECT
public:
    // How clips are decoded, set once before anything of Qt Multimedia is used (GStreamer
    // reads it when it starts): Qt's GStreamer backend, which needs no audio device, and
    // MPEG-1 and MPEG-2 video and MPEG audio (the fireworks, many lesson clips) decoded by the
    // small libmpeg2 and mpg123 decoders rather than the ffmpeg ones GStreamer may pick.
    // A user's own settings are kept: their ranks come after ours, so they win.
    static void configureBackend();

    struct Opened
    {
        bool ok = false;
        QSize size;          // 0 x 0: sound only
        QString reason;      // why not, in words
        qint64 lengthMs = 0; // 0: not known
    };
    // Opens the file, waits (events running) until the decoders have said what it is, and
    // closes it again.
    Opened open(const QString &path);

    // Plays the file from its start on a new pipeline, once it is ready to play.
    void play(const QString &path, double gain);
    void pause();
    void resume();
    // Stops and closes the pipeline. Emits nothing.
    void stop();
    // The program ends: a wait of open() on the stack returns at once, and open() answers
    // that the file was not opened. The pipeline itself is stopped by stop(), once no wait
    // on it is on the stack.
    void abandon() { m_abandoned = true; }
    void setGain(double gain);
    // The size the game shows the pictures at: the pictures of the clips played from now on
    // are scaled to fit it (VideoFormats::limitSize()). An empty size: the clip's own size.
    void setBox(QSize box);

    MediaPipeline();
    ~MediaPipeline() override;

    // The clip's latest picture, as decoded (not valid when there is none).
    QVideoFrame frame() const;
    // A picture in 32-bit RGB; may be called on any thread.
    static QImage toPicture(const QVideoFrame &frame);

Q_SIGNALS:
    void newFrame(); // a new picture came
    // Where the playing clip stands, about once a second while it plays.
    void progress(qint64 positionMs);
    // The clip ended by itself; a reason when it failed.
    void ended(const QString &reason);

private:
    Opened look(const QString &path, const QString &playable, bool withSound);
    void nameRawPictures(const QString &path);
    void ensureBackend(bool withSound);
    void teardown();
    bool openForLoad(const QString &path, int timeoutMs, bool withSound);
    void openForPlay();
    void startWhenReady();
    bool readyToPlay() const;
    void startClock();
    void endedByItself();
    bool goOn();
    void reopenAt(qint64 positionMs);
    void watchProgress();
    bool soundBack();
    void watchSoundClock();
    void goOnWithoutServer(qint64 positionMs);
    void onFrame(const QVideoFrame &frame);
    bool serverAnswered(bool *answers);
    void soundGoes();
    bool cutIfServerSilent(const QElapsedTimer &waited);

    QMediaPlayer *m_player = nullptr;
    QAudioOutput *m_audio = nullptr;
    QVideoSink *m_sink = nullptr;
    bool m_atEnd = false;
    bool m_prerolling = false;
    bool m_running = false;         // between play() and the end or stop()
    bool m_starting = false;        // paused until it is ready to play
    bool m_heldBeforeStart = false; // paused by the game while it got ready
    int m_playSerial = 0;           // an end reported for an earlier play() is dropped
    struct FrameHolder;
    FrameHolder *m_frame = nullptr;
    QString m_lastError;
    bool m_rawUnreadable = false; // its raw pictures are stored in rows GStreamer cannot read
    QString m_path;
    double m_gain = 1.0;
    QSize m_box;
    // A pipeline that stalls before its first sound or picture (the decoder's output left
    // unconnected, seen on a busy computer) is opened once more, then given up.
    QTimer *m_watch = nullptr;
    QTimer *m_backWatch = nullptr; // whether the server is back, while the clip has no sound
    qint64 m_watchPosition = -1;
    int m_stillTicks = 0;
    bool m_framesSince = false;
    bool m_reopened = false;
    // A pipeline that fails while the clip plays is replaced by one that goes on from where
    // the clip stood (goOn()); with the sound server away it has no sound output.
    bool m_goingOn = false;     // a new pipeline is on its way
    int m_goOns = 0;            // since the clip last moved on
    qint64 m_furthest = 0;      // the furthest position of this play
    qint64 m_resumeAt = 0;      // where the next pipeline starts (0: the start)
    bool m_resumed = false;     // this pipeline went on from a position and has not moved yet
    bool m_soundAway = false;   // playing without a sound output: the server is away or silent
    std::future<bool> m_asking; // whether the sound server answers, while it is asked
    int m_soundGone = 0;        // how many times the sound went away
    int m_askedFor = 0;         // m_soundGone when m_asking was asked
    ServerWatch *m_serverWatch = nullptr;
    bool m_serverCut = false; // the pipeline failed for the server (cut, gone or restarted)
    bool m_toServer = false;  // the pipeline's sound output plays to the server
    // While the clip plays with sound, where its sound clock stood at the last look and since
    // when; a clip that went on by the clock from m_resumeAt counts from m_byTheClock.
    qint64 m_clockPosition = -1;
    QElapsedTimer m_clockStill;
    QElapsedTimer m_byTheClock;
    // The program is ending while a wait of open() is on the stack: the wait returns, and
    // nothing is ended or deleted until it has.
    bool m_abandoned = false;
};
