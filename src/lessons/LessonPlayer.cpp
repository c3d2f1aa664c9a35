// The lesson player: its controls, the play of a lesson row by row under its error boxes, and
// the rows that speak and show text (speech, actions, facts, references, the fact summary and
// the closing quiz). The media rows (clip, picture, background, document, web page and pause)
// are in LessonPlayerMedia.cpp.

#include "LessonPlayer.h"
#include "LessonPlayerText.h"

#include "core/CharacterPlace.h"
#include "core/Common.h"
#include "core/TextUtil.h"
#include "lessons/LessonFile.h"
#include "menu/MainMenu.h"
#include "platform/browser/BrowserWindow.h"
#include "platform/files/PathResolver.h"
#include "platform/media/MediaPlayer.h"
#include "platform/richtext/DocumentFile.h"
#include "platform/richtext/PaneDocuments.h"
#include "platform/ui/Clock.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EndProgram.h"
#include "platform/ui/Waits.h"
#include "play/PlayerCountScreen.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <cmath>

namespace {

using LessonPlayerText::kCrLf;

// Windows colour numbers are &H00bbggrr.
QColor winColor(quint32 bgr)
{
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

QString shown(const QString &text)
{
    QString s = text;
    s.replace(kCrLf, QStringLiteral("\n"));
    return s;
}

// Animations that go on until they are stopped.
bool endsOnlyWhenStopped(const QString &name)
{
    static const QStringList names = {QStringLiteral("Hearing_1"), QStringLiteral("Hearing_2"),
                                      QStringLiteral("Hearing_3"), QStringLiteral("Hearing_4"),
                                      QStringLiteral("Idle3_2")};
    return names.contains(name);
}

// Text longer than this is set in the fact pane away from the window's thread: Qt takes some
// 25 ms to set and colour this much in a pane, seconds for the text of a long table.
constexpr qsizetype kLongPaneText = 20000;

void paintText(QTextEdit *box, const QColor &color)
{
    QTextCursor cursor(box->document());
    cursor.select(QTextCursor::Document);
    QTextCharFormat format;
    format.setForeground(color);
    cursor.mergeCharFormat(format);
}

} // namespace

LessonPlayer::LessonPlayer()
    : SingleForm(designedSize(), Placement::FullScreen)
{
    setCaption(QStringLiteral("Lessons"));
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, winColor(0x00800000));
    setPalette(p);

    Bground = new QLabel(this);
    Bground->setScaledContents(true);
    place(Bground, 120, 120, 11055, 8895);

    frame = new QFrame(this);
    frame->setAutoFillBackground(true);
    QPalette fp = frame->palette();
    fp.setColor(QPalette::Window, winColor(0x00004080));
    frame->setPalette(fp);
    place(frame, 360, 4080, 6975, 2415);
    frame->hide();

    img = new QLabel(this);
    place(img, 4200, 120, 8505, 1695);
    img->hide();

    txtFact = new QLabel(this);
    txtFact->setTextFormat(Qt::PlainText);
    txtFact->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    txtFact->setWordWrap(true);
    txtFact->setFrameShape(QFrame::Box);
    txtFact->setAutoFillBackground(true);
    QFont factFont(QStringLiteral("Comic Sans MS"));
    factFont.setPointSizeF(12);
    txtFact->setFont(factFont);
    QPalette lp = txtFact->palette();
    lp.setColor(QPalette::WindowText, winColor(0x0000FFFF));
    lp.setColor(QPalette::Window, winColor(0x00400000));
    txtFact->setPalette(lp);
    place(txtFact, 330, 3720, 3195, 405);
    txtFact->hide();

    MediaPlayer1 = MediaPlayer::create(this);
    place(MediaPlayer1, 4200, 240, 3585, 3015);

    txtBigFact = new QTextEdit(this);
    txtBigFact->setReadOnly(true);
    txtBigFact->setAcceptRichText(false);
    QFont bigFont(QStringLiteral("Arial"));
    bigFont.setPointSizeF(15.75);
    bigFont.setBold(true);
    txtBigFact->setFont(bigFont);
    place(txtBigFact, 3960, 120, 7215, 8775);
    txtBigFact->hide();

