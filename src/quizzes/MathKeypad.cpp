/*
 * A navy panel of ten digit keys and nine operator keys, each emitting keyClicked with its own
 * symbol. appendTo is a helper that adds a symbol at the end of a line edit or plain text box.
 * Operator keys sit in a 13-slot vector indexed by operator number, so slots 5, 6, 7 and 10 stay
 * null. place lays the keys out in twips through Form, and the event filter keeps the picture
 * keys' signs in step with their size.
 */
#include "MathKeypad.h"

#include "platform/ui/Form.h"

#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>

namespace {

// These are the layout units for place: each grid step is kKey + kGap = 480 twips, so the digit
// columns start at 120, 600 and 1080.
const int kKey = 405;      // a digit key's side, twips
const int kGap = 75;       // between keys
const int kMargin = 120;   // from the panel's edge
const int kOpWidth = 1095; // an operator key's width

// The operator keys' places: three rows beside the digits.
const int kOperatorRows[3][3] = {{0, 1, 2}, {3, 8, 9}, {12, 11, 4}};

QFont keyFont(double points)
{
    QFont f(QStringLiteral("Times New Roman"));
    f.setPointSizeF(points);
    f.setBold(true);
    return f;
}

// The four picture keys show the sign a child knows from school, drawn large.
QIcon signPicture(int index)
{
    // Only indexes 0 to 3 reach here, the operator keys with an empty caption. The picture shows
    // the school sign while the key still emits the plain symbol from operatorSymbol.
    static const QString signs[] = {QStringLiteral("+"), QString(QChar(0x2212)),
                                    QString(QChar(0x00D7)), QString(QChar(0x00F7))};
    QPixmap pm(48, 48);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(40);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(0x00, 0x00, 0x80));
    p.drawText(pm.rect(), Qt::AlignCenter, signs[index]);
    return QIcon(pm);
}

} // namespace

MathKeypad::MathKeypad(QWidget *parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("Frame2"));
    setFrameShape(QFrame::NoFrame);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0x00, 0x00, 0x80));
    setPalette(pal);

    const QString grey = QStringLiteral("QPushButton { background: #D8D8D8; color: black; "
                                        "border: 1px solid #606060; border-radius: 3px; }"
                                        "QPushButton:pressed { background: #A8A8A8; }"
                                        "QPushButton:disabled { color: #808080; }");
    for (int i = 0; i < 10; ++i) {
        auto *b = new QPushButton(QString::number(i), this);
        b->setObjectName(QStringLiteral("cmdNum%1").arg(i));
        b->setFont(keyFont(12));
        b->setStyleSheet(grey);
        // NoFocus keeps a click from taking keyboard focus away from wherever it is.
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QPushButton::clicked, this, [this, i] { Q_EMIT keyClicked(numSymbol(i)); });
        m_num.append(b);
    }
    // Sizing to the highest index, 12, lets m_operator be indexed directly by operator number.
    m_operator.resize(13, nullptr);
    for (int i : operatorIndexes()) {
        QString caption;
        double points = 12;
        switch (i) {
        case 4:
        case 8:
        case 9:
            caption = operatorSymbol(i);
            points = 24;
            break;
        case 11:
            caption = QStringLiteral("Fraction      |");
            points = 9.75; // the long caption fits the key
            break;
        case 12:
            caption = QStringLiteral("Dec point");
            break;
        default:
            break;
        }
        auto *b = new QPushButton(caption, this);
        // Keys 0 to 3 get no caption and become picture keys: their accessible name carries the
        // symbol, and the resizing filter is installed on these keys only.
        if (caption.isEmpty()) {
            b->setIcon(signPicture(i));
            b->setAccessibleName(operatorSymbol(i));
            b->installEventFilter(this);
        }
        b->setObjectName(QStringLiteral("cmdOperator%1").arg(i));
        b->setFont(keyFont(points));
        b->setStyleSheet(grey);
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QPushButton::clicked, this,
                [this, i] { Q_EMIT keyClicked(operatorSymbol(i)); });
        m_operator[i] = b;
    }
}

