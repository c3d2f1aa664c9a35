/*
 * The settings screen: it shows and edits whether the introductions play, the authoring password,
 * and where the lists live, and it saves them to Set through SettingsFile. Form_Activate fills the
 * controls from the shared Common settings while m_settingUp is raised, so that filling does not
 * count as a change. After that the control signals set boolChanged, boolUNCEntered and
 * boolDriveChosen. TestPath turns the path box or the chosen folder into strNetPath and sets
 * boolTestOK. Save, and Back when the user answers Yes, run that test first when the network
 * option is on, because SaveSettings takes strNetPath as the test left it. SaveSettings then
 * checks Set, makes the content folders, writes the file and copies the stored forms back into
 * Common.
 */
#include "SettingsScreen.h"

#include "core/Common.h"
#include "core/EditPassword.h"
#include "core/NetworkFolder.h"
#include "core/SettingsFile.h"
#include "menu/MainMenu.h"
#include "platform/files/AppPaths.h"
#include "platform/files/FileOps.h"
#include "platform/files/PathResolver.h"
#include "platform/help/HtmlHelp.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/GraphicalButton.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QRadioButton>
#include <QStorageInfo>
#include <QTreeView>

namespace {

const QColor kBackColour(0, 0, 128); // dark blue
const QColor kCaptionColour(255, 255, 0);
// The labels of the network frame are drawn in this grey while the network option is off.
const QColor kGreyedColour(192, 192, 192); // the classic button face
const QColor kFailColour(255, 0, 0);
const QColor kSuccessColour(0, 255, 0);

// The data folder's sub-folders, in the order a new network folder gets them.
const char *const kDataFolders[] = {"Lists", "Lessons", "MathList", "QList"};

// The hourglass while the platform looks for a folder (a network folder can take a while);
// the pointer returns to normal however the test ends.
class WaitCursor
{
public:
    // Pushes the override cursor once; restore() pops it at most once, however often it is called.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { restore(); }
    void restore()
    {
        // The m_on guard lets TestPath restore the pointer before a message box and still leave
        // the destructor harmless, so only this object's cursor is ever popped.
        if (m_on)
            QApplication::restoreOverrideCursor();
        m_on = false;
    }

private:
    bool m_on = true;
};

// QLabel draws its text with WindowText, so this one role recolours a label without touching its
// background.
void setTextColour(QWidget *w, const QColor &colour)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, colour);
    w->setPalette(p);
}

QLabel *makeLabel(const QString &text, QWidget *parent, bool wrap = false)
{
    auto *label = new QLabel(text, parent);
    // Plain text, so that a folder path or message holding '<' or '&' is shown as written.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(wrap);
    return label;
}

bool samePath(const QString &a, const QString &b)
{
    // cleanPath drops a trailing slash and resolves "." and "..", so "/mnt/lists/" equals
    // "/mnt/lists". Case and symbolic links are compared as written.
    return QDir::cleanPath(a) == QDir::cleanPath(b);
}

// File systems that hold no one's files: the kernel's own views and the system's scratch
// space. They would only clutter the list of drives.
bool isUsefulVolume(const QStorageInfo &volume)
{
    if (!volume.isValid() || !volume.isReady())
        return false;
    const QString root = volume.rootPath();
    const QByteArray type = volume.fileSystemType();
    // The same list is in fillDrives, which uses it for ranking; if the two lists differ, a volume
    // can be kept here but not put with the network volumes there.
    static const QList<QByteArray> network = {"cifs", "smb3",       "smbfs",           "nfs",
                                              "nfs4", "fuse.sshfs", "fuse.gvfsd-fuse", "davfs"};
    if (network.contains(type))
        return true;
    if (root == QLatin1String("/"))
        return true;
    // Under these roots, tmpfs is dropped except under /mnt/ or /media/. For example, a tmpfs at
    // /home/ann/cache is dropped, and a tmpfs at /mnt/ram is kept. A root outside every prefix,
    // such as /proc, is dropped at 595.
    for (const char *prefix : {"/mnt/", "/media/", "/run/media/", "/home", "/srv"})
        if (root.startsWith(QLatin1String(prefix)))
            return type != "tmpfs" || root.startsWith(QLatin1String("/mnt/")) ||
                   root.startsWith(QLatin1String("/media/"));
    return false;
}

} // namespace