    txtRef = new QTextEdit(this);
    txtRef->setReadOnly(true);
    txtRef->setAcceptRichText(false);
    place(txtRef, 2280, 8640, 8895, 255);
    txtRef->hide();

    cmdClose = new QPushButton(QStringLiteral("Close"), this);
    place(cmdClose, 120, 8520, 975, 375);
    cmdContinue = new QPushButton(QStringLiteral("Continue"), this);
    place(cmdContinue, 1200, 8520, 975, 375);
    cmdContinue->hide();

    // Front to back: the boxes and buttons, the fact label, the picture, its frame and the
    // background.
    Bground->lower();
    frame->raise();
    img->raise();
    txtFact->raise();
    MediaPlayer1->raise();
    txtBigFact->raise();
    txtRef->raise();
    cmdClose->raise();
    cmdContinue->raise();

    onClick(cmdClose, [this] { cmdClose_Click(); });
    onClick(cmdContinue, [this] { cmdContinue_Click(); });
}

LessonPlayer::~LessonPlayer() = default;

Agent *LessonPlayer::Agent1()
{
    if (!m_agent)
        m_agent = Agent::create(this);
    return m_agent;
}

QStringList LessonPlayer::sentencesOf(const QString &payload)
{
    QStringList parts = payload.split(u'.', Qt::KeepEmptyParts);
    // Only blanks make a last fragment empty: a row of line breaks (Enter pressed in the text
    // box) is spoken as silence, and only a truly empty row has nothing at all to say.
    if (!parts.isEmpty() && TextUtil::trimBlanks(parts.last()).isEmpty())
        parts.removeLast();
    return parts;
}

void LessonPlayer::rebind()
{
    Common::objAgent = Agent1();
    Common::LoadCharacters();
    Common::GetCharacters();
}

Character &LessonPlayer::merlin()
{
    return Common::character(Common::kMerlin);
}

void LessonPlayer::Form_Load()
{
    readLesson();
    strLessonFolder = LessonFile::lessonFolderOf(Common::strListPath) + QLatin1Char('\\');
    // The characters: a connection that is gone (or was never made) is made here.
    try {
        if (!Common::objAgent || !Common::objAgent->Connected() ||
            !Common::objCharacters[Common::kMerlin])
            rebind();
    } catch (const RuntimeError &e) {
        // 91: the characters' files were found missing earlier in the run, and that box was
        // answered.
        if (e.number() != RuntimeError::ObjectNotSet &&
            Dialogs::StandardError(e.number(), e.description()))
            return;
    }
    QPalette p = txtBigFact->palette();
    p.setColor(QPalette::Base, Qt::black);
    // A document's text in no colour of its own is black on the white pane.
    p.setColor(QPalette::Text, Qt::black);
    txtBigFact->setPalette(p);
}

void LessonPlayer::readLesson()
{
    // A lesson that cannot be trusted is one box, and nothing of it plays.
    try {
        strLessonRows = LessonFile::readElements(Common::strListPath, &m_damage);
    } catch (const RuntimeError &e) {
        strLessonRows.clear();
        Dialogs::StandardError(e.number(), e.description());
        return;
    }
    if (!m_damage.isEmpty())
        Dialogs::instance().MsgBox(m_damage, vbOKOnly);
}

void LessonPlayer::Form_Activate()
{
    // The lesson plays once, from the first activation. It starts from the event loop, so
    // that the screen that showed the player has finished its own hand-over first.
    if (m_started)
        return;
    m_started = true;
    QPointer<LessonPlayer> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self && !self->isUnloaded())
            guarded([&] { self->play(); });
    });
}

bool LessonPlayer::going() const
{
    return !boolClosing && !isUnloaded() && !Program::isEnding();
}

