/*
 * Holds one lesson screen's rows in a two-column tree (label, item) and keeps one list per screen
 * in a static registry, so the row dialog can find it by form name. The addCommands table drives
 * Add: it reads the bound speech box, web box or action combo, or has the author pick a file, and
 * inserts the row after the selected one. Extra item data roles mark bookmarks, files picked
 * during this visit and their source paths, and row() turns these back into LessonFile::Row values
 * for saving. Double click edits through LessonRowDialog or picks the file again, and a
 * right-click menu cuts and pastes one row or toggles bookmarks. Each edit emits changed().
 */
#include "LessonRowList.h"

#include "core/Common.h"
#include "lessons/AnimationTable.h"
#include "lessons/LessonPicture.h"
#include "lessons/LessonRowDialog.h"
#include "platform/files/PathResolver.h"
#include "platform/files/RegularFile.h"
#include "platform/files/TextFile.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FileDialogs.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <functional>
#include <unistd.h>

namespace {

// Kept on column 0; applyLook reads it to draw a bookmarked row bold and red.
constexpr int kBookmarkRole = Qt::UserRole + 1;
// Set on a media row whose file the author chose in the file box during this visit: only such
// a row's file is copied into the lesson folder on save. A path read from the lesson file
// copies nothing (it may name any file on the machine).
constexpr int kPickedRole = Qt::UserRole + 2;
// The file a picked row copies, when the row shows the name of its own that the lesson keeps
// it under (two picked files of one name from different folders).
constexpr int kSourceRole = Qt::UserRole + 3;

// One entry per Screen. Each QPointer reads as null once its list is deleted, so a stale list is
// never returned.
QMap<LessonRowList::Screen, QPointer<LessonRowList>> &registry()
{
    static QMap<LessonRowList::Screen, QPointer<LessonRowList>> lists;
    return lists;
}

// On the creation screen the Reference command uses the speech message, and on the editing screen
// it uses the text message.
const QString kSpeechBlank = QStringLiteral("Please type in some speech to add.");
const QString kTextBlank = QStringLiteral("Please type in some text to add.");
const QString kWebBlank = QStringLiteral("Please type in a website address to add.");

// A face whose message names the button by its caption; `button` differs only where the
// message's words are not the caption's.
LessonRowList::Face face(const char *member, const char *caption, bool click, const QString &blank,
                         const char *thing, const char *button = nullptr)
{
    // When no `button` is given, the message names the caption; "Add Picture/Doc" is refused as
    // "Add Picture", for example.
    return {QString::fromLatin1(member),
            QString::fromLatin1(caption),
            click,
            blank,
            QString::fromLatin1(button ? button : caption),
            QString::fromLatin1(thing)};
}

LessonRowList::AddCommand command(const char *label, LessonRowList::Input input,
                                  LessonRowList::FileKind file, const LessonRowList::Face &creation,
                                  const LessonRowList::Face &editing)
{
    // Add chooses the face for its screen through command.face(m_screen).
    return {QString::fromLatin1(label), input, file, creation, editing};
}

// A command that looks and speaks alike on both screens.
LessonRowList::AddCommand command(const char *label, LessonRowList::Input input,
                                  LessonRowList::FileKind file, const LessonRowList::Face &both)
{
    // Both screens get an identical face.
    return command(label, input, file, both, both);
}

} // namespace

