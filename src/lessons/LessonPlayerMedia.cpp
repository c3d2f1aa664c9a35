// The lesson player's media rows: a clip in the right half of the screen (sound only plays
// unseen), a picture in its frame, a background, a document in the large pane, a web page in a
// browser window of its own, and the pause that holds the lesson while that window is open,
// until Continue closes it; with the files they name and the boxes that name a missing one.

#include "LessonPlayer.h"
#include "LessonPlayerText.h"

#include "lessons/LessonLayout.h"
#include "lessons/LessonPicture.h"
#include "platform/browser/BrowserWindow.h"
#include "platform/browser/WebAddress.h"
#include "platform/files/FileErrors.h"
#include "platform/files/PathResolver.h"
#include "platform/media/MediaPlayer.h"
#include "platform/richtext/DocumentFile.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/RuntimeError.h"
#include "platform/ui/Waits.h"

#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <memory>
#include <utility>

namespace {

using LessonPlayerText::kCrLf;

// What the document pane says while a document loads, once it has taken longer than a moment.
const QString kLoadingSign = QStringLiteral("Loading the document\u2026");
constexpr int kLoadingSignAfterMs = 150;

} // namespace

QSizeF LessonPlayer::formTwips() const
{
    return QSizeF(width() * FormScaler::kTwipsPerPixel, height() * FormScaler::kTwipsPerPixel);
}

void LessonPlayer::placeNow(QWidget *control, const QRectF &twips)
{
    // A place computed from the form's current size is kept as it is (in pixels).
    scaler().add(control, twips.toRect(), FormScaler::Rule::Fixed);
}

void LessonPlayer::placeClipBox()
{
    const QSizeF form = formTwips();
    m_clipBox = LessonLayout::clipBox(form);
    const QRect now = MediaPlayer1->geometry();
    const double k = FormScaler::kTwipsPerPixel;
    placeNow(MediaPlayer1,
             QRectF(LessonLayout::clipLeft(form), now.y() * k, now.width() * k, now.height() * k));
}

QString LessonPlayer::mediaPath(const QString &payload) const
{
    // Media rows name a file in the lesson folder, never a path that leads elsewhere, and a
    // symbolic link (the file's or the lesson folder's) is never followed: it may lead out of
    // the program's folders. Either is a missing file.
    if (!PathResolver::isBareFileName(payload))
        FileErrors::raise(FileErrors::FileNotFound, payload);
    const QString path = strLessonFolder + payload;
    if (PathResolver::isLink(strLessonFolder))
        FileErrors::raiseLink(strLessonFolder);
    if (PathResolver::isLink(path))
        FileErrors::raiseLink(path);
    return path;
}

QString LessonPlayer::cannotPlayLine(int number, const QString &description)
{
    // A clip that is there but cannot be played says why, so an author knows what to change.
    if (number != MediaPlayer::kCannotPlay)
        return {};
    const QString reason = MediaPlayer::cannotPlayReason(description);
    return reason.isEmpty() ? QString() : kCrLf + QStringLiteral("It cannot be played: ") + reason;
}

QString LessonPlayer::missingProgramLine(int number, const QString &description, const QString &row)
{
    // A web row needs the browser program, not a file: the box names the program.
    if (number != RuntimeError::FileNotFound || !row.startsWith(QLatin1String("<WR>")))
        return {};
    return kCrLf + kCrLf + description;
}

QString LessonPlayer::linkLine(int number, const QString &description)
{
    // A file that is there as a link is not followed: the box says so, as every reader does,
    // so an author knows to put the file itself in the lesson's folder.
    return FileErrors::isLink(number, description) ? kCrLf + kCrLf + description : QString();
}

QString LessonPlayer::missingFileLine(const QString &row)
{
    // The box names the row's file, so an author knows which one to put back.
    static const QStringList media = {QStringLiteral("<PI>"), QStringLiteral("<BG>"),
                                      QStringLiteral("<DO>"), QStringLiteral("<VI>")};
    if (!media.contains(row.left(4)) || row.size() <= 4)
        return {};
    return kCrLf + kCrLf + QStringLiteral("The file: \"%1\"").arg(row.mid(4));
}