bool LessonPlayer::requestWait(const RequestPtr &request, int *status)
{
    objLessonRequest = request;
    Waits::WaitForRequest(request, this, status);
    return going();
}

bool LessonPlayer::clipWait()
{
    Waits::WaitFor(
        [this] { return !going() || MediaPlayer1->PlayState() != MediaPlayer::mpPlaying; }, this);
    return going();
}

bool LessonPlayer::waitPastWholeSecond(double extra)
{
    // The time of day rounded to the whole second (halves to the even one), then on past
    // that second plus extra. The clock's wait also ends when midnight passes.
    const double whole = std::nearbyint(Clock::instance().secondsSinceMidnight());
    Waits::WaitUntil(whole + extra, this);
    return going();
}

LessonPlayer::Outcome LessonPlayer::speechFailed()
{
    Common::SpeechFailure(Dialogs::SpeechFailureVariant::Chooser);
    if (Program::isEnding() || isUnloaded())
        return Outcome::Stop;
    // In normal play the menu comes back, so the player is never left before an empty
    // stage; a preview uncovers the lesson screen beneath.
    if (!boolPreview)
        MainMenu::instance().Show();
    boolPreview = false;
    Unload();
    return Outcome::Stop;
}

LessonPlayer::Outcome LessonPlayer::waitOrFail(const RequestPtr &request)
{
    int status = Request::Failed;
    if (!requestWait(request, &status))
        return Outcome::Stop;
    if (status == Request::Failed)
        return speechFailed();
    return Outcome::Next;
}

LessonPlayer::Outcome LessonPlayer::speakWithRetry(const QString &text)
{
    int status = Request::Failed;
    if (!requestWait(merlin().Speak(text), &status))
        return Outcome::Stop;
    if (status != Request::Failed)
        return Outcome::Next;
    if (!clipWait())
        return Outcome::Stop;
    return waitOrFail(merlin().Speak(text));
}

void LessonPlayer::play()
{
    strFacts = QStringList{QString()};
    try {
        // 1. - 3.
        merlin().balloon().setVisible(false);
        placeClipBox();
        if (waitOrFail(merlin().Show()) == Outcome::Stop)
            return;
    } catch (const RuntimeError &e) {
        if (!rowFailed(e.number(), e.description()))
            return;
    }

    // 4.
    int first = 0;
    int last = int(strLessonRows.size()) - 1;
    if (boolPreview) {
        first = startLine - 1;
        last = qMin(int(endLine) - 1, last);
    }
    startLine = static_cast<qint16>(first);
    endLine = static_cast<qint16>(last);

    // Merlin never stands over what the lesson shows (its picture, clip, document or fact),
    // nor over a box or button; he is moved aside after each row that may have shown something.
    auto keepMerlinClear = [this] {
        QList<QRect> shown;
        const QWidget *stage = window();
        for (QWidget *w : {static_cast<QWidget *>(img), static_cast<QWidget *>(frame),
                           static_cast<QWidget *>(MediaPlayer1), static_cast<QWidget *>(txtFact)})
            if (w->isVisibleTo(this))
                shown << QRect(w->mapTo(stage, QPoint(0, 0)), w->size());
        CharacterPlace::standClear(merlin(), this, shown);
    };
    try {
        keepMerlinClear();
    } catch (const RuntimeError &) {
    }

    // 5.
    for (int i = qMax(first, 0); i <= last; ++i) {
        if (!going())
            return;
        bool rebound = false;
        for (;;) {
            try {
                if (playRow(strLessonRows.at(i)) == Outcome::Stop)
                    return;
                if (going())
                    keepMerlinClear();
                break;
            } catch (const RuntimeError &e) {
                if (e.number() == RuntimeError::ObjectNotSet && !rebound && going()) {
                    // The characters' connection went: bind again and play the row again.
                    rebound = true;
                    try {
                        rebind();
                        continue;
                    } catch (const RuntimeError &) {
                    }
                }
                if (!rowFailed(e.number(), e.description(), strLessonRows.at(i)))
                    return;
                break;
            }
        }
    }

    // 6.
    m_playEnded = true;
    if (boolPreview) {
        boolPreview = false;
        Unload();
        return;
    }
    boolPreview = false;
}