const QList<LessonRowList::AddCommand> &LessonRowList::addCommands()
{
    using I = Input;
    using F = FileKind;
    // Add(member) searches this table by each face's member on the list's own screen, so names
    // that differ by screen matter. "cmdSummarise" matches only on the creation screen, and
    // "cmdFactSummary" only on editing. A click flag of true plays the click sound before anything
    // else.
    static const QList<AddCommand> table{
        command("Speech", I::Text, F::NotAFile,
                face("cmdAddSpeech", "Add as Speech", false, kSpeechBlank, "Speech"),
                face("cmdAddSpeech", "Add as Speech", false, kSpeechBlank, "speech")),
        command("VoiceOver", I::Text, F::NotAFile,
                face("cmdAddVoiceover", "Add as Voiceover", false, kTextBlank, "voiceover")),
        command("Spoken Fact", I::Text, F::NotAFile,
                face("cmdAddSpokenFact", "Add as Spoken Fact", false, kTextBlank, "fact")),
        command("Unspoken Fact", I::Text, F::NotAFile,
                face("cmdUnspokenFact", "Add as Unspoken Fact", false, kTextBlank, "fact")),
        command("Reference", I::Text, F::NotAFile,
                face("cmdReference", "Add as Reference", false, kSpeechBlank, "Reference"),
                face("cmdReference", "Add as Reference", false, kTextBlank, "Reference")),
        command("Web", I::Web, F::NotAFile,
                face("cmdAddWeb", "Add to List", false, kWebBlank, "website")),
        command("Action", I::Action, F::NotAFile,
                face("cmdAddAction", "Add to List", false, {}, "action")),
        command("Picture", I::File, F::PictureOrDocument,
                face("cmdAddPicture", "Add Picture/Doc", true, {}, "picture", "Add Picture")),
        command("Background", I::File, F::Background,
                face("cmdAddBackground", "Add Background", true, {}, "background")),
        command("Video/Audio", I::File, F::VideoOrAudio,
                face("cmdAddVideo", "Add Video/Audio", true, {}, "video/audio", "Add video/audio"),
                face("cmdAddVideo", "Add Video/Audio", false, {}, "new video/audio")),
        command("Clear Fact", I::None, F::NotAFile,
                face("cmdClear", "Clear Fact", true, {}, "new row"),
                face("cmdClear", "Clear Fact", false, {}, "new row")),
        command("Clear Picture/Doc", I::None, F::NotAFile,
                face("cmdClearPicture", "Clear Picture/Doc", true, {}, "new row", "Clear Picture"),
                face("cmdClearPicture", "Clear Picture", true, {}, "new row")),
        command("Clear Background", I::None, F::NotAFile,
                face("cmdClearBackground", "Clear Background", true, {}, "new row")),
        command("Fact Summary", I::None, F::NotAFile,
                face("cmdSummarise", "Add Fact Summary", true, {}, "summary"),
                face("cmdFactSummary", "Add Fact Summary", false, {}, "summary")),
        command("Pause", I::None, F::NotAFile, face("cmdHide", "Add Pause", true, {}, "pause"),
                face("cmdHide", "Add Pause", false, {}, "pause")),
    };
    // Built once on first use and shared by every list.
    return table;
}

LessonRowList::LessonRowList(Screen screen, QWidget *parent)
    : QTreeWidget(parent)
    , m_screen(screen)
{
    setObjectName(QStringLiteral("lvw"));
    setColumnCount(2);
    setHeaderLabels({QStringLiteral("Item Type"), QStringLiteral("Item")});
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(false);
    setAllColumnsShowFocus(true);
    // Several rows can be selected, but adding, deleting and editing refuse or use a single row,
    // as their code shows.
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    // Cells are never edited in place; changes go through DblClick, the dialog and the add
    // commands.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The menu is opened from mousePressEvent instead of a context menu event, so right-clicking
    // does not change the selection.
    setContextMenuPolicy(Qt::PreventContextMenu);
    setWordWrap(false);
    header()->setStretchLastSection(true);
    header()->setSectionsMovable(false);

    mnuMove = new QMenu(this);
    mnuMove->setObjectName(QStringLiteral("mnuMove"));
    mnuCut = mnuMove->addAction(QStringLiteral("Cut"));
    mnuCut->setObjectName(QStringLiteral("mnuCut"));
    mnuPaste = mnuMove->addAction(QStringLiteral("Paste"));
    mnuPaste->setObjectName(QStringLiteral("mnuPaste"));
    mnuBook = mnuMove->addAction(QStringLiteral("BookMark"));
    mnuBook->setObjectName(QStringLiteral("mnuBook"));
    mnuClear = mnuMove->addAction(QStringLiteral("Clear All BookMarks"));
    mnuClear->setObjectName(QStringLiteral("mnuClear"));
    // Paste stays off until a Cut holds a row; MouseDown sets it from m_boolCut each time the menu
    // opens.
    mnuPaste->setEnabled(false);
    // Each menu handler runs inside Form::guarded, as the mouse handlers below do.
    auto guard = [](std::function<void()> f) { return [f] { Form::guarded(f); }; };
    connect(mnuCut, &QAction::triggered, this, guard([this] { Cut(); }));
    connect(mnuPaste, &QAction::triggered, this, guard([this] { Paste(); }));
    connect(mnuBook, &QAction::triggered, this, guard([this] { BookMark(); }));
    connect(mnuClear, &QAction::triggered, this, guard([this] { ClearAllBookMarks(); }));

    // A second list for the same screen replaces the first in the registry.
    registry()[m_screen] = this;
}

LessonRowList::~LessonRowList()
{
    // A newer list of the same screen that has already replaced this one stays registered.
    if (registry().value(m_screen) == this)
        registry().remove(m_screen);
}

QString LessonRowList::formName() const
{
    return m_screen == Screen::Editing ? FormNames::kLessonEditing : FormNames::kLessonCreation;
}