void LessonPlayer::clipRow(const QString &payload)
{
    MediaPlayer1->setFileName(mediaPath(payload));
    const LessonLayout::ClipSize size =
        LessonLayout::clipSize(MediaPlayer1->sourceSize(), m_clipBox);
    const QRectF now = scaler().designedRect(MediaPlayer1).toRectF();
    if (size.visible) {
        placeNow(MediaPlayer1, QRectF(now.x(), now.y(), size.width, size.height));
        MediaPlayer1->show();
    } else {
        // Sound only: nothing to see.
        placeNow(MediaPlayer1, QRectF(now.x(), now.y(), now.width(), 0));
        MediaPlayer1->hide();
    }
    MediaPlayer1->Play();
}

void LessonPlayer::pictureRow(const QString &payload)
{
    txtBigFact->hide();
    // The clip's surface stands in front of the picture: a finished clip must not hide it.
    MediaPlayer1->hide();
    const QSizeF form = formTwips();
    const double k = FormScaler::kTwipsPerPixel;
    LessonLayout::PicturePlace place;
    const QImage picture = LessonPicture::read(mediaPath(payload), [&](QSize natural) {
        place = LessonLayout::placePicture(QSizeF(natural) * k, form);
        return place.shown ? (place.picture.size() / k).toSize() : natural;
    });
    img->setPixmap(QPixmap::fromImage(picture));
    // An empty picture shows nothing.
    if (picture.isNull() || !place.shown) {
        img->hide();
        frame->hide();
        return;
    }
    placeNow(img, place.picture);
    placeNow(frame, place.frame);
    frame->show();
    img->show();
}

void LessonPlayer::backgroundRow(const QString &payload)
{
    // Stretched over its whole area: decoded at the size it is shown at.
    const QSize area = Bground->size();
    const QImage picture = LessonPicture::read(
        mediaPath(payload), [area](QSize natural) { return area.isEmpty() ? natural : area; });
    Bground->setPixmap(QPixmap::fromImage(picture));
    Bground->show();
}

void LessonPlayer::clearPictureRow()
{
    img->hide();
    frame->hide();
    MediaPlayer1->hide();
    // What is selected in the pane goes; the rest of its text stays.
    QTextCursor cursor = txtBigFact->textCursor();
    if (cursor.hasSelection()) {
        cursor.removeSelectedText();
        txtBigFact->setTextCursor(cursor);
    }
    // The pane's type is 12 points from here on.
    QFont font = txtBigFact->font();
    font.setPointSizeF(12);
    txtBigFact->setFont(font);
    scaler().add(txtBigFact, scaler().designedRect(txtBigFact));
    txtBigFact->hide();
}

void LessonPlayer::documentRow(const QString &payload)
{
    img->hide();
    frame->hide();
    MediaPlayer1->hide();
    // Rich text or plain text, as the file's content says, read away from the window so that
    // it answers (Close included) while a large document loads.
    DocumentFile::Loading loading(mediaPath(payload), txtBigFact->document()->defaultFont());
    // One that takes more than a moment has the pane say so meanwhile, over what the pane
    // showed: that comes back if the document cannot be shown.
    QTimer moment;
    moment.setSingleShot(true);
    moment.start(kLoadingSignAfterMs);
    Waits::WaitFor([&] { return loading.isFinished() || !going() || !moment.isActive(); }, this);
    QPointer<QLabel> sign;
    const auto removeSign = qScopeGuard([&sign] { delete sign.data(); });
    const bool paneShown = txtBigFact->isVisibleTo(this);
    if (!loading.isFinished() && going()) {
        sign = new QLabel(kLoadingSign, txtBigFact);
        sign->setObjectName(QStringLiteral("loadingSign"));
        sign->setGeometry(txtBigFact->contentsRect());
        sign->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        sign->setMargin(txtBigFact->document()->documentMargin());
        sign->setFont(txtBigFact->font());
        QPalette look = sign->palette();
        look.setColor(QPalette::Window, Qt::white);
        look.setColor(QPalette::WindowText, Qt::black);
        sign->setPalette(look);
        sign->setAutoFillBackground(true);
        sign->show();
        sign->raise();
        txtBigFact->show();
        Waits::WaitFor([&] { return loading.isFinished() || !going(); }, this);
    }
    if (!going())
        return;
    std::unique_ptr<QTextDocument> doc;
    try {
        doc = loading.take();
    } catch (const RuntimeError &) {
        if (!paneShown)
            txtBigFact->hide();
        throw;
    }
    delete sign.data();
    QPalette p = txtBigFact->palette();
    p.setColor(QPalette::Base, Qt::white);
    txtBigFact->setPalette(p);
    // Shown before it takes the document, so that it lays the document out once, at the
    // width it shows it at (nothing is painted in between).
    txtBigFact->show();
    DocumentFile::show(*txtBigFact, std::move(doc));
    // Made as the document was read: a long document's takes the window a moment.
    m_bigFactText = loading.plainText();
}