bool LessonPlayer::rowFailed(int number, const QString &description, const QString &row)
{
    m_playEnded = true;
    if (!going())
        return false;
    if (number == RuntimeError::FileNotFound || number == MediaPlayer::kCannotPlay) {
        // A file that is there but cannot be played is not said to be missing.
        const QString box =
            number == RuntimeError::FileNotFound
                ? QStringLiteral("A multimedia file that is part of the lesson could not be "
                                 "found. Do you wish to continue with the rest of the lesson?")
                : QStringLiteral("A multimedia file that is part of the lesson could not be "
                                 "played. Do you wish to continue with the rest of the lesson?");
        const int answer = Dialogs::instance().MsgBox(
            box + missingFileLine(row) + linkLine(number, description) +
                missingProgramLine(number, description, row) + cannotPlayLine(number, description),
            vbYesNo);
        if (answer == vbYes && going()) {
            // Yes goes on with the next row.
            m_playEnded = false;
            return true;
        }
        return false;
    }
    Dialogs::instance().MsgBox(QStringLiteral("An error has occurred. Please go to ") +
                                   Dialogs::supportPage() +
                                   QStringLiteral(" and look for help on error number ") +
                                   QString::number(number) + QStringLiteral(" : ") + description +
                                   kCrLf + QStringLiteral("We apologise for this inconvenience."),
                               vbOKOnly);
    return false;
}

LessonPlayer::Outcome LessonPlayer::playRow(const QString &row)
{
    const QString code = row.left(4);
    const QString payload = row.mid(4);
    if (code == QLatin1String("<SP>") || code == QLatin1String("<VO>"))
        return speechRow(payload);
    if (code == QLatin1String("<AC>"))
        return actionRow(payload);
    if (code == QLatin1String("<FA>"))
        return factRow(payload, false);
    if (code == QLatin1String("<SF>"))
        return factRow(payload, true);
    if (code == QLatin1String("<CL>")) {
        clearFactRow();
        return Outcome::Next;
    }
    if (code == QLatin1String("<SU>")) {
        if (!clipWait())
            return Outcome::Stop;
        return summaryRow();
    }
    if (code == QLatin1String("<QU>")) {
        if (!clipWait())
            return Outcome::Stop;
        return quizRow(row);
    }
    if (code == QLatin1String("<RF>")) {
        referenceRow(payload);
        return Outcome::Next;
    }
    if (code == QLatin1String("<VI>")) {
        img->hide();
        frame->hide();
        txtBigFact->hide();
        if (!clipWait())
            return Outcome::Stop;
        clipRow(payload);
        return Outcome::Next;
    }
    static const QStringList waitingFirst = {QStringLiteral("<PI>"), QStringLiteral("<DO>"),
                                             QStringLiteral("<WR>"), QStringLiteral("<BG>"),
                                             QStringLiteral("<CB>"), QStringLiteral("<CP>"),
                                             QStringLiteral("<PA>")};
    if (!waitingFirst.contains(code))
        return Outcome::Next;
    if (!clipWait())
        return Outcome::Stop;
    if (code == QLatin1String("<PI>"))
        pictureRow(payload);
    else if (code == QLatin1String("<BG>"))
        backgroundRow(payload);
    else if (code == QLatin1String("<CB>"))
        Bground->hide();
    else if (code == QLatin1String("<CP>"))
        clearPictureRow();
    else if (code == QLatin1String("<DO>"))
        documentRow(payload);
    else if (code == QLatin1String("<WR>"))
        webRow(payload);
    else if (code == QLatin1String("<PA>"))
        return pauseRow();
    return Outcome::Next;
}