LessonRowList *LessonRowList::forCallingForm(const QString &strCallingForm)
{
    // Only the exact editing name maps to Editing; any other string, empty included, means the
    // creation screen.
    const Screen screen =
        strCallingForm == FormNames::kLessonEditing ? Screen::Editing : Screen::Creation;
    return registry().value(screen).data();
}

// Add reads these. An unbound one reads as empty text, so its command is refused as blank before
// anything is inserted.
void LessonRowList::bindInputs(QPlainTextEdit *txtSpeech, QLineEdit *txtWeb, QComboBox *cboAction)
{
    m_txtSpeech = txtSpeech;
    m_txtWeb = txtWeb;
    m_cboAction = cboAction;
}

// --- Rules ---------------------------------------------------------------------------------

bool LessonRowList::isMarkerLabel(const QString &label)
{
    // A label missing from LessonFile's kind table is not a marker.
    const LessonFile::RowKind *kind = LessonFile::kindByLabel(label);
    return kind && kind->marker;
}

bool LessonRowList::isTextLabel(const QString &label)
{
    // "VoiceOver" is written as one word here, as in the command table's labels, not as the
    // dialog's caption "Voice Over".
    static const QStringList text{QStringLiteral("Speech"), QStringLiteral("VoiceOver"),
                                  QStringLiteral("Spoken Fact"), QStringLiteral("Unspoken Fact"),
                                  QStringLiteral("Reference")};
    return text.contains(label);
}

// ".doc" counts as a document here, though neither file filter lists it.
bool LessonRowList::isDocumentName(const QString &fileName)
{
    // Any letter case: "NOTES.TXT" is as much a document as "notes.txt", and the lesson
    // player shows a document as text.
    for (const char *ext : {".txt", ".text", ".doc", ".rtf"})
        if (fileName.endsWith(QLatin1String(ext), Qt::CaseInsensitive))
            return true;
    return false;
}

QString LessonRowList::filter(FileKind kind)
{
    // Each filter is "description|patterns", with ";" between the patterns.
    switch (kind) {
    // The pictures a teacher has today (PNG, and JPEG under its longer endings) are listed
    // beside the older kinds. Metafiles stay listed, but are refused when picked (pickFile).
    case FileKind::PictureOrDocument:
        return QStringLiteral("Pictures/Docs(*.bmp;*.gif;*.jpg;*.jpeg;*.jpe;*.png;*.dib;*.wmf;"
                              "*.emf;*.ico;*.cur;*.txt;*.text;*.rtf)|*.bmp;*.gif;*.jpg;*.jpeg;"
                              "*.jpe;*.png;*.dib;*.wmf;*.emf;*.ico;*.cur;*.txt;*.text;*.rtf");
    case FileKind::Background:
        return QStringLiteral("Pictures(*.bmp;*.gif;*.jpg;*.jpeg;*.jpe;*.png;*.dib;*.wmf;*.emf;"
                              "*.ico;*.cur)|*.bmp;*.gif;*.jpg;*.jpeg;*.jpe;*.png;*.dib;*.wmf;"
                              "*.emf;*.ico;*.cur");
    case FileKind::VideoOrAudio: {
        // Joined into the form "*.asf;*.asx;*.avi;…", used both in the description and as the
        // patterns.
        static const char *const exts[] = {"asf", "asx", "avi",  "wav",  "wax",  "wma",  "wm",
                                           "wmv", "m3u", "mp2v", "mpg",  "mpeg", "m1v",  "mp2",
                                           "mp3", "mpa", "mpe",  "mpv2", "mid",  "midi", "rmi",
                                           "qt",  "aif", "aifc", "aiff", "mov",  "au",   "snd"};
        QStringList list;
        for (const char *e : exts)
            list << QStringLiteral("*.") + QLatin1String(e);
        const QString patterns = list.join(QLatin1Char(';'));
        return QStringLiteral("Video and Audio(") + patterns + QStringLiteral(")|") + patterns;
    }
    case FileKind::NotAFile:
        break;
    }
    return {};
}

QString LessonRowList::trimSpaces(const QString &text)
{
    // Only ASCII spaces are trimmed; tabs and line breaks at the ends stay. For example, "  a b  "
    // becomes "a b".
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && text.at(from) == QLatin1Char(' '))
        ++from;
    while (to > from && text.at(to - 1) == QLatin1Char(' '))
        --to;
    return text.mid(from, to - from);
}

QString LessonRowList::storedLineBreaks(const QString &boxText)
{
    QString t = boxText;
    // The order matters: CR LF is collapsed first so it is not doubled. Then paragraph separators
    // and lone CRs become LF, and every LF becomes CR LF. For example, "a\rb\r\nc" becomes
    // "a\r\nb\r\nc".
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QChar(QChar::ParagraphSeparator), QLatin1Char('\n'));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    t.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return t;
}