// The design size in twips: 12000 x 9000 is 800 x 600 pixels at 15 twips to a pixel, which is the
// grid every place() call below uses.
SettingsScreen::SettingsScreen()
    : SingleForm(QSize(12000, 9000), Placement::FullScreen)
{
    setCaption(QStringLiteral("Settings"));
    buildControls();
}

void SettingsScreen::buildControls()
{
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kBackColour);
    pal.setColor(QPalette::WindowText, kCaptionColour);
    setPalette(pal);
    QFont base = font();
    // The 9-point base is copied for the heading (20 point, bold) and the test label (bold).
    base.setPointSizeF(9);
    setFont(base);

    lblHead = makeLabel(QStringLiteral("Change Settings"), this);
    lblHead->setAlignment(Qt::AlignCenter);
    {
        QFont f = base;
        f.setPointSizeF(20);
        f.setBold(true);
        lblHead->setFont(f);
    }

    // Character introductions.
    fraIntro = new QGroupBox(QStringLiteral("Character Introductions"), this);
    optIntro = new QRadioButton(QStringLiteral("Play introductions"), fraIntro);
    optNoIntro = new QRadioButton(QStringLiteral("Don't play introductions"), fraIntro);

    // Password.
    fraPassword = new QGroupBox(QStringLiteral("Password"), this);
    lblPassword =
        makeLabel(QStringLiteral("Password for accessing add / edit list functionality (optional)"),
                  fraPassword, true);
    txtPassword = new QLineEdit(fraPassword);
    txtPassword->setEchoMode(QLineEdit::Password);
    lblPassword2 = makeLabel(QStringLiteral("Repeat password"), fraPassword);
    txtpassword2 = new QLineEdit(fraPassword);
    txtpassword2->setEchoMode(QLineEdit::Password);

    // Where the lists live.
    fraOptions = new QGroupBox(QStringLiteral("Network Options"), this);
    lblNetworkInfo = makeLabel(QStringLiteral("If you wish to you can create and use lists on a "
                                              "networked computer instead of on the local "
                                              "computer."),
                               fraOptions, true);
    optLocal = new QRadioButton(QStringLiteral("Use local computer"), fraOptions);
    optNetwork = new QRadioButton(QStringLiteral("Use networked computer"), fraOptions);
    // Local is the default, and fraNetwork starts disabled until networkChosen(true) enables it.
    optLocal->setChecked(true);

    fraNetwork = new QGroupBox(QStringLiteral("Network Path"), fraOptions);
    fraNetwork->setEnabled(false);
    lblOption1 = makeLabel(QStringLiteral("Option 1"), fraNetwork);
    Label5 = makeLabel(QStringLiteral("Select a mapped drive"), fraNetwork);
    // A drive here is a mounted file system (a network share mounted on this computer, the
    // computer's own disk, a USB stick), and the folder list shows that drive's folders.
    Drive1 = new QComboBox(fraNetwork);
    Dir1 = new QTreeView(fraNetwork);
    m_dirModel = new QFileSystemModel(this);
    // Only folders are listed, without "." and "..". Read-only, so the view cannot rename or move
    // anything.
    m_dirModel->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    m_dirModel->setReadOnly(true);
    Dir1->setModel(m_dirModel);
    // Columns 1 and up (size, type, date) are hidden, leaving the names.
    for (int c = 1; c < m_dirModel->columnCount(); ++c)
        Dir1->hideColumn(c);
    Dir1->setHeaderHidden(true);
    Label3 = makeLabel(QStringLiteral("Option 2"), fraNetwork);
    lblInstruct =
        makeLabel(QStringLiteral("Use UNC syntax ie.  \\\\ServerName\\shared drive\\ServerFile\\"),
                  fraNetwork);
    lblInstruct2 =
        makeLabel(QStringLiteral("or the folder's own path, such as /mnt/lists"), fraNetwork);
    txtUNC = new QLineEdit(fraNetwork);

    cmdTest = new GraphicalButton(QStringLiteral("&Test"), fraOptions);
    cmdTest->setEnabled(false);
    lblTest = makeLabel(QString(), fraOptions, true);
    lblTest->setAlignment(Qt::AlignCenter);
    // Without auto-fill the Window colour would not paint; showTestResult changes only the text
    // colour.
    lblTest->setAutoFillBackground(true);
    {
        QPalette p = lblTest->palette();
        p.setColor(QPalette::Window, kBackColour);
        lblTest->setPalette(p);
        QFont f = base;
        f.setBold(true);
        lblTest->setFont(f);
    }

    cmdProperties = new GraphicalButton(QStringLiteral("&Change Character Properties"), this);
    cmdHelp = new GraphicalButton(QStringLiteral("&Help !"), this);
    cmdSave = new GraphicalButton(QStringLiteral("&Save"), this);
    cmdBack = new GraphicalButton(QStringLiteral("&Back"), this);

    // The design, in twips of an 800 x 600 screen; the scaler stretches it to the stage.
    place(lblHead, 0, 240, 12000, 660);

    // A child's position is relative to its group box: optIntro sits 300 twips right and 390 twips
    // down inside fraIntro.
    place(fraIntro, 360, 1200, 4200, 1260);
    place(optIntro, 300, 390, 3720, 360);
    place(optNoIntro, 300, 780, 3720, 360);

    place(fraPassword, 360, 2700, 4200, 2640);
    place(lblPassword, 300, 390, 3720, 720);
    place(txtPassword, 300, 1140, 3300, 390);
    place(lblPassword2, 300, 1650, 3720, 300);
    place(txtpassword2, 300, 1980, 3300, 390);

    place(cmdProperties, 360, 5700, 4200, 600);
    place(cmdHelp, 360, 6480, 4200, 600);

    place(fraOptions, 4920, 1200, 6720, 6720);
    place(lblNetworkInfo, 240, 360, 6240, 540);
    place(optLocal, 240, 930, 3000, 330);
    place(optNetwork, 3360, 930, 3000, 330);
    place(fraNetwork, 240, 1380, 6240, 4080);
    place(lblOption1, 180, 330, 1080, 300);
    place(Label5, 1260, 330, 4800, 300);
    place(Drive1, 180, 660, 5880, 345);
    place(Dir1, 180, 1050, 5880, 1380);
    place(Label3, 180, 2550, 5880, 300);
    place(lblInstruct, 180, 2850, 5880, 300);
    place(lblInstruct2, 180, 3150, 5880, 300);
    place(txtUNC, 180, 3510, 5880, 360);
    place(cmdTest, 240, 5640, 1320, 480);
    place(lblTest, 240, 6150, 6240, 540);

    place(cmdSave, 4920, 8160, 3240, 600);
    place(cmdBack, 8400, 8160, 3240, 600);

    // The result label stays hidden until a test shows it; networkChosen also hides it whenever
    // local is chosen.
    lblTest->hide();

    // Reactions of the controls.
    connect(optIntro, &QRadioButton::toggled, this, [this] { userChanged(); });
    connect(txtPassword, &QLineEdit::textChanged, this, [this] { userChanged(); });
    connect(txtpassword2, &QLineEdit::textChanged, this, [this] { userChanged(); });
    // optLocal and optNetwork share fraOptions, so checking either toggles optNetwork. The frame
    // is enabled or greyed, and the choice counts as a change.
    connect(optNetwork, &QRadioButton::toggled, this, [this](bool on) {
        networkChosen(on);
        userChanged();
    });
    connect(txtUNC, &QLineEdit::textChanged, this, [this] { guarded([this] { uncChanged(); }); });
    connect(Drive1, &QComboBox::currentIndexChanged, this,
            [this] { guarded([this] { driveChanged(); }); });
    // Sorting follows the reading, so both can move the chosen folder.
    connect(m_dirModel, &QFileSystemModel::directoryLoaded, this, [this] { folderListLoaded(); });
    connect(m_dirModel, &QFileSystemModel::layoutChanged, this, [this] { folderListLoaded(); });
    connect(Dir1->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { guarded([this] { dirChanged(); }); });

    onClick(cmdTest, [this] { TestPath(); });
    // With the network option on, a failed test leaves the red result on show and saves nothing.
    // It also sets strNetPath, which SaveSettings writes.
    onClick(cmdSave, [this] {
        if (optNetwork->isChecked()) {
            TestPath();
            if (!boolTestOK)
                return;
        }
        Common::PlayClick();
        SaveSettings();
    });
    onClick(cmdBack, [this] {
        Common::PlayClick();
        goBack();
    });
    onClick(cmdProperties, [this] {
        Common::PlayClick();
        showProperties();
    });
    onClick(cmdHelp, [] {
        Common::PlayClick();
        HtmlHelp(QStringLiteral("Settings1.htm"));
    });

    // The toggled signal never fires for the starting unchecked state, so the network labels are
    // greyed here by hand.
    fillDrives();
    networkChosen(false);
}