LessonPlayer::Outcome LessonPlayer::speechRow(const QString &payload)
{
    MediaPlayer1->setVolume(kSpeechVolume);
    const QStringList sentences = sentencesOf(payload);
    // A row with nothing to say is a fault of the file, reported as such.
    if (sentences.isEmpty())
        RuntimeError::raise(RuntimeError::SubscriptOutOfRange);
    for (const QString &sentence : sentences) {
        if (!going())
            return Outcome::Stop;
        if (speakWithRetry(sentence) == Outcome::Stop)
            return Outcome::Stop;
        if (sentences.size() >= 3 && !waitPastWholeSecond(0.5))
            return Outcome::Stop;
        MediaPlayer1->setVolume(kAfterSpeechVolume);
    }
    return Outcome::Next;
}

LessonPlayer::Outcome LessonPlayer::actionRow(const QString &payload)
{
    if (endsOnlyWhenStopped(payload)) {
        const double whole = std::nearbyint(Clock::instance().secondsSinceMidnight());
        objLessonRequest = merlin().Play(payload);
        Waits::WaitUntil(whole + 2, this);
        if (!going())
            return Outcome::Stop;
        merlin().Stop();
        return Outcome::Next;
    }
    return waitOrFail(merlin().Play(payload));
}

void LessonPlayer::setFactCaption(const QString &text)
{
    m_factCaption = text;
    txtFact->setText(shown(text));
    // The label keeps its width and grows downward to fit its text.
    const QRect r = scaler().pixelRect(txtFact);
    const int needed = txtFact->heightForWidth(r.width());
    txtFact->resize(r.width(), qMax(r.height(), needed));
}

LessonPlayer::Outcome LessonPlayer::factRow(const QString &payload, bool spoken)
{
    setFactCaption(payload + kCrLf + factRule() + kCrLf);
    strFacts.append(payload);
    if (!spoken) {
        if (!txtFact->isVisible())
            txtFact->show();
        return Outcome::Next;
    }
    txtFact->show();
    merlin().Play(QStringLiteral("Suggest"));
    const RequestPtr speech = merlin().Speak(payload);
    int status = Request::Failed;
    if (!requestWait(merlin().Play(QStringLiteral("RestPose")), &status))
        return Outcome::Stop;
    // The fact was not heard when its speech failed, even if Merlin's rest pose did not.
    if (status != Request::Failed && !(speech && speech->Status() == Request::Failed))
        return Outcome::Next;
    if (!clipWait())
        return Outcome::Stop;
    return waitOrFail(merlin().Speak(payload));
}

void LessonPlayer::clearFactRow()
{
    setFactCaption(QString());
    txtFact->hide();
}

void LessonPlayer::setRefText(const QString &text)
{
    m_refText = text;
    txtRef->setPlainText(shown(text));
    // Yellow type needs the dark pane of the fact label behind it to be read.
    QPalette p = txtRef->palette();
    p.setColor(QPalette::Base, winColor(0x00400000));
    txtRef->setPalette(p);
    paintText(txtRef, winColor(0x0000FFFF));
}

void LessonPlayer::referenceRow(const QString &payload)
{
    // The newest reference stands first.
    setRefText(payload + kCrLf + m_refText);
    txtRef->show();
}

void LessonPlayer::setBigFactText(const QStringList &parts)
{
    qsizetype size = 0;
    for (const QString &part : parts)
        size += part.size();
    if (size > kLongPaneText) {
        // After a long document: joined, set and made white away from the window's thread,
        // as below.
        QTextCharFormat look = txtBigFact->textCursor().charFormat();
        look.setForeground(QColor(Qt::white));
        const QTextDocument &before = *txtBigFact->document();
        DocumentFile::Loading loading(parts, look, before.defaultFont(), before.documentMargin());
        Waits::WaitFor([&] { return loading.isFinished() || !going(); }, this);
        if (!going())
            return;
        m_bigFactText = loading.plainText();
        DocumentFile::show(*txtBigFact, loading.take());
        return;
    }
    m_bigFactText = parts.join(QString());
    // A document the pane showed is let go of whole, away from the window's thread, rather
    // than emptied here: emptying a long one stands the window still as long as deleting it.
    PaneDocuments::empty(*txtBigFact);
    txtBigFact->setPlainText(shown(m_bigFactText));
    paintText(txtBigFact, Qt::white);
}