QString LessonRowList::boxLineBreaks(const QString &stored)
{
    QString t = stored;
    // Stored CR LF becomes LF for the edit box; this is the reverse of storedLineBreaks for text
    // it produced.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return t;
}

QString LessonRowList::refusedText(const QString &text, const QString &box)
{
    // A "~" is refused before any other check, and the box name is handed to TextFile for its
    // message.
    if (text.contains(QLatin1Char('~')))
        return tildeMessage();
    // Refused while it is still in the box, rather than when the lesson is saved.
    return TextFile::refusedCharacter(box, text);
}

QString LessonRowList::tildeFileMessage()
{
    return QStringLiteral("The name of this file contains the ~ character, which a lesson "
                          "cannot hold. Please rename the file or choose another one.");
}

QString LessonRowList::cannotEditMessage()
{
    return QStringLiteral("This item cannot be edited. If you wish to replace it, you can do "
                          "so by deleting it then adding another item.");
}

// --- Rows ----------------------------------------------------------------------------------

QTreeWidgetItem *LessonRowList::item(int position) const
{
    // Positions count from 1. Zero, a negative number or a position past the end gives null, and
    // every caller that takes a position relies on this.
    if (position < 1 || position > rowCount())
        return nullptr;
    return topLevelItem(position - 1);
}

LessonFile::Row LessonRowList::row(int position) const
{
    // A position out of range gives an empty Row.
    LessonFile::Row r;
    if (QTreeWidgetItem *it = item(position)) {
        r.label = it->text(0);
        r.item = it->text(1);
        const LessonFile::RowKind *kind = LessonFile::kindByLabel(r.label);
        // A media row picked on this screen holds the file's full path: that file is what
        // the writer copies. A bare name is a file the lesson folder holds already, and a
        // path read from the lesson file is kept as read and copies nothing.
        const QString source = it->data(1, kSourceRole).toString();
        // Example: a row picked as "/home/a/cat.png" gives that as its source. After showOwnName
        // shows it as "cat2.png", the source is still read from kSourceRole. A row that was not
        // picked, or a bare name, gets no source.
        if (kind && kind->media && it->data(1, kPickedRole).toBool() && !source.isEmpty())
            r.source = source;
        else if (kind && kind->media && it->data(1, kPickedRole).toBool() &&
                 LessonFile::bareFileName(r.item) != r.item)
            r.source = r.item;
    }
    return r;
}

QList<LessonFile::Row> LessonRowList::rows() const
{
    QList<LessonFile::Row> out;
    out.reserve(rowCount());
    for (int i = 1; i <= rowCount(); ++i)
        out << row(i);
    return out;
}

void LessonRowList::setRows(const QList<LessonFile::Row> &rows)
{
    // clear() drops every item with its data roles, so loaded rows are never picked and copy
    // nothing.
    clear();
    QList<QTreeWidgetItem *> items;
    items.reserve(rows.size());
    for (const LessonFile::Row &r : rows) {
        auto *it = new QTreeWidgetItem({r.label, r.item});
        applyLook(it);
        items << it;
    }
    addTopLevelItems(items);
    selectLastRow();
}

int LessonRowList::insertRow(int position, const QString &label, const QString &item)
{
    // The position is clamped: 0 inserts at the top, anything past the end appends. The return
    // value is where the row actually went.
    const int pos = qBound(1, position, rowCount() + 1);
    auto *it = new QTreeWidgetItem({label, item});
    applyLook(it);
    insertTopLevelItem(pos - 1, it);
    return pos;
}

void LessonRowList::setRowText(int position, const QString &label, const QString &text)
{
    if (QTreeWidgetItem *it = item(position)) {
        it->setText(0, label);
        it->setText(1, text);
        // The stored source belongs to the old text and is dropped. kPickedRole is left as it was,
        // and DblClick sets it again after picking a file.
        it->setData(1, kSourceRole, QVariant());
    }
}

void LessonRowList::showOwnName(int position, const QString &name)
{
    QTreeWidgetItem *it = item(position);
    if (!it || !it->data(1, kPickedRole).toBool())
        return;
    // Read before the text changes, because row() works out the source from the shown path.
    const LessonFile::Row before = row(position);
    if (before.source.isEmpty())
        return;
    it->setText(1, name);
    it->setData(1, kSourceRole, before.source);
    it->setToolTip(1, before.source);
}

void LessonRowList::removeRow(int position)
{
    // A position out of range takes no item, so null is deleted.
    delete takeTopLevelItem(position - 1);
}