bool SettingsScreen::OpenWithPassword()
{
    // The screen is shown only after AskEditPassword succeeds; otherwise the caller stays where it
    // is.
    if (!AskEditPassword())
        return false;
    instance().Show();
    return true;
}

void SettingsScreen::Form_Load()
{
    GraphicalButton::putGameFace({cmdTest, cmdProperties, cmdHelp, cmdSave, cmdBack});
}

void SettingsScreen::Form_Activate()
{
    // Raised so that setChecked and setText, and the drive and folder signals selectFolder may
    // fire, do not set boolChanged. It is cleared at 815.
    m_settingUp = true;
    if (Common::boolPlayIntro)
        optIntro->setChecked(true);
    else
        optNoIntro->setChecked(true);

    // The boxes show a placeholder rather than the stored text, which is usually a hash; saving
    // the placeholder keeps the stored password.
    if (!Common::strEditPassword.isEmpty()) {
        txtPassword->setText(placeholderPassword());
        txtpassword2->setText(placeholderPassword());
    }

    const QString data = Common::strDataPath;
    // Any data path but the program folder's means the network option, an empty one too.
    if (data.isEmpty() || !samePath(data, AppPaths::programFolder())) {
        optNetwork->setChecked(true);
        // A folder that is there is shown in the folder list; a share path, or a folder that
        // cannot be reached now, in the path box, so that the user sees what is stored.
        if (!NetworkFolder::isUncPath(data) && PathResolver::isDir(data))
            selectFolder(PathResolver::resolve(data));
        else
            txtUNC->setText(data);
    } else {
        optLocal->setChecked(true);
    }
    m_settingUp = false;
    boolChanged = false;
}

