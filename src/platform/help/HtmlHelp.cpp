#include "HtmlHelp.h"

#include "platform/files/AppPaths.h"
#include "platform/files/ProgramFile.h"
#include "platform/ui/EndProgram.h"
#include "platform/ui/Stage.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QShortcut>
#include <QSplitter>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace {

QString g_folder;
QPointer<HelpWindow> g_window;
bool g_helpShutdownRegistered = false;

// The generated page shown when a topic is missing.
const QString kNotFoundScheme = QStringLiteral("quorbel-help");

// The reading order of the contents: from first steps to the authoring pages and the
// settings, each page near the pages it leads to.
const QStringList kTopicOrder = {
    QStringLiteral("Introduction.htm"),
    QStringLiteral("Playing the Game.htm"),
    QStringLiteral("Adding, Editing and Deleting Lists.htm"),
    QStringLiteral("Add a New Spelling List.htm"),
    QStringLiteral("Edit a Spelling List.htm"),
    QStringLiteral("Tips on Pronunciation.htm"),
    QStringLiteral("Add a New Quiz.htm"),
    QStringLiteral("Edit a Quiz.htm"),
    QStringLiteral("Add a New Math Quiz.htm"),
    QStringLiteral("Edit a Math Quiz.htm"),
    QStringLiteral("Add a New Lesson.htm"),
    QStringLiteral("Edit a Lesson.htm"),
    QStringLiteral("Exporting and Importing Lists.htm"),
    QStringLiteral("Settings1.htm"),
};

bool isHelpPage(const QString &name)
{
    return name.endsWith(QLatin1String(".htm"), Qt::CaseInsensitive) ||
           name.endsWith(QLatin1String(".html"), Qt::CaseInsensitive);
}

// The title of a page, or its file name without the extension when it has none.
QString titleOf(const QString &path)
{
    // A help page is one of the program's own files: a FIFO or a device in its place is never
    // waited on.
    QByteArray bytes;
    QString title;
    if (ProgramFile::read(path, &bytes, ProgramFile::kMaxPictureBytes)) {
        const QString head = QString::fromLatin1(bytes.left(4096));
        static const QRegularExpression re(QStringLiteral("<title>(.*?)</title>"),
                                           QRegularExpression::CaseInsensitiveOption |
                                               QRegularExpression::DotMatchesEverythingOption);
        const auto m = re.match(head);
        if (m.hasMatch())
            title = m.captured(1).simplified();
    }
    if (title.isEmpty())
        title = QFileInfo(path).completeBaseName();
    return title.replace(QLatin1String("&amp;"), QLatin1String("&"));
}

// A topic names a page, never a path: whatever comes before the last separator is dropped,
// so a topic cannot reach outside the help folder.
QString bareTopic(const QString &topic)
{
    QString name = topic;
    const qsizetype sep =
        std::max(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
    if (sep >= 0)
        name = name.mid(sep + 1);
    return name.trimmed();
}

class HelpBrowser : public QTextBrowser
{
public:
    using QTextBrowser::QTextBrowser;

    QVariant loadResource(int type, const QUrl &name) override
    {
        if (name.scheme() == kNotFoundScheme)
            return notFoundPage();
        // Pages, pictures and the style sheet come from the help folder alone.
        if (!name.isLocalFile() && !name.isRelative())
            return {};
        // Pages, their pictures and the style sheet are the program's own files, read as every
        // one of them is (a FIFO or a device in the help folder would hold the window for
        // good). Every page is in the help folder, so a relative name is looked for there
        // (while a page loads, the browser's source is still the page before it). An empty
        // answer, not none: with none the document would open the file itself.
        const QUrl url =
            name.isRelative()
                ? QUrl::fromLocalFile(HelpFiles::folder() + QLatin1Char('/')).resolved(name)
                : name;
        if (url.isLocalFile()) {
            QByteArray bytes;
            ProgramFile::read(url.toLocalFile(), &bytes, ProgramFile::kMaxPictureBytes);
            return bytes;
        }
        return QTextBrowser::loadResource(type, name);
    }

private:
    static QString notFoundPage()
    {
        // The pages' own style sheet gives this page the same look, when it is there.
        const QString css = QDir(HelpFiles::folder()).filePath(QStringLiteral("help.css"));
        const QString link =
            QFileInfo::exists(css)
                ? QStringLiteral("<link rel=\"stylesheet\" type=\"text/css\" href=\"%1\">")
                      .arg(QUrl::fromLocalFile(css).toString(QUrl::FullyEncoded))
                : QString();
        const QStringList topics = HelpFiles::topics();
        if (topics.isEmpty())
            return QStringLiteral("<html><head><title>%1</title></head><body>"
                                  "<h1>%1</h1><p><b>%2</b></p></body></html>")
                .arg(HelpWindow::windowTitleText(), HelpWindow::filesMissingText());
        QString html = QStringLiteral("<html><head><title>%1</title>%3</head><body>"
                                      "<h1>%1</h1><p><b>%2</b></p>"
                                      "<p>Choose a page from the list:</p><ul>")
                           .arg(HelpWindow::windowTitleText(), HelpWindow::notFoundText(), link);
        for (const QString &topic : topics) {
            const QString path = HelpFiles::pathOf(topic);
            html += QStringLiteral("<li><a href=\"%1\">%2</a></li>")
                        .arg(QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded),
                             titleOf(path).toHtmlEscaped());
        }
        html += QStringLiteral("</ul></body></html>");
        return html;
    }
};

} // namespace