LessonPlayer::Outcome LessonPlayer::summaryRow()
{
    // 1.
    merlin().Play(QStringLiteral("Idle1_1"));
    if (waitOrFail(merlin().Speak(QStringLiteral(
            "Now lets go over the important facts from the lesson."))) == Outcome::Stop)
        return Outcome::Stop;
    // 2.
    img->hide();
    frame->hide();
    clearFactRow();
    txtBigFact->show();
    // 3. The facts follow whatever the pane holds.
    for (int i = 1; i < strFacts.size(); ++i) {
        if (waitOrFail(merlin().Play(QStringLiteral("Gestureleft"))) == Outcome::Stop)
            return Outcome::Stop;
        QPalette p = txtBigFact->palette();
        p.setColor(QPalette::Base, Qt::black);
        txtBigFact->setPalette(p);
        setBigFactText({m_bigFactText, kCrLf + strFacts.at(i) + kCrLf});
        // A long text is made while the window answers: Close meanwhile ends the summary
        // before Merlin says the fact.
        if (!going())
            return Outcome::Stop;
        if (waitOrFail(merlin().Speak(strFacts.at(i))) == Outcome::Stop)
            return Outcome::Stop;
    }
    // 4.
    if (waitOrFail(merlin().Play(QStringLiteral("RestPose"))) == Outcome::Stop)
        return Outcome::Stop;
    txtBigFact->hide();
    return Outcome::Next;
}

LessonPlayer::Outcome LessonPlayer::quizRow(const QString &row)
{
    struct Kind
    {
        const char *prefix;
        const char *gameKind;
        const char *folder;
    };
    static const Kind kinds[] = {
        {"<QU><Math>", "MathLesson", "\\mathList\\"},
        {"<QU><Spelling>", "SpellingLesson", "\\Lists\\"},
        {"<QU><Quiz>", "QuizLesson", "\\QList\\"},
    };
    bool known = false;
    for (const Kind &k : kinds) {
        const QString prefix = QString::fromLatin1(k.prefix);
        if (!row.startsWith(prefix))
            continue;
        const QString name = row.mid(prefix.size());
        // The name comes from the lesson file: it names a file in the quiz folder or none.
        if (PathResolver::isBareFileName(name)) {
            Common::strGameKind = QString::fromLatin1(k.gameKind);
            Common::strListPath = Common::strDataPath + QString::fromLatin1(k.folder) + name;
            Common::strListName = name;
            known = true;
        }
        break;
    }
    // A quiz of a kind the game does not play, or a name that is no file name, is a quiz
    // that cannot be found.
    if (!known || !PathResolver::isFile(Common::strListPath)) {
        merlin().Speak(QStringLiteral("The quiz attached to this lesson doesn't exist any more, "
                                      "so unfortunately we can't play a quiz."));
        return Outcome::Next;
    }
    merlin().Speak(QStringLiteral("Now it's time to play the quiz."));
    merlin().Play(QStringLiteral("Pleased"));
    if (waitOrFail(merlin().Speak(QStringLiteral("Here we go!"))) == Outcome::Stop)
        return Outcome::Stop;
    m_playEnded = true;
    boolPreview = false;
    PlayerCountScreen::instance().Show();
    Unload();
    return Outcome::Stop;
}

void LessonPlayer::cmdClose_Click()
{
    boolClosing = true;
    if (!boolPreview)
        MainMenu::instance().Show();
    Unload();
}

void LessonPlayer::Form_Unload(int &cancel)
{
    Q_UNUSED(cancel);
    boolClosing = true;
    // Whatever row the lesson was on, and however it ends (Close, its end in a preview, the
    // closing quiz, a box that ends it), the player takes with it all the lesson opened: the
    // clip stops, the page windows close, and the picture, document and background go.
    closeWhatTheLessonOpened();
}