void SettingsScreen::Form_Unload(int &)
{
    HtmlHelpCloseAll();
}

void SettingsScreen::Form_Terminate()
{
    Common::objAgent = nullptr;
    Common::objRequest.reset();
}

void SettingsScreen::userChanged()
{
    // Any change the user makes counts, the network choice included: leaving with Back must
    // never drop it without asking.
    if (!m_settingUp)
        boolChanged = true;
}

void SettingsScreen::networkChosen(bool on)
{
    // The path box and Test button are enabled and disabled together with the frame, and the
    // labels are recoloured, because a disabled QGroupBox does not grey these labels' custom
    // palette.
    fraNetwork->setEnabled(on);
    txtUNC->setEnabled(on);
    cmdTest->setEnabled(on);
    lblTest->setVisible(on);
    const QColor colour = on ? kCaptionColour : kGreyedColour;
    for (QLabel *l : {lblOption1, Label5, Label3, lblInstruct, lblInstruct2})
        setTextColour(l, colour);
}

void SettingsScreen::uncChanged()
{
    lblTest->hide();
    // Emptying the box clears boolUNCEntered, which lets TestPath fall back to the folder list.
    boolUNCEntered = !txtUNC->text().isEmpty();
    userChanged();
}

// Ranks put network mounts and desktop shares first (0), then other mounts (1), then "/" (2), then
// the home folder (3). stable_sort keeps the mount order within each rank.
void SettingsScreen::fillDrives()
{
    struct Entry
    {
        QString path;
        QString label;
        int rank;
    };
    QList<Entry> entries;
    auto add = [&](const QString &path, const QString &label, int rank) {
        // The first entry for a path wins, so a mount's label with its type is not replaced by the
        // plain "/" or home entry added later.
        for (const Entry &e : std::as_const(entries))
            if (samePath(e.path, path))
                return;
        entries.append({path, label, rank});
    };
    static const QList<QByteArray> network = {"cifs", "smb3",       "smbfs",           "nfs",
                                              "nfs4", "fuse.sshfs", "fuse.gvfsd-fuse", "davfs"};
    const auto volumes = QStorageInfo::mountedVolumes();
    for (const QStorageInfo &v : volumes) {
        if (!isUsefulVolume(v))
            continue;
        const bool onNetwork = network.contains(v.fileSystemType());
        add(v.rootPath(),
            QStringLiteral("%1   (%2)").arg(v.rootPath(), QString::fromLatin1(v.fileSystemType())),
            onNetwork                            ? 0
            : v.rootPath() == QLatin1String("/") ? 2
                                                 : 1);
    }
    // Shares opened from the desktop's file manager live in one folder each.
    QString gvfs = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!gvfs.isEmpty()) {
        const QDir dir(gvfs + QStringLiteral("/gvfs"));
        for (const QString &share : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            add(dir.filePath(share), share, 0);
    }
    add(QDir::homePath(), QDir::homePath() + QStringLiteral("   (home folder)"), 3);
    // "/" is added even if the volume list left it out, so the folder list always has a drive that
    // holds everything.
    add(QStringLiteral("/"), QStringLiteral("/"), 2);
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry &a, const Entry &b) { return a.rank < b.rank; });

    // Filling the list and setting the index must not reach driveChanged, which would count as a
    // user choice.
    const QSignalBlocker block(Drive1);
    Drive1->clear();
    for (const Entry &e : std::as_const(entries))
        Drive1->addItem(e.label, e.path);
    // The lists open on the user's home folder (the screen selects the data folder itself
    // when there is one); nothing is chosen until the user chooses.
    int start = 0;
    qsizetype best = -1;
    const QString home = QDir::homePath();
    // The deepest root that holds the home folder is chosen. For home "/home/ann" with roots "/"
    // and "/home", "/home" holds it and is longer (5 > 1), so it starts selected.
    for (int i = 0; i < Drive1->count(); ++i) {
        const QString root = Drive1->itemData(i).toString();
        const bool holds = samePath(root, home) || root == QLatin1String("/") ||
                           home.startsWith(QDir::cleanPath(root) + QLatin1Char('/'));
        if (holds && root.size() > best) {
            best = root.size();
            start = i;
        }
    }
    Drive1->setCurrentIndex(start);
    const QString root = Drive1->currentData().toString();
    m_dirModel->setRootPath(root);
    // Scrolling to home must not make it the current folder; nothing is chosen until the user
    // clicks.
    const QSignalBlocker blockDir(Dir1->selectionModel());
    Dir1->setRootIndex(m_dirModel->index(root));
    const QModelIndex homeIndex = m_dirModel->index(home);
    if (homeIndex.isValid()) {
        for (QModelIndex up = homeIndex.parent(); up.isValid(); up = up.parent())
            Dir1->expand(up);
        Dir1->scrollTo(homeIndex, QAbstractItemView::PositionAtTop);
    }
}