namespace HelpFiles {

QString folder()
{
    if (!g_folder.isEmpty())
        return g_folder;
    return QDir(AppPaths::executableFolder()).filePath(QStringLiteral("help"));
}

void setFolder(const QString &folder)
{
    g_folder = folder;
}

QStringList topics()
{
    const QStringList files = QDir(folder()).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    QStringList pages;
    for (const QString &f : files)
        if (isHelpPage(f))
            pages.append(f);
    QStringList ordered;
    for (const QString &known : kTopicOrder) {
        for (const QString &page : pages) {
            if (page.compare(known, Qt::CaseInsensitive) == 0) {
                ordered.append(page);
                break;
            }
        }
    }
    for (const QString &page : pages)
        if (!ordered.contains(page))
            ordered.append(page);
    return ordered;
}

QString pathOf(const QString &topic)
{
    const QString name = bareTopic(topic);
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return {};
    const QDir dir(folder());
    const QStringList files = dir.entryList(QDir::Files);
    for (const QString &f : files)
        if (f.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(f);
    return {};
}

} // namespace HelpFiles

HelpWindow *HelpWindow::current()
{
    return g_window.data();
}

HelpWindow *HelpWindow::ensure()
{
    if (!g_window)
        g_window = new HelpWindow();
    return g_window.data();
}

// While the game's full-screen stage is up, the help window belongs to it, so that a click
// on the game does not bury the help behind a screen-sized window.
static QWidget *helpOwner()
{
    return Stage::exists() ? &Stage::instance() : nullptr;
}

HelpWindow::HelpWindow()
    : QWidget(helpOwner(), Qt::Window)
    , m_contents(new QListWidget)
    , m_browser(new HelpBrowser)
    , m_back(new QPushButton(QStringLiteral("Back")))
    , m_forward(new QPushButton(QStringLiteral("Forward")))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(windowTitleText());
    setObjectName(QStringLiteral("HelpWindow"));

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_back);
    buttons->addWidget(m_forward);
    buttons->addStretch();
    m_back->setEnabled(false);
    m_forward->setEnabled(false);

    auto *splitter = new QSplitter;
    splitter->addWidget(m_contents);
    splitter->addWidget(m_browser);
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({230, 630});
    splitter->setChildrenCollapsible(false);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(splitter, 1);

    m_contents->setSpacing(2);
    m_browser->setOpenLinks(false);
    m_browser->setOpenExternalLinks(false);
    m_browser->setSearchPaths({HelpFiles::folder()});
    connect(m_browser, &QTextBrowser::anchorClicked, this, &HelpWindow::followLink);
    connect(m_browser, &QTextBrowser::sourceChanged, this, &HelpWindow::sourceChanged);
    connect(m_browser, &QTextBrowser::backwardAvailable, m_back, &QWidget::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, m_forward, &QWidget::setEnabled);
    connect(m_back, &QPushButton::clicked, m_browser, &QTextBrowser::backward);
    connect(m_forward, &QPushButton::clicked, m_browser, &QTextBrowser::forward);
    connect(m_contents, &QListWidget::currentItemChanged, this, [this](QListWidgetItem *item) {
        if (!m_syncing && item)
            showTopic(item->data(Qt::UserRole).toString());
    });

    fillContents();

    // Escape closes the help, as it closes the game's other small windows.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, this, &QWidget::close);

    fitToStage();
}

