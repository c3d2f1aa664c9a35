#pragma once

// The player screens get outside the tests. The clip is decoded by the clip program
// (quorbel-media, beside the game; the lines they exchange are in MediaProtocol.h), which the
// player starts when it opens or plays a clip and lets go a moment after the clip has ended:
// GStreamer and its decoders never load into the game, and what they held goes back to the
// system with that program. Its sound goes straight to the sound server; its pictures come
// back here and are painted on this widget, so that the characters' layer stays in front of
// the picture.
//
// When the clip program cannot be started, or ends while it is wanted, the file cannot be
// played (kCannotPlay, with the reason), or the playing clip ends. A playing clip also ends
// when the clip program goes silent (no picture and no moving position for kSilentMs, or
// kStartMs before the first), or has been playing well past the clip's length (kOverrunMs
// more, or a quarter of the length) while its position crawls: nobody waits on a clip for
// ever.

#include "MediaPlayer.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QImage>
#include <QPointer>

class QProcess;
class QTimer;

class RealMediaPlayer : public MediaPlayer
{
    Q_OBJECT
public:
    explicit RealMediaPlayer(QWidget *parent);
    ~RealMediaPlayer() override;

    // The clip program's process id while it runs (0 when it does not), for the tests.
    qint64 programProcessId() const;
    // How long the clip program is kept after a clip was opened or ended, in case it is
    // played (again) at once.
    static constexpr int kKeepMs = 3000;
    // How long a playing clip may show no progress, and run on past its length, before it is
    // taken as ended.
    static constexpr int kSilentMs = 15000;
    static constexpr int kStartMs = 60000; // before its first picture or position
    static constexpr int kOverrunMs = 15000;

protected:
    LoadResult load(const QString &path) override;
    void unload() override;
    void startPlayback() override;
    void pausePlayback() override;
    void stopPlayback() override;
    void applyGain(double gain) override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool startProgram(QString *why);
    void send(const QByteArrayList &words);
    void sendBox();
    void readOutput();
    void handle(const QByteArray &line);
    void programGone(QProcess *process);
    void letProgramGo();
    void keepProgramAWhile();
    void endedByItself(const QString &reason);
    void watchPlaying();
    void progressed();

    QPointer<QProcess> m_process;
    QTimer *m_keep = nullptr;
    QByteArray m_buffer;
    qint64 m_frameBytes = -1; // a picture's bytes still to come (-1: a line is next)
    int m_frameWidth = 0;
    int m_frameHeight = 0;
    int m_frameBytesPerLine = 0;
    QImage m_picture; // the clip's picture on show; kept after its end until a new clip
    int m_serial = 0; // of the latest request; answers to older ones are passed over
    // The answer to an open.
    bool m_answered = false;
    LoadResult m_answer;
    bool m_running = false; // between Play() and the end or Stop()
    QString m_path;         // the loaded clip, played from the start by each Play()
    double m_gain = 1.0;
    // The playing clip's progress, looked at once a second.
    QTimer *m_watch = nullptr;
    QElapsedTimer m_clock;
    qint64 m_lengthMs = 0;    // of the loaded clip (0: not known)
    qint64 m_playedMs = 0;    // time spent playing since Play(), pauses left out
    qint64 m_silentMs = 0;    // time spent playing since the last progress
    bool m_started = false;   // a picture or a position has come since Play()
    qint64 m_positionMs = -1; // as the clip program last said
    qint64 m_lastTick = 0;
};