void SettingsScreen::driveChanged()
{
    // The folder list is re-rooted with its current folder cleared, and then dirChanged counts the
    // drive itself as the user's choice: boolDriveChosen becomes true even before a folder is
    // picked.
    const QString root = Drive1->currentData().toString();
    {
        const QSignalBlocker block(Dir1->selectionModel());
        m_dirModel->setRootPath(root);
        Dir1->setRootIndex(m_dirModel->index(root));
        Dir1->setCurrentIndex(QModelIndex());
    }
    dirChanged();
}

void SettingsScreen::dirChanged()
{
    lblTest->hide();
    boolDriveChosen = true;
    userChanged();
    // The shown code never clears boolUNCWarned, so this warning comes at most once while the
    // screen lives.
    if (boolUNCEntered && !boolUNCWarned) {
        Dialogs::instance().MsgBox(
            QStringLiteral("You have already entered a UNC path. If you wish to use a mapped "
                           "network drive, you must delete the UNC path you have entered."),
            vbOKOnly, QStringLiteral("UNC Path already entered"));
        boolUNCWarned = true;
    }
}

QString SettingsScreen::Dir1Path() const
{
    const QModelIndex current = Dir1->currentIndex();
    // With no folder chosen, the drive's root stands in.
    if (current.isValid())
        return m_dirModel->filePath(current);
    return Drive1->currentData().toString();
}

