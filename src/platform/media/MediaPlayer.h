#pragma once

// The media player: a video surface that a screen places like any other control, and the
// clip it plays (the fireworks, a lesson's video or sound).
//
//   MediaPlayer *player = MediaPlayer::create(this);   // owned by the screen, hidden
//   player->setGeometry(...);                          // place it (pixels of its parent)
//   player->setFileName(programFolder + "/fireworks.mpg"); // opens and waits: may throw
//   player->raise(); player->show(); player->Play();
//   connect(player, &MediaPlayer::finished, ...);      // the clip reached its end
//
// Show, hide, place and stacking are the widget's own (show(), hide(), setGeometry(),
// raise()). The surface is a plain painted widget: the characters' layer, and any widget
// raised above it, draw over the picture. The picture keeps its proportions; what it does
// not cover is black.
//
// Errors the caller sees, as run-time errors:
//   - 53 "File not found": the file does not exist (names match without regard to case,
//     "\" is a separator).
//   - kCannotPlay (&H80004005): the file exists but cannot be opened or played (not a
//     media file, a folder, a format with no decoder, or no answer within kLoadTimeoutMs).
// Nothing else throws. Setting a file never starts playback; only Play() does.
//
// Works with no audio device: the picture plays and the sound goes nowhere. When the
// program ends, every player stops (StopAll() is one of EndProgram's shutdown steps).
//
// Tests install the fake player (FakeMedia.h), which reads no clip but keeps the same
// rules for missing files.

#include <QSize>
#include <QString>
#include <QWidget>
#include <functional>

class MediaPlayer : public QWidget
{
    Q_OBJECT
public:
    // The play state's values as the game reads them (2 is playing).
    enum PlayStateValue { mpStopped = 0, mpPaused = 1, mpPlaying = 2 };

    static constexpr int kCannotPlay = static_cast<int>(0x80004005u);
    static constexpr int kLoadTimeoutMs = 10000;
    static constexpr int kMinVolume = -10000; // hundredths of a decibel: silence
    static constexpr int kMaxVolume = 0;      // full volume

    // A new, hidden player made by the installed factory (the real one unless a test
    // installed another), owned by parent.
    static MediaPlayer *create(QWidget *parent);
    using Factory = std::function<MediaPlayer *(QWidget *parent)>;
    static void setFactory(Factory factory); // empty restores the real player

    // Stops every player that is playing or paused. Run when the program ends.
    static void StopAll();

    ~MediaPlayer() override;

    // Stops what is playing, then opens the file and waits (window events running) until
    // it is loaded or has failed. An empty name closes the clip. Throws as said above; after
    // an error no clip is loaded (Play does nothing) and FileName() still gives the name.
    void setFileName(const QString &path);
    QString FileName() const { return m_fileName; }
    // True once a clip is loaded and ready to play.
    bool isLoaded() const { return m_loaded; }

    // Plays the loaded clip from where it stands (from the start once it has ended).
    void Play();
    // Stops and rewinds. Emits no finished().
    void Stop();
    void Pause();
    int PlayState() const;

    // Volume in hundredths of a decibel, kMinVolume to kMaxVolume (clamped): the gain is
    // 10^(volume / 2000), so -600 is about half as loud and -1500 about a sixth.
    void setVolume(int hundredthsOfDecibel);
    int Volume() const { return m_volume; }
    static double gainFor(int hundredthsOfDecibel);

    // Why the file named in a kCannotPlay error cannot be played, in words ("" for another
    // error).
    static QString cannotPlayReason(const QString &description);

    // The clip's own picture size in pixels; 0 x 0 for sound only or nothing loaded.
    int ImageSourceWidth() const { return m_sourceSize.width(); }
    int ImageSourceHeight() const { return m_sourceSize.height(); }
    QSize sourceSize() const { return m_sourceSize; }

Q_SIGNALS:
    // The clip stopped by itself: it reached its end, or the backend failed while playing.
    // PlayState() is mpStopped by then.
    void finished();
    void playStateChanged(int state);

protected:
    explicit MediaPlayer(QWidget *parent);

    // What a backend does. load() returns an empty text on success, else why the file
    // cannot be played; it may wait. The path exists and is a file.
    struct LoadResult
    {
        bool ok = false;
        QSize sourceSize;
        QString reason;
    };
    virtual LoadResult load(const QString &path) = 0;
    virtual void unload() = 0;
    virtual void startPlayback() = 0;
    virtual void pausePlayback() = 0;
    virtual void stopPlayback() = 0;
    virtual void applyGain(double gain) = 0;

    // Backends report here.
    void setState(int state);
    void reachedEnd();

private:
    QString m_fileName;
    bool m_loaded = false;
    int m_state = mpStopped;
    int m_volume = kMaxVolume;
    QSize m_sourceSize{0, 0};
};
