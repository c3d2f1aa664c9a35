#pragma once

// "Lessons": Merlin presents a lesson row by row. Speech rows are spoken sentence by
// sentence, actions played, facts shown in the fact label and kept for the fact summary,
// references gathered in the strip at the bottom, and a closing quiz hands the players over
// to the game. The whole lesson plays from the first activation, cut by waits in which Close
// is handled.
//
// Media rows show a clip in the right half of the screen (sound only plays unseen), a
// picture in its brown frame in the top right corner, a document in the large pane, a
// background behind everything, and a web page in a browser window of its own; a pause holds
// the lesson, Merlin hidden, while that window is open, until Continue closes it. When the
// player goes, all of it goes with it: the clip stops and every page window closes.

#include "platform/agent/Agent.h"
#include "platform/ui/Form.h"

#include <QPointer>
#include <QStringList>
#include <memory>
#include <vector>

class BrowserWindow;
class MediaPlayer;
class QFrame;
class QLabel;
class QPushButton;
class QTextEdit;

class LessonPlayer : public SingleForm<LessonPlayer>
{
    Q_OBJECT
public:
    LessonPlayer();
    ~LessonPlayer() override;

    // Set by the caller before Show: play only the list positions startLine to endLine
    // (1-based), then close. Playing overwrites them with the row indices it used.
    bool boolPreview = false;
    qint16 startLine = 0;
    qint16 endLine = 0;

    QLabel *Bground;
    QLabel *img;
    QFrame *frame;
    MediaPlayer *MediaPlayer1;
    QTextEdit *txtBigFact;
    QLabel *txtFact;
    QTextEdit *txtRef;
    QPushButton *cmdClose;
    QPushButton *cmdContinue;

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int &cancel) override;

    Agent *Agent1();

    // The fact label's caption as the rows set it (line ends CR LF).
    QString factCaption() const { return m_factCaption; }
    // The reference strip's and the document pane's texts (line ends CR LF).
    QString referenceText() const { return m_refText; }
    QString bigFactText() const { return m_bigFactText; }
    // The facts met so far, in order (the first element is always the empty one).
    QStringList facts() const { return strFacts; }
    // The elements of the lesson as read (split at every "~").
    QStringList lessonRows() const { return strLessonRows; }
    // True while a pause holds the lesson (Merlin hidden, Continue shown).
    bool isPaused() const { return m_paused; }
    // True once the rows have all been played or play has stopped.
    bool playEnded() const { return m_playEnded; }

    // A speech row's sentences: split at every ".", the dots dropped and blanks kept; the
    // last fragment goes when it holds only blanks.
    static QStringList sentencesOf(const QString &payload);
    // The quiz row's game kind, list folder and the fact rule, as the player uses them.
    static QString factRule() { return QStringLiteral("___________________"); }
    static QSize designedSize() { return QSize(11280, 9045); }

    // The clip box computed when play started (twips).
    QSize clipBox() const { return m_clipBox; }
    // The form's size in twips as the rows see it now.
    QSizeF formTwips() const;

    static constexpr int kSpeechVolume = -1500;
    static constexpr int kAfterSpeechVolume = -600;

private:
    enum class Outcome { Next, Stop };

    void readLesson();
    void play();
    Outcome playRow(const QString &row);
    Outcome speechRow(const QString &payload);
    Outcome actionRow(const QString &payload);
    Outcome factRow(const QString &payload, bool spoken);
    void clearFactRow();
    void referenceRow(const QString &payload);
    Outcome summaryRow();
    Outcome quizRow(const QString &row);
    void placeClipBox();
    void clipRow(const QString &payload);
    void pictureRow(const QString &payload);
    void backgroundRow(const QString &payload);
    void clearPictureRow();
    void documentRow(const QString &payload);
    void webRow(const QString &payload);
    // Closes what the lesson opened outside the screen (its page windows, its clip).
    void closeWhatTheLessonOpened();
    Outcome pauseRow();
    void cmdContinue_Click();
    // The file a media row names in the lesson folder; a payload that is not a bare file
    // name names no file there (53).
    QString mediaPath(const QString &payload) const;
    // Places a control at a rectangle in twips of the form as it is now.
    void placeNow(QWidget *control, const QRectF &twips);

    // The waits. Each returns false when play must stop (Close, the screen gone, the
    // program ending).
    bool going() const;
    bool requestWait(const RequestPtr &request, int *status);
    bool clipWait();
    bool waitPastWholeSecond(double extra);
    // A request that failed with no retry left: the speech failure box, then the player goes.
    Outcome speechFailed();
    // Speaks text; a failure is retried once after any playing clip has ended.
    Outcome speakWithRetry(const QString &text);
    Outcome waitOrFail(const RequestPtr &request);

    void rebind();
    Character &merlin();
    void setFactCaption(const QString &text);
    void setRefText(const QString &text);
    // The fact pane shows the parts joined, all in white.
    void setBigFactText(const QStringList &parts);
    void cmdClose_Click();
    // A failure of a row: false when play must stop.
    // row: the lesson row that failed (empty when none), named in the missing-media box.
    bool rowFailed(int number, const QString &description, const QString &row = {});
    static QString missingFileLine(const QString &row);
    static QString linkLine(int number, const QString &description);
    static QString missingProgramLine(int number, const QString &description, const QString &row);
    static QString cannotPlayLine(int number, const QString &description);

    QStringList strLessonRows;
    QString strLessonFolder;
    QStringList strFacts;
    RequestPtr objLessonRequest;
    std::shared_ptr<BrowserWindow> objBrowser;
    // Every page window the lesson opened: they close with the player.
    std::vector<std::shared_ptr<BrowserWindow>> m_pages;
    bool boolContinue = false;
    bool boolClosing = false;
    QString m_damage;
    QSize m_clipBox;

    QString m_factCaption;
    QString m_refText;
    QString m_bigFactText;
    bool m_started = false;
    bool m_playEnded = false;
    bool m_paused = false;
    Agent *m_agent = nullptr;
};