void HelpWindow::fitToStage()
{
    QRect area;
    if (Stage::exists() && Stage::instance().isVisible()) {
        const Stage &stage = Stage::instance();
        area = QRect(stage.mapToGlobal(QPoint(0, 0)), stage.size());
    } else if (const QScreen *s = QGuiApplication::primaryScreen()) {
        area = s->availableGeometry();
    }
    if (area.isEmpty())
        area = QRect(0, 0, 880, 640);
    // Room is left for the window's frame and title bar, which the window system adds
    // outside the size set here.
    constexpr int kFrameWidth = 16, kFrameHeight = 48;
    const QSize size(std::min(880, area.width() - kFrameWidth - 24),
                     std::min(640, area.height() - kFrameHeight - 24));
    resize(size.expandedTo(QSize(320, 240)).boundedTo(area.size()));
    move(area.left() + (area.width() - width()) / 2,
         area.top() + kFrameHeight - 8 + (area.height() - kFrameHeight - height()) / 2);
}

HelpWindow::~HelpWindow() = default;

void HelpWindow::fillContents()
{
    m_syncing = true;
    m_contents->clear();
    for (const QString &topic : HelpFiles::topics()) {
        auto *item = new QListWidgetItem(titleOf(HelpFiles::pathOf(topic)), m_contents);
        item->setData(Qt::UserRole, topic);
        item->setToolTip(topic);
    }
    m_syncing = false;
}

bool HelpWindow::showTopic(const QString &topic)
{
    QString name = bareTopic(topic);
    QString fragment;
    const qsizetype hash = name.indexOf(QLatin1Char('#'));
    if (hash >= 0) {
        fragment = name.mid(hash + 1);
        name.truncate(hash);
    }
    QString path = HelpFiles::pathOf(name);
    if (path.isEmpty() && !isHelpPage(name))
        path = HelpFiles::pathOf(name + QLatin1String(".htm"));
    if (path.isEmpty()) {
        showNotFound(topic);
        return false;
    }
    QUrl url = QUrl::fromLocalFile(path);
    if (!fragment.isEmpty())
        url.setFragment(fragment);
    if (m_browser->source() != url)
        m_browser->setSource(url, QTextDocument::HtmlResource);
    return true;
}

QString HelpWindow::currentTopic() const
{
    const QUrl url = m_browser->source();
    if (!url.isLocalFile())
        return {};
    return QFileInfo(url.toLocalFile()).fileName();
}

void HelpWindow::showNotFound(const QString &)
{
    fillContents(); // pages may have been added since the window opened
    m_browser->setSource(QUrl(kNotFoundScheme + QStringLiteral(":contents")),
                         QTextDocument::HtmlResource);
}

void HelpWindow::followLink(const QUrl &link)
{
    // Only pages of the help folder open here; web and mail addresses open nothing.
    const QUrl url = m_browser->source().resolved(link);
    if (!url.isLocalFile())
        return;
    const QFileInfo target(url.toLocalFile());
    const QString helpDir = QFileInfo(HelpFiles::folder()).canonicalFilePath();
    const QString found = HelpFiles::pathOf(target.fileName());
    if (found.isEmpty() || helpDir.isEmpty() ||
        QFileInfo(target.absolutePath()).canonicalFilePath() != helpDir)
        return;
    QUrl page = QUrl::fromLocalFile(found);
    page.setFragment(url.fragment());
    if (page == m_browser->source())
        m_browser->scrollToAnchor(url.fragment());
    else
        m_browser->setSource(page, QTextDocument::HtmlResource);
}

void HelpWindow::sourceChanged(const QUrl &url)
{
    // The browser may tell of the new page before source() reports it.
    selectInContents(url.isLocalFile() ? QFileInfo(url.toLocalFile()).fileName() : QString());
}

void HelpWindow::selectInContents(const QString &topic)
{
    m_syncing = true;
    QListWidgetItem *match = nullptr;
    for (int i = 0; i < m_contents->count(); ++i) {
        QListWidgetItem *item = m_contents->item(i);
        if (!topic.isEmpty() &&
            item->data(Qt::UserRole).toString().compare(topic, Qt::CaseInsensitive) == 0)
            match = item;
    }
    m_contents->setCurrentItem(match);
    if (!match)
        m_contents->clearSelection();
    m_syncing = false;
}

void HtmlHelp(const QString &topic)
{
    if (!g_helpShutdownRegistered) {
        g_helpShutdownRegistered = true;
        Program::addShutdownStep(HtmlHelpCloseAll);
    }
    HelpWindow *w = HelpWindow::ensure();
    w->showTopic(topic);
    if (!w->isVisible())
        w->fitToStage(); // the stage may have changed since the window was last shown
    if (w->isMinimized())
        w->showNormal();
    else
        w->show();
    w->raise();
    w->activateWindow();
}

void HtmlHelpCloseAll()
{
    HelpWindow *w = g_window.data();
    g_window = nullptr;
    if (w)
        w->close(); // deletes itself
}