void SettingsScreen::selectFolder(const QString &path)
{
    const QString clean = QDir::cleanPath(path);
    int drive = -1;
    qsizetype best = -1;
    // The same deepest-root rule as fillDrives. For "/mnt/share/lists" with roots "/" and
    // "/mnt/share", the 10-character "/mnt/share" wins.
    for (int i = 0; i < Drive1->count(); ++i) {
        const QString root = QDir::cleanPath(Drive1->itemData(i).toString());
        const bool holds = clean == root || root == QLatin1String("/") ||
                           clean.startsWith(root + QLatin1Char('/'));
        if (holds && root.size() > best) {
            best = root.size();
            drive = i;
        }
    }
    if (drive < 0)
        return;
    if (drive != Drive1->currentIndex())
        Drive1->setCurrentIndex(drive);
    const QModelIndex index = m_dirModel->index(clean);
    // The model may not have this path yet; the drive stays chosen with no folder selected.
    if (!index.isValid())
        return;
    for (QModelIndex up = index.parent(); up.isValid(); up = up.parent())
        Dir1->expand(up);
    Dir1->setCurrentIndex(index);
    Dir1->scrollTo(index);
    // Starts the window in which folderListLoaded may still move the view to this folder.
    m_revealing.start();
}

void SettingsScreen::folderListLoaded()
{
    // The folder list reads folders in the background: once the chosen folder's parents
    // have been read, bring it into view.
    // Only just after the screen chose it: later the user may be looking elsewhere.
    if (!m_revealing.isValid() || m_revealing.hasExpired(2000))
        return;
    const QModelIndex current = Dir1->currentIndex();
    if (!current.isValid())
        return;
    for (QModelIndex up = current.parent(); up.isValid(); up = up.parent())
        Dir1->expand(up);
    Dir1->scrollTo(current, QAbstractItemView::PositionAtCenter);
}

void SettingsScreen::showTestResult(bool ok, const QString &text)
{
    setTextColour(lblTest, ok ? kSuccessColour : kFailColour);
    lblTest->setText(text);
    lblTest->show();
    // boolTestOK is what Save and Back read to decide whether to go on.
    boolTestOK = ok;
}

void SettingsScreen::TestPath()
{
    // With both paths entered, the box explains the choice, and the path box is used below.
    if (boolUNCEntered && boolDriveChosen) {
        Dialogs::instance().MsgBox(
            QStringLiteral("You have entered both a UNC path and a mapped network drive. ") +
                QStringLiteral("The UNC path will be used. If you wish to use the mapped "
                               "network drive, ") +
                QStringLiteral("delete the UNC path and click 'Test' again."),
            vbOKOnly, QStringLiteral("2 paths entered"));
    }
    // Each early return restores the pointer first, so no message box is shown with the hourglass.
    WaitCursor wait;
    try {
        QString folder;
        if (!txtUNC->text().isEmpty()) {
            strNetPath = txtUNC->text();
            if (!NetworkFolder::isAcceptable(strNetPath)) {
                boolTestOK = false;
                wait.restore();
                // The example stands on a line of its own, so it is never broken.
                Dialogs::instance().MsgBox(
                    QStringLiteral("Please re-enter your UNC path. The format of the path "
                                   "should be:\r\n") +
                        QStringLiteral("\\\\Server\\sharedDrive\\ServerFile\\"),
                    vbOKOnly, QStringLiteral("Invalid UNC Path"));
                return;
            }
            // A share is used where it is mounted on this computer: that folder is what the
            // game opens its lists from, so that is the path kept.
            folder = NetworkFolder::localFolder(strNetPath);
        } else {
            // Only a folder the user chose in the list is tested: not the top of a drive,
            // nor "/", that merely happens to be on show.
            if (!Dir1->currentIndex().isValid()) {
                boolTestOK = false;
                wait.restore();
                Dialogs::instance().MsgBox(pleaseChooseText());
                return;
            }
            strNetPath = Dir1Path();
            folder = strNetPath;
        }
        if (!folder.isEmpty())
            strNetPath = folder;
        // Without the trailing separator, SaveSettings joins the content folders with a single
        // slash.
        strNetPath = NetworkFolder::withoutTrailingSeparator(strNetPath);

        switch (NetworkFolder::check(folder.isEmpty() ? QString() : strNetPath)) {
        case NetworkFolder::Check::Ok:
            showTestResult(true, testSuccessText() + strNetPath);
            break;
        case NetworkFolder::Check::NotWritable:
            showTestResult(false, testNotWritableText());
            break;
        case NetworkFolder::Check::Missing:
            showTestResult(false, testFailedText());
            break;
        }
    } catch (const std::exception &) {
        showTestResult(false, testFailedText());
    }
}