bool MathKeypad::eventFilter(QObject *watched, QEvent *event)
{
    // A picture key's sign grows with the key, as the screen is scaled.
    if (event->type() == QEvent::Resize) {
        // The cast holds because this filter is installed only on picture keys; a key 50 pixels
        // high gets a 40-pixel sign.
        auto *key = static_cast<QPushButton *>(watched);
        const int side = int(key->height() * 0.8);
        key->setIconSize(QSize(side, side));
    }
    return QFrame::eventFilter(watched, event);
}

void MathKeypad::place(Form &form, int left, int top)
{
    form.place(this, left, top, designedSize().width(), designedSize().height());
    // Keys are children of the panel: their rectangles are the panel's own coordinates,
    // which the form's scaler scales exactly as it scales the panel.
    auto cell = [](int col, int row) {
        return QPoint(kMargin + col * (kKey + kGap), kMargin + row * (kKey + kGap));
    };
    // Digits go in calculator order with 7 8 9 on top; -1 leaves a cell empty, so 0 sits alone
    // under 1.
    const int digitRows[4][3] = {{7, 8, 9}, {4, 5, 6}, {1, 2, 3}, {0, -1, -1}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c)
            if (digitRows[r][c] >= 0) {
                const QPoint p = cell(c, r);
                form.place(m_num.at(digitRows[r][c]), p.x(), p.y(), kKey, kKey);
            }
    // Operators start two gaps to the right of the digit block: 120 + 3 * 480 + 150 = 1710.
    const int opLeft = kMargin + 3 * (kKey + kGap) + 2 * kGap;
    // Three operator rows fill the digit block's height: (1620 + 225 - 150) / 3 = 565, and 3 * 565
    // + 2 * 75 = 1845, which equals four digit rows with three gaps.
    const int opHeight = (4 * kKey + 3 * kGap - 2 * kGap) / 3;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            form.place(m_operator.at(kOperatorRows[r][c]), opLeft + c * (kOpWidth + kGap),
                       kMargin + r * (opHeight + kGap), kOpWidth, opHeight);
}

QPushButton *MathKeypad::cmdNum(int index) const
{
    // An index outside 0 to 9 gives null.
    return index >= 0 && index < m_num.size() ? m_num.at(index) : nullptr;
}

QPushButton *MathKeypad::cmdOperator(int index) const
{
    // Unused slots 5, 6, 7 and 10 give null just as an out-of-range index does.
    return index >= 0 && index < m_operator.size() ? m_operator.at(index) : nullptr;
}

QList<QPushButton *> MathKeypad::keys() const
{
    // Digits 0 to 9 come first, then the nine operators in operatorIndexes order, which skips the
    // null slots.
    QList<QPushButton *> all = m_num;
    for (int i : operatorIndexes())
        all.append(m_operator.at(i));
    return all;
}

QString MathKeypad::numSymbol(int index)
{
    return index >= 0 && index <= 9 ? QString::number(index) : QString();
}

QString MathKeypad::operatorSymbol(int index)
{
    // The keys emit "*" and "/" for multiplication and division, and "|" for the Fraction key.
    switch (index) {
    case 0:
        return QStringLiteral("+");
    case 1:
        return QStringLiteral("-");
    case 2:
        return QStringLiteral("*");
    case 3:
        return QStringLiteral("/");
    case 4:
        return QStringLiteral("%");
    case 8:
        return QStringLiteral("(");
    case 9:
        return QStringLiteral(")");
    case 11:
        return QStringLiteral("|");
    case 12:
        return QStringLiteral(".");
    default:
        return {};
    }
}

QList<int> MathKeypad::operatorIndexes()
{
    return {0, 1, 2, 3, 4, 8, 9, 11, 12};
}

void MathKeypad::appendTo(QWidget *box, const QString &symbol)
{
    // The symbol is appended at the end whatever the cursor position, and the cursor is left after
    // it; any other widget type is left untouched.
    if (auto *line = qobject_cast<QLineEdit *>(box)) {
        line->setText(line->text() + symbol);
        line->setCursorPosition(line->text().size());
    } else if (auto *text = qobject_cast<QPlainTextEdit *>(box)) {
        QTextCursor c = text->textCursor();
        c.movePosition(QTextCursor::End);
        c.insertText(symbol);
        text->setTextCursor(c);
    }
}
