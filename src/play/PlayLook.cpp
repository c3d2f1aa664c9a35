/*
 * Gives the play screens one look: forms get the shared background and caption colours, and labels
 * and buttons are made as children of the given parent in Times New Roman at 14.25 points.
 */
#include "PlayLook.h"

#include "platform/files/AppPaths.h"
#include "platform/ui/GraphicalButton.h"

#include <QLabel>
#include <QPixmap>

namespace PlayLook {

void paintForm(QWidget *form)
{
    QPalette pal = form->palette();
    pal.setColor(QPalette::Window, kBack);
    pal.setColor(QPalette::WindowText, kCaption);
    form->setPalette(pal);
}

QLabel *label(QWidget *parent, const QString &caption)
{
    auto *l = new QLabel(caption, parent);
    QFont f(QStringLiteral("Times New Roman"));
    f.setPointSizeF(14.25);
    l->setFont(f);
    // Plain text, so a caption is never read as rich text markup.
    l->setTextFormat(Qt::PlainText);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, kCaption);
    l->setPalette(p);
    return l;
}

GraphicalButton *button(QWidget *parent, const QString &caption)
{
    auto *b = new GraphicalButton(caption, parent);
    QFont f(QStringLiteral("Times New Roman"));
    f.setPointSizeF(14.25);
    f.setBold(true);
    b->setFont(f);
    // StrongFocus lets a button take focus both by Tab and by click.
    b->setFocusPolicy(Qt::StrongFocus);
    return b;
}

} // namespace PlayLook
