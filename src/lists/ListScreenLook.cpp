/*
 * Creates and styles a screen's controls on a Form at designed coordinates. The constructor sets
 * the window colour and base font. area or setOrigin sets an offset that place, label, stepNumber,
 * button and areaHeading add to their left and top, while picture, background and heading use
 * designed coordinates as given. finish runs after the controls are built: it makes every label
 * then on the form plain text and names the given objects. loadPictures puts on the button faces
 * and pixmaps, leaving the style's colour where a file gives no picture.
 */
#include "ListScreenLook.h"

#include "platform/files/AppPaths.h"
#include "platform/files/ProgramFile.h"
#include "platform/ui/Form.h"
#include "platform/ui/GraphicalButton.h"

#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>

QFont ListScreenLook::times(double points, bool bold, bool underline)
{
    QFont f(QStringLiteral("Times New Roman"));
    f.setPointSizeF(points);
    f.setBold(bold);
    f.setUnderline(underline);
    return f;
}

ListScreenLook::ListScreenLook(Form &form, const QColor &window, double fontPoints)
    : m_form(form)
{
    // Without autoFillBackground the Window colour set below is not painted behind the form.
    form.setAutoFillBackground(true);
    QPalette pal = form.palette();
    pal.setColor(QPalette::Window, window);
    form.setPalette(pal);
    form.setFont(times(fontPoints));
}

// The origin starts at 0, 0 and stays until the next setOrigin or area call.
void ListScreenLook::setOrigin(int left, int top)
{
    m_left = left;
    m_top = top;
}

void ListScreenLook::place(QWidget *control, int left, int top, int width, int height)
{
    // For example, after area(600, 300, ...), place(c, 120, 60, ...) puts c at 720, 360 on the
    // form.
    m_form.place(control, m_left + left, m_top + top, width, height);
}

QLabel *ListScreenLook::picture(int left, int top, int width, int height, const QString &style)
{
    auto *p = new QLabel(&m_form);
    p->setScaledContents(true);
    if (!style.isEmpty())
        p->setStyleSheet(style);
    // Placed through the form directly, so the current origin is ignored.
    m_form.place(p, left, top, width, height);
    return p;
}

QLabel *ListScreenLook::background()
{
    // Covers the whole designed area from 0, 0, whatever the window's current size.
    const QSize designed = m_form.scaler().designedSize();
    return picture(0, 0, designed.width(), designed.height());
}

QLabel *ListScreenLook::area(int left, int top, int width, int height, const QString &style)
{
    QLabel *p = picture(left, top, width, height, style);
    // The area box itself is placed before it becomes the origin, so it is not shifted by its own
    // left and top.
    setOrigin(left, top);
    return p;
}

QLabel *ListScreenLook::areaHeading(const QString &text, double points, int left, int top,
                                    int width, int height)
{
    auto *head = new QLabel(text, &m_form);
    head->setFont(times(points, true));
    head->setStyleSheet(QString::fromLatin1(kYellow));
    place(head, left, top, width, height);
    return head;
}

QLabel *ListScreenLook::label(const QString &text, int left, int top, int width, int height,
                              const std::optional<QFont> &font)
{
    auto *lb = new QLabel(text, &m_form);
    lb->setWordWrap(true);
    if (font)
        lb->setFont(*font);
    lb->setStyleSheet(QString::fromLatin1(kLightYellow));
    lb->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    place(lb, left, top, width, height);
    return lb;
}

QLabel *ListScreenLook::stepNumber(int number, double points, int left, int top, int width,
                                   int height)
{
    auto *n = new QLabel(QString::number(number), &m_form);
    n->setFont(times(points));
    n->setStyleSheet(QString::fromLatin1(kLightYellow));
    n->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    place(n, left, top, width, height);
    return n;
}

GraphicalButton *ListScreenLook::button(const QString &caption, int left, int top, int width,
                                        int height, const std::optional<QFont> &font)
{
    auto *b = new GraphicalButton(caption, &m_form);
    if (font)
        b->setFont(*font);
    place(b, left, top, width, height);
    return b;
}

QLabel *ListScreenLook::heading(const QString &text, int left, int top, int width, int height)
{
    auto *head = new QLabel(text, &m_form);
    head->setFont(times(14.25, true));
    head->setStyleSheet(QStringLiteral("color: #000040; background: transparent;"));
    head->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Like picture, the heading uses designed coordinates as given, not the origin.
    m_form.place(head, left, top, width, height);
    return head;
}

QTreeWidget *ListScreenLook::list(const QStringList &headers)
{
    return newList(&m_form, headers);
}

QTreeWidget *ListScreenLook::newList(QWidget *parent, const QStringList &headers)
{
    auto *list = new QTreeWidget(parent);
    list->setColumnCount(int(headers.size()));
    list->setHeaderLabels(headers);
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The last column does not stretch, so the columns keep the widths the caller gives them.
    list->header()->setStretchLastSection(false);
    return list;
}

QTreeWidgetItem *ListScreenLook::selectedRow(QTreeWidget *list)
{
    QTreeWidgetItem *row = list->currentItem();
    // A list can have a current item that is not selected, so both tests are needed before a row
    // counts as chosen.
    return row && row->isSelected() ? row : nullptr;
}

void ListScreenLook::finish(std::initializer_list<std::pair<QObject *, const char *>> names)
{
    // Only labels that exist at this call are covered, so a label added after finish can still
    // show markup.
    for (QLabel *lb : m_form.findChildren<QLabel *>())
        lb->setTextFormat(Qt::PlainText);
    for (const auto &[object, name] : names)
        object->setObjectName(QString::fromLatin1(name));
}

void ListScreenLook::loadPictures(Form &form, QLabel *background, const QString &backgroundFile,
                                  const QList<QLabel *> &panels, const QString &panelFile)
{
    GraphicalButton::putGameFace(form.findChildren<GraphicalButton *>());
    const QPixmap picture = ProgramFile::pixmap(AppPaths::programFile(backgroundFile));
    // A null pixmap leaves the background's style colour in place; the panels below are treated
    // the same way.
    if (!picture.isNull())
        background->setPixmap(picture);
    const QPixmap panel = ProgramFile::pixmap(AppPaths::programFile(panelFile));
    if (!panel.isNull())
        for (QLabel *p : panels)
            p->setPixmap(panel);
}