int LessonRowList::selectedRow() const
{
    // The current item is preferred when it is selected. For a selection of rows 3 to 5 with row 5
    // current, the result is 5. Otherwise the first selected row is used, and 0 when none is
    // selected.
    if (QTreeWidgetItem *cur = currentItem(); cur && cur->isSelected())
        return indexOfTopLevelItem(cur) + 1;
    const QList<int> sel = selectedRows();
    return sel.isEmpty() ? 0 : sel.constFirst();
}

QList<int> LessonRowList::selectedRows() const
{
    QList<int> out;
    for (int i = 0; i < rowCount(); ++i)
        if (topLevelItem(i)->isSelected())
            out << i + 1;
    return out;
}

void LessonRowList::selectRow(int position, bool alone)
{
    // When alone, the selection is cleared first, even if the position turns out to be out of
    // range.
    if (alone)
        clearSelection();
    QTreeWidgetItem *it = item(position);
    if (!it)
        return;
    if (alone)
        setCurrentItem(it, 0, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    else
        it->setSelected(true);
    scrollToItem(it);
}

void LessonRowList::selectLastRow(bool alone)
{
    // On an empty list this looks for row 0, finds nothing, and only clears the selection.
    selectRow(rowCount(), alone);
}

bool LessonRowList::isBookmarked(int position) const
{
    QTreeWidgetItem *it = item(position);
    return it && it->data(0, kBookmarkRole).toBool();
}

void LessonRowList::setBookmarked(int position, bool marked)
{
    if (QTreeWidgetItem *it = item(position)) {
        it->setData(0, kBookmarkRole, marked);
        applyLook(it);
    }
}

void LessonRowList::applyLook(QTreeWidgetItem *it) const
{
    const bool marked = it->data(0, kBookmarkRole).toBool();
    // Both columns get the same look: bold and red (255, 0, 0) when bookmarked, black otherwise.
    for (int c = 0; c < 2; ++c) {
        QFont f = font();
        f.setBold(marked);
        it->setFont(c, f);
        it->setForeground(c, marked ? QColor(255, 0, 0) : QColor(0, 0, 0));
    }
}

// --- Add commands --------------------------------------------------------------------------

bool LessonRowList::refuseSeveralRows(const Face &face)
{
    if (selectedCount() < 2)
        return false;
    // The message names the face's button and thing. For example: "…click the Add Picture button
    // again. The picture will be added…"
    Dialogs::instance().MsgBox(
        QStringLiteral("You have selected more than one row - please select a single row then "
                       "click the ") +
        face.button + QStringLiteral(" button again. The ") + face.thing +
        QStringLiteral(" will be added after the row you have selected."));
    return true;
}

QString LessonRowList::pickFile(FileKind kind)
{
    const QString chosen = trimSpaces(FileDialogs::instance().ShowOpen(filter(kind)));
    // An empty name means the file box was cancelled.
    if (chosen.isEmpty())
        return {};
    // "~" ends a row in the lesson file, so a file named with one could never be stored;
    // nor could a name the lesson's 8-bit text cannot spell.
    const QString bare = LessonFile::bareFileName(chosen);
    // canEncode fills this with the characters that cannot be written, for the message.
    QString bad;
    if (bare.contains(QLatin1Char('~'))) {
        Dialogs::instance().MsgBox(tildeFileMessage());
        return {};
    }
    if (!TextFile::canEncode(bare, &bad)) {
        Dialogs::instance().MsgBox(TextFile::cannotEncodeDescription(bad));
        return {};
    }
    // A link is never followed (the save would not copy it): said now, while the author can
    // still pick the file itself.
    if (PathResolver::isLink(chosen)) {
        Dialogs::instance().MsgBox(linkMessage(bare));
        return {};
    }
    // A playlist only names other files, which would not travel with the lesson: the author
    // picks the clip itself.
    if (isPlaylistName(bare)) {
        Dialogs::instance().MsgBox(playlistMessage(bare));
        return {};
    }
    // A metafile would only fail when the lesson plays: said now, while the author can still
    // pick another picture. Known by its ending or by its first bytes.
    if ((kind == FileKind::PictureOrDocument || kind == FileKind::Background) &&
        !isDocumentName(bare)) {
        const QString problem = pictureChoiceProblem(chosen);
        if (!problem.isEmpty()) {
            Dialogs::instance().MsgBox(problem);
            return {};
        }
    }
    return chosen;
}

QString LessonRowList::pictureChoiceProblem(const QString &path)
{
    const QString bare = LessonFile::bareFileName(path);
    // The name's ending is tested first, without opening anything.
    for (const char *ext : {".wmf", ".emf"})
        if (path.endsWith(QLatin1String(ext), Qt::CaseInsensitive))
            return metafileMessage(bare);
    // The first bytes are read through the file layer's open, which never waits: a FIFO
    // named like a picture would otherwise hold the window until something wrote into it.
    const RegularFile::Opened opened = RegularFile::open(QFile::encodeName(path).constData());
    if (opened.outcome == RegularFile::Outcome::NotAFile)
        return notAFileMessage(bare);
    // A file that cannot be read now is named when the lesson is saved and it is copied.
    if (opened.outcome != RegularFile::Outcome::Opened)
        return {};
    // With AutoCloseHandle, the QFile closes the descriptor; when the open fails it is closed here
    // by hand.
    QFile file;
    if (!file.open(opened.fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(opened.fd);
        return {};
    }
    // At most the first 64 bytes are read and passed to LessonPicture::isMetafile.
    return LessonPicture::isMetafile(file.read(64)) ? metafileMessage(bare) : QString();
}

QString LessonRowList::notAFileMessage(const QString &fileName)
{
    return QStringLiteral("\"%1\" is not a file, so it cannot be shown as a picture. Please "
                          "choose a picture file instead.")
        .arg(fileName);
}

QString LessonRowList::metafileMessage(const QString &fileName)
{
    return QStringLiteral("\"%1\" is a Windows metafile (WMF or EMF), which this program cannot "
                          "show. Please save the picture as PNG, JPEG, GIF or BMP and choose "
                          "that file instead.")
        .arg(fileName);
}

QString LessonRowList::linkMessage(const QString &fileName)
{
    return QStringLiteral("\"%1\" is a symbolic link, which this program does not follow. "
                          "Please choose the file itself instead.")
        .arg(fileName);
}

bool LessonRowList::isPlaylistName(const QString &fileName)
{
    // Any letter case, as with documents.
    for (const char *ext : {".asx", ".wax", ".m3u"})
        if (fileName.endsWith(QLatin1String(ext), Qt::CaseInsensitive))
            return true;
    return false;
}

QString LessonRowList::playlistMessage(const QString &fileName)
{
    return QStringLiteral("\"%1\" is a playlist: it only lists other clips, and a lesson cannot "
                          "play it. Please choose one of the clips or sounds it lists instead.")
        .arg(fileName);
}

bool LessonRowList::Add(const QString &member)
{
    // The first command whose face on this screen has that member is run. False means no such
    // button, or that Add refused.
    for (const AddCommand &c : addCommands())
        if (c.face(m_screen).member == member)
            return Add(c);
    return false;
}

bool LessonRowList::Add(const AddCommand &command)
{
    const Face &f = command.face(m_screen);
    // The click plays even when the add is then refused.
    if (f.click)
        Common::PlayClick();
    if (refuseSeveralRows(f))
        return false;

    QString label = command.label;
    QString payload;
    switch (command.input) {
    case Input::Text:
    case Input::Web:
        if (command.input == Input::Text)
            payload = m_txtSpeech ? storedLineBreaks(m_txtSpeech->toPlainText()) : QString();
        else
            payload = m_txtWeb ? m_txtWeb->text() : QString();
        // Both kinds are trimmed of spaces; text rows also have their line breaks stored as CR LF
        // first.
        payload = trimSpaces(payload);
        if (payload.isEmpty()) {
            Dialogs::instance().MsgBox(f.blank);
            return false;
        }
        if (const QString why =
                refusedText(payload, command.input == Input::Text ? QStringLiteral("text")
                                                                  : QStringLiteral("web address"));
            !why.isEmpty()) {
            Dialogs::instance().MsgBox(why);
            return false;
        }
        break;
    case Input::Action:
        // An index outside the table gives an empty name, which is refused below.
        payload = m_cboAction ? AnimationTable::name(m_cboAction->currentIndex()) : QString();
        if (payload.isEmpty()) {
            Dialogs::instance().MsgBox(
                QStringLiteral("Please select an action by clicking on the down arrow at the "
                               "right of the action box."));
            return false;
        }
        break;
    case Input::File:
        payload = pickFile(command.file);
        if (payload.isEmpty())
            return false;
        // The row's label follows the picked file: a document name gives "Document", anything else
        // "Picture".
        if (command.file == FileKind::PictureOrDocument)
            label =
                isDocumentName(payload) ? QStringLiteral("Document") : QStringLiteral("Picture");
        break;
    case Input::None:
        break;
    }

    // With nothing selected, selectedRow() is 0, so the row goes in at position 1.
    const int position = selectedRow() + 1; // after the selected row, or at the top
    insertRow(position, label, payload);
    // Only rows whose file was picked here are marked, so only their files are copied on save.
    if (command.input == Input::File)
        item(position)->setData(1, kPickedRole, true);

    // Input boxes are cleared only after a successful insert, so a refused entry stays for
    // correcting.
    switch (command.input) {
    case Input::Text:
        m_txtSpeech->clear();
        break;
    case Input::Web:
        m_txtWeb->clear();
        break;
    case Input::Action:
        m_cboAction->setCurrentIndex(-1);
        break;
    default:
        break;
    }
    addedRow(position);
    return true;
}

void LessonRowList::addedRow(int position)
{
    Q_UNUSED(position);
    // The last row ends up selected, so the next add goes to the end of the list.
    selectLastRow();
    Q_EMIT changed();
}

// --- Delete --------------------------------------------------------------------------------

void LessonRowList::DeleteRow()
{
    // The creation screen plays its click and ignores Delete while a demo is running; the editing
    // screen does neither.
    if (m_screen == Screen::Creation) {
        Common::PlayClick();
        if (m_demoRunning)
            return;
    }
    if (rowCount() == 0)
        return;
    if (selectedCount() >= 2) {
        Dialogs::instance().MsgBox(
            QStringLiteral("Only one row can be deleted at a time. Please select a single row "
                           "then click the Delete button again."));
        return;
    }
    const int position = selectedRow();
    if (position == 0)
        return; // rows, but none chosen: nothing to delete
    const QString label = item(position)->text(0);
    // The two screens word the question differently, each naming the row's label.
    const QString question = m_screen == Screen::Creation
                                 ? QStringLiteral("Are you sure you want to delete ") + label +
                                       QStringLiteral(" from the list?")
                                 : QStringLiteral("Are you sure you want to delete the selected ") +
                                       label + QStringLiteral(" from the list?");
    if (Dialogs::instance().MsgBox(question, vbYesNo) != vbYes)
        return;
    removeRow(position);
    // After a delete the last row is selected, so the next add goes to the end.
    if (rowCount() > 0)
        selectLastRow();
    Q_EMIT changed();
}

// --- Double click --------------------------------------------------------------------------

void LessonRowList::DblClick()
{
    const int position = selectedRow();
    QTreeWidgetItem *it = item(position);
    if (!it)
        return;
    const QString label = it->text(0);

    // Text, Action and Web rows open the dialog; marker rows only show a box; file rows pick a new
    // file.
    if (isTextLabel(label) || label == QLatin1String("Action") || label == QLatin1String("Web")) {
        editWithDialog(position, label);
        return;
    }
    if (isMarkerLabel(label)) {
        Dialogs::instance().MsgBox(cannotEditMessage());
        return;
    }
    // A file row picks its file again among files of its kind. A background is picked among
    // pictures and stays a background; a picture or document becomes whichever its new file is.
    FileKind kind = FileKind::NotAFile;
    if (label == QLatin1String("Picture") || label == QLatin1String("Document"))
        kind = FileKind::PictureOrDocument;
    else if (label == QLatin1String("Background"))
        kind = FileKind::Background;
    else if (label == QLatin1String("Video/Audio"))
        kind = FileKind::VideoOrAudio;
    if (kind != FileKind::NotAFile) {
        const QString chosen = pickFile(kind);
        if (chosen.isEmpty())
            return;
        // A background stays a background, and a video stays a video; a picture or document row
        // takes the label of its new file.
        const QString newLabel = kind != FileKind::PictureOrDocument ? label
                                 : isDocumentName(chosen)            ? QStringLiteral("Document")
                                                                     : QStringLiteral("Picture");
        setRowText(position, newLabel, chosen);
        if (QTreeWidgetItem *edited = item(position))
            edited->setData(1, kPickedRole, true);
        // The last row is added to the selection, and the edited row stays selected as well.
        if (kind == FileKind::VideoOrAudio)
            selectLastRow(false); // the edited row stays selected too
        Q_EMIT changed();
        return;
    }
    // Any other label (a damaged lesson) has nothing to edit.
}

void LessonRowList::editWithDialog(int position, const QString &label)
{
    // Not null here, because DblClick has already checked the position.
    QTreeWidgetItem *it = item(position);
    const QString payload = it->text(1);
    LessonRowDialog &dlg = LessonRowDialog::instance();
    if (isTextLabel(label)) {
        dlg.fraSpeechOrFact->setVisible(true);
        if (label == QLatin1String("Speech"))
            dlg.optSpeech->setChecked(true);
        else if (label == QLatin1String("VoiceOver"))
            dlg.optVoice->setChecked(true);
        else if (label == QLatin1String("Spoken Fact"))
            dlg.optSpokenFact->setChecked(true);
        else if (label == QLatin1String("Unspoken Fact"))
            dlg.optUnspokenFact->setChecked(true);
        else
            dlg.optReference->setChecked(true);
        // The box shows stored CR LF as plain line breaks, and OK stores them back as CR LF.
        dlg.txtItem->setPlainText(boxLineBreaks(payload));
    } else if (label == QLatin1String("Action")) {
        dlg.fraAction->setVisible(true);
        // A name that is not in the table (a damaged lesson) opens with nothing chosen, and
        // then only a chosen animation changes the row.
        intSelectedAction = AnimationTable::indexOf(payload);
        dlg.cboAction->setCurrentIndex(intSelectedAction);
    } else {
        dlg.fraWeb->setVisible(true);
        dlg.txtWeb->setText(payload);
    }
    // The dialog finds this list again by this name when OK is pressed.
    dlg.strCallingForm = formName();
    // The modal Show can outlive this list; if the list is gone afterwards, nothing more is done.
    QPointer<LessonRowList> self(this);
    dlg.Show(vbModal);
    if (!self)
        return;
    if (label == QLatin1String("Action")) {
        const QString name = AnimationTable::name(intSelectedAction);
        // The name is written only if the dialog left a valid index and the same item is still at
        // that position.
        if (!name.isEmpty() && item(position) == it)
            it->setText(1, name);
    }
}

// --- Pop-up menu ---------------------------------------------------------------------------

bool LessonRowList::MouseDown(Qt::MouseButton button, QPoint viewportPos, bool show)
{
    if (button != Qt::RightButton)
        return false;
    m_intClickedRow = 0;
    // The clicked row is the first whose bottom edge lies below the click. A click under the last
    // row finds none, and then no menu opens.
    for (int i = 1; i <= rowCount(); ++i) {
        const QRect r = visualItemRect(item(i));
        if (r.top() + r.height() > viewportPos.y()) {
            m_intClickedRow = i;
            break;
        }
    }
    if (m_intClickedRow == 0)
        return false;
    mnuPaste->setEnabled(m_boolCut);
    // With show false, the row under the point is found and Paste's state is set, but no menu
    // opens.
    if (show)
        mnuMove->popup(viewport()->mapToGlobal(viewportPos));
    return true;
}

void LessonRowList::Cut()
{
    QTreeWidgetItem *it = item(m_intClickedRow);
    if (!it)
        return;
    // Only one row is held at a time: a second Cut overwrites the first, and that row is lost. The
    // picked flag and source go with the row, so a pasted file row still copies its file.
    m_strCutType = it->text(0);
    m_strCutText = it->text(1);
    m_boolCutPicked = it->data(1, kPickedRole).toBool();
    m_strCutSource = it->data(1, kSourceRole).toString();
    m_boolCut = true;
    removeRow(m_intClickedRow);
    Q_EMIT changed();
}

void LessonRowList::Paste()
{
    if (!m_boolCut)
        return;
    // The selection stays with the rows it was on (those below the new row move down).
    const int pos = insertRow(m_intClickedRow + 1, m_strCutType, m_strCutText);
    if (m_boolCutPicked)
        item(pos)->setData(1, kPickedRole, true);
    if (!m_strCutSource.isEmpty()) {
        item(pos)->setData(1, kSourceRole, m_strCutSource);
        item(pos)->setToolTip(1, m_strCutSource);
    }
    // After a paste nothing is held, so the same row cannot be pasted twice.
    m_boolCut = false;
    m_boolCutPicked = false;
    m_strCutSource.clear();
    m_strCutType.clear();
    m_strCutText.clear();
    mnuPaste->setEnabled(false);
    Q_EMIT changed();
}

void LessonRowList::BookMark()
{
    const int position = selectedRow();
    if (position == 0)
        return;
    // Each call flips the selected row's bookmark.
    setBookmarked(position, !isBookmarked(position));
}

void LessonRowList::ClearAllBookMarks()
{
    // Remembered so that only that row is selected again after the marks are cleared.
    m_intBookmarkRow = selectedRow();
    for (int i = 1; i <= rowCount(); ++i)
        if (isBookmarked(i))
            setBookmarked(i, false);
    viewport()->update();
    if (m_intBookmarkRow > 0)
        selectRow(m_intBookmarkRow);
}

// --- Mouse ---------------------------------------------------------------------------------

void LessonRowList::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton) {
        // The right button opens the menu and leaves the selection as it was.
        Form::guarded([&] { MouseDown(event->button(), event->position().toPoint()); });
        event->accept();
        return;
    }
    QTreeWidget::mousePressEvent(event);
}

void LessonRowList::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The base handler runs first, so DblClick reads the selection that the double click made.
    // Clicks on empty space or with other buttons do nothing more.
    QTreeWidget::mouseDoubleClickEvent(event);
    if (event->button() != Qt::LeftButton || !itemAt(event->position().toPoint()))
        return;
    Form::guarded([this] { DblClick(); });
}
