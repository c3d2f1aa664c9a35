#pragma once

// The player screens get outside the tests: Qt Multimedia (its GStreamer backend, which the
// program selects at start-up) decodes the clip; its frames are painted on this widget, so
// that the characters' layer stays in front of the picture.

#include "MediaPlayer.h"

#include <QPointer>

class QAudioOutput;
class QTimer;
class QMediaPlayer;
class QVideoSink;
class QVideoFrame;

class RealMediaPlayer : public MediaPlayer
{
    Q_OBJECT
public:
    explicit RealMediaPlayer(QWidget *parent);
    ~RealMediaPlayer() override;

    // How clips are decoded, set once before anything of Qt Multimedia is used (GStreamer
    // reads it when it starts): Qt's GStreamer backend, which needs no audio device, and
    // MPEG-1 and MPEG-2 video and MPEG audio (the fireworks, many lesson clips) decoded by the
    // small libmpeg2 and mpg123 decoders rather than the ffmpeg ones GStreamer may pick. The ffmpeg libraries hold
    // some 50 MB once loaded, and a library once loaded stays for the rest of the run; clips
    // of other kinds still use them. A user's own settings are kept: their ranks come after
    // ours, so they win.
    static void configureBackend();

protected:
    LoadResult load(const QString &path) override;
    void unload() override;
    void startPlayback() override;
    void pausePlayback() override;
    void stopPlayback() override;
    void applyGain(double gain) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void ensureBackend();
    void teardown();
    void releasePipeline();
    void onFrame(const QVideoFrame &frame);
    void endedByItself();
    bool openForLoad(const QString &path, int timeoutMs, bool *timedOut);
    void openForPlay();
    void watchProgress();

    QMediaPlayer *m_player = nullptr;
    QAudioOutput *m_audio = nullptr;
    QVideoSink *m_sink = nullptr;
    struct FrameHolder;
    FrameHolder *m_frame = nullptr;
    bool m_atEnd = false;
    bool m_prerolling = false;
    bool m_running = false; // between Play() and the end or Stop()
    int m_playSerial = 0;   // an end reported for an earlier Play() is dropped
    QString m_lastError;
    QString m_path; // the loaded clip, opened again for each play from the start
    double m_gain = 1.0;
    // A pipeline that stalls before its first sound or picture (the decoder's output left
    // unconnected, seen on a busy computer) is opened once more, then given up.
    QTimer *m_watch = nullptr;
    qint64 m_watchPosition = -1;
    int m_stillTicks = 0;
    bool m_framesSince = false;
    bool m_reopened = false;
};