bool SettingsScreen::SaveSettings()
{
    Dialogs &dialogs = Dialogs::instance();
    // Untouched boxes both hold the placeholder and so match; an empty pair means no password.
    if (txtPassword->text() != txtpassword2->text()) {
        dialogs.MsgBox(QStringLiteral("The 2 passwords are different. Please check your passwords "
                                      "and try again. "));
        return false;
    }
    const bool network = optNetwork->isChecked();

    // Every check passes before anything is made: Set must be able to hold what is saved.
    const QString problem =
        SetFileSaveProblem(AppPaths::programFolder(),
                           SetFileLines(optIntro->isChecked(), QString(), network, strNetPath));
    if (!problem.isEmpty()) {
        dialogs.MsgBox(problem, vbOKOnly | vbExclamation);
        return false;
    }

    // A new network folder gets the four content folders before anything is written, so
    // that Set never names a folder the lists cannot be kept in.
    if (network) {
        // The folders are made in kDataFolders order; a failure part-way leaves the earlier ones
        // made but Set unchanged.
        for (const char *name : kDataFolders) {
            const QString sub = strNetPath + QLatin1Char('/') + QLatin1String(name);
            if (PathResolver::isDir(sub))
                continue;
            try {
                FileOps::makeFolder(sub);
            } catch (const RuntimeError &e) {
                dialogs.MsgBox(QStringLiteral("The folder \"%1\" could not be created in %2: %3\n"
                                              "The settings have not been saved.")
                                   .arg(QLatin1String(name), strNetPath, e.description()));
                return false;
            }
        }
    }

    // Writes Set whole or not at all, and says why when it cannot.
    const std::optional<SetContents> saved =
        SaveSetFile(AppPaths::programFolder(), optIntro->isChecked(), txtPassword->text(),
                    Common::strEditPassword, network, strNetPath);
    if (!saved)
        return false;
    // Common::boolPlayIntro is left alone, as SaveSetFile's header says: a changed introduction
    // setting takes effect at the next start.
    Common::strEditPassword = saved->editPassword;
    Common::strDataPath = saved->dataPath;
    boolChanged = false;
    dialogs.MsgBox(QStringLiteral("Save successful"));
    return true;
}

void SettingsScreen::goBack()
{
    // Yes runs the same test and save as the Save button and stays on the screen if either fails;
    // No leaves without saving.
    if (boolChanged) {
        const int answer =
            Dialogs::instance().MsgBox(QStringLiteral("Save changes?"), vbYesNoCancel);
        if (answer == vbCancel)
            return;
        if (answer == vbYes) {
            if (optNetwork->isChecked()) {
                TestPath();
                if (!boolTestOK)
                    return;
            }
            if (!SaveSettings())
                return;
        }
    }
    MainMenu::instance().Show();
    Unload();
}

void SettingsScreen::showProperties()
{
    // The sheet belongs to the engine; any Agent control reaches it. The screen makes its own
    // when the shared one is gone.
    try {
        Agent *agent = Common::objAgent;
        // When the shared Agent is missing or disconnected, the screen's own Agent1 is made once
        // and reused.
        if (!agent || !agent->Connected()) {
            if (!Agent1)
                Agent1 = Agent::create(this);
            agent = Agent1;
        }
        if (!agent)
            throw RuntimeError(RuntimeError::ObjectNotSet,
                               RuntimeError::standardDescription(RuntimeError::ObjectNotSet));
        agent->ShowDefaultCharacterProperties();
    } catch (const RuntimeError &e) {
        Dialogs::instance().MsgBox(
            QStringLiteral("The character properties cannot be shown at this time. ") +
            e.description());
    }
}
