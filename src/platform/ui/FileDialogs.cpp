#include "FileDialogs.h"

#include "Dialogs.h"
#include "Waits.h"

#include <QApplication>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHeaderView>
#include <QRegularExpression>
#include <QScreen>
#include <QTreeView>

namespace {

class RealFileDialogs : public FileDialogs
{
public:
    QString ShowOpen(const QString &filter) override
    {
        Waits::DepthGuard depth; // forms unloaded meanwhile stay alive until the box closes
        QFileDialog box(dialogParentWindow());
        box.setFileMode(QFileDialog::ExistingFile);
        box.setAcceptMode(QFileDialog::AcceptOpen);
        box.setOption(QFileDialog::DontUseNativeDialog, true);
        box.setOption(QFileDialog::HideNameFilterDetails, true);
        box.setNameFilter(qtFilter(filter));
        fitToScreen(box);
        if (box.exec() != QDialog::Accepted || box.selectedFiles().isEmpty())
            return {};
        return box.selectedFiles().constFirst();
    }

private:
    // Qt's own size leaves the detail view's Size and Date columns cut on a screen of
    // 1024 x 768: the box takes most of the stage (up to a comfortable width), the name
    // column the room the other columns leave.
    static void fitToScreen(QFileDialog &box)
    {
        const QWidget *over = box.parentWidget() ? box.parentWidget()->window() : nullptr;
        const QScreen *screen = QGuiApplication::primaryScreen();
        const QRect room =
            over ? over->geometry() : (screen ? screen->availableGeometry() : QRect());
        if (room.isEmpty())
            return;
        const QSize hint = box.sizeHint();
        box.resize(qMin(room.width() * 9 / 10, qMax(hint.width(), 900)),
                   qMin(room.height() * 8 / 10, qMax(hint.height(), 540)));
        if (auto *details = box.findChild<QTreeView *>(QStringLiteral("treeView"))) {
            QHeaderView *header = details->header();
            header->setStretchLastSection(false);
            header->setSectionResizeMode(QHeaderView::ResizeToContents);
            header->setSectionResizeMode(0, QHeaderView::Stretch);
        }
    }
};

RealFileDialogs g_real;
FileDialogs *g_current = &g_real;

QString anyCase(const QString &pattern)
{
    QString out;
    for (const QChar c : pattern) {
        const QChar lower = c.toLower();
        const QChar upper = c.toUpper();
        if (lower != upper)
            out += QLatin1Char('[') + lower + upper + QLatin1Char(']');
        else
            out += c;
    }
    return out;
}

} // namespace

FileDialogs &FileDialogs::instance()
{
    return *g_current;
}

void FileDialogs::install(FileDialogs *dialogs)
{
    g_current = dialogs ? dialogs : &g_real;
}

QStringList FileDialogs::patterns(const QString &filter)
{
    const int bar = filter.indexOf(QLatin1Char('|'));
    const QString list = bar < 0 ? filter : filter.mid(bar + 1);
    QStringList out;
    for (const QString &p : list.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString t = p.trimmed();
        if (!t.isEmpty())
            out << t;
    }
    return out;
}

QString FileDialogs::qtFilter(const QString &filter)
{
    const int bar = filter.indexOf(QLatin1Char('|'));
    // Qt takes the patterns from the entry's last parentheses; the box is told to show only
    // the text before them, which is the filter's own shown part.
    const QString shown = bar < 0 ? QString() : filter.left(bar);
    QStringList spelled;
    for (const QString &p : patterns(filter))
        spelled << anyCase(p);
    return shown + QStringLiteral(" (") + spelled.join(QLatin1Char(' ')) + QLatin1Char(')');
}

bool FileDialogs::matches(const QString &filter, const QString &fileName)
{
    for (const QString &p : patterns(filter)) {
        const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(p),
                                    QRegularExpression::CaseInsensitiveOption);
        if (re.match(fileName).hasMatch())
            return true;
    }
    return false;
}

QString ScriptedFileDialogs::ShowOpen(const QString &filter)
{
    m_filters << filter;
    if (m_answers.isEmpty())
        return {};
    const std::optional<QString> next = m_answers.takeFirst();
    return next.value_or(QString());
}
