#pragma once

// The media player the tests use: it decodes nothing and draws a black surface, records
// every call in order, and ends a playing clip automatically or when the test says.
// Missing files raise 53 exactly as with the real player (the file must exist on disk; its
// contents do not matter); files named unplayable raise kCannotPlay.
//
//   FakeMediaEngine &media = FakeMediaEngine::install();
//   media.setPictureSize("fireworks.mpg", {640, 480});
//   ... the screen plays the clip ...
//   QCOMPARE(media.callLines(), QStringList{...});

#include "MediaPlayer.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QStringList>

class FakeMediaPlayer;

class FakeMediaEngine
{
public:
    // Installs the fake as the player every MediaPlayer::create() makes, clears its log and
    // settings. uninstall() restores the real player.
    static FakeMediaEngine &install();
    static void uninstall();
    static FakeMediaEngine &instance();

    // AutoFinish: a clip that starts playing ends at the next pass of the event loop.
    // Manual: it plays until finishAll() or finish(player).
    enum class Mode { AutoFinish, Manual };
    void setMode(Mode mode) { m_mode = mode; }
    Mode mode() const { return m_mode; }

    // Files (bare names, any case) that exist but cannot be played.
    void setUnplayable(const QStringList &names) { m_unplayable = names; }
    // The picture size a file reports; files not named report 320 x 240.
    void setPictureSize(const QString &name, QSize size);

    // Every call as "Action" or "Action:argument" lines, in order, across all players:
    // "FileName:<bare name>", "Play", "Pause", "Stop", "Show", "Hide", "Volume:<v>".
    QStringList callLines() const { return m_calls; }
    void clearCalls() { m_calls.clear(); }

    // Every fake player alive, oldest first.
    QList<FakeMediaPlayer *> players() const;
    // Ends every playing clip (finished() is emitted), as if it reached its end.
    void finishAll();

    // For the fake player.
    void record(const QString &line) { m_calls.append(line); }
    bool isUnplayable(const QString &path) const;
    QSize pictureSizeFor(const QString &path) const;
    void addPlayer(FakeMediaPlayer *player);

private:
    Mode m_mode = Mode::AutoFinish;
    QStringList m_unplayable;
    QHash<QString, QSize> m_sizes;
    QStringList m_calls;
    QList<QPointer<FakeMediaPlayer>> m_players;
};

class FakeMediaPlayer : public MediaPlayer
{
    Q_OBJECT
public:
    explicit FakeMediaPlayer(QWidget *parent);

    void setVisible(bool visible) override;
    // Ends the clip as if it reached its end.
    void finish();

protected:
    LoadResult load(const QString &path) override;
    void unload() override {}
    void startPlayback() override;
    void pausePlayback() override;
    void stopPlayback() override;
    void applyGain(double gain) override;
    void paintEvent(QPaintEvent *event) override;

private:
    int m_playSerial = 0;
    int m_loggedVolume = kMaxVolume;
};