void LessonPlayer::webRow(const QString &payload)
{
    // Only web pages open: an address of any other kind is named in a box and the lesson
    // goes on, with no window for a pause to wait on.
    const QUrl address = WebAddress::forBrowsing(payload);
    if (address.isEmpty()) {
        objBrowser.reset();
        Dialogs::instance().MsgBox(WebAddress::refusalText(payload), vbOKOnly);
        return;
    }
    // Every web row opens a window of its own; an earlier one stays open until the lesson
    // closes.
    objBrowser = BrowserWindow::create();
    m_pages.push_back(objBrowser);
    const QString unavailable = objBrowser->unavailable();
    if (!unavailable.isEmpty()) {
        // No program to show web pages with: the box for missing media says what is missing,
        // and the lesson may go on without the page.
        objBrowser.reset();
        throw RuntimeError(RuntimeError::FileNotFound,
                           QStringLiteral("The web page \"%1\" cannot be shown: the program that "
                                          "shows web pages is missing (%2).")
                               .arg(payload, unavailable));
    }
    objBrowser->setVisible(true);
    objBrowser->Navigate(address);
}

LessonPlayer::Outcome LessonPlayer::pauseRow()
{
    // The lesson holds only while the last web row's window is open and visible.
    if (!objBrowser)
        return Outcome::Next;
    try {
        objBrowser->ReadyState();
        if (!objBrowser->Visible())
            return Outcome::Next;
    } catch (const RuntimeError &) {
        return Outcome::Next; // the user has closed it
    }
    merlin().Hide();
    cmdContinue->show();
    boolContinue = false;
    m_paused = true;
    Waits::WaitFor([this] { return boolContinue || !going(); }, this);
    m_paused = false;
    if (!going())
        return Outcome::Stop;
    return waitOrFail(merlin().Show());
}

void LessonPlayer::cmdContinue_Click()
{
    constexpr int kDisconnected = static_cast<int>(0x80010108u);
    // Stop the page, then close its window. A window the user has already closed ends the
    // pause all the same.
    const std::function<void()> steps[] = {[this] { objBrowser->Stop(); },
                                           [this] { objBrowser->Quit(); }};
    if (objBrowser) {
        for (const auto &step : steps) {
            try {
                step();
            } catch (const RuntimeError &e) {
                if (e.number() == BrowserWindow::kServerUnavailable)
                    break;
                if (e.number() == kDisconnected)
                    continue;
                Dialogs::instance().MsgBox(
                    QStringLiteral("An error has occurred. Please go to ") +
                        Dialogs::supportPage() +
                        QStringLiteral(" and look for help on error number ") +
                        QString::number(e.number()) + QStringLiteral(" : ") + e.description(),
                    vbOKOnly);
                return; // the pause goes on; Continue stays for another try
            }
        }
    }
    boolContinue = true;
    cmdContinue->hide();
}

void LessonPlayer::closeWhatTheLessonOpened()
{
    // A page window has no close button where no window manager draws one: left open, it
    // would stand in front of the menu for good.
    for (const std::shared_ptr<BrowserWindow> &page : std::exchange(m_pages, {})) {
        if (!page || !page->isOpen())
            continue;
        try {
            page->Quit();
        } catch (const RuntimeError &) {
            // Gone by itself meanwhile.
        }
    }
    objBrowser.reset();
    MediaPlayer1->Stop();
    MediaPlayer1->hide();
    img->hide();
    img->clear();
    frame->hide();
    txtBigFact->hide();
    Bground->clear();
}
