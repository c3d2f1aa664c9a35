#pragma once

// The arithmetic keypad of the math quiz screens: ten digit keys and nine operator keys on a
// dark blue panel. A key does not type where the caret is: its symbol always goes to the end
// of the question box the screen routes it to (appendTo), so a child pressing keys builds
// the question left to right whatever was clicked before.
//
// Keys are numbered as two arrays: cmdNum(0..9) for the digits, cmdOperator(i) for the
// operators, where i is one of 0 "+", 1 "-", 2 "*", 3 "/", 4 "%", 8 "(", 9 ")", 11 "|",
// 12 "." (no keys 5, 6, 7 and 10). Disabling the panel (setEnabled(false)) switches every
// key off, as a demonstration needs while it types for itself.

#include <QFrame>
#include <QList>
#include <QString>

class Form;
class QPushButton;

class MathKeypad : public QFrame
{
    Q_OBJECT
public:
    // The panel's designed size in twips.
    static QSize designedSize() { return QSize(5265, 2085); }

    // Creates the keys; place() puts the panel and each key on the form at their designed
    // rectangles (the keys relative to the panel), so the form's scaler sizes them all.
    explicit MathKeypad(QWidget *parent);
    void place(Form &form, int left, int top);

    QPushButton *cmdNum(int index) const;
    // Null for an index without a key.
    QPushButton *cmdOperator(int index) const;
    // Every key, digits first.
    QList<QPushButton *> keys() const;

    // What a key appends: the digit of a cmdNum index, the sign of a cmdOperator index, and
    // nothing for an index without a key.
    static QString numSymbol(int index);
    static QString operatorSymbol(int index);
    // The operator indexes that have a key, in index order.
    static QList<int> operatorIndexes();

    // Appends the symbol at the end of a question box (a QLineEdit or a QPlainTextEdit) and
    // leaves the caret after it.
    static void appendTo(QWidget *box, const QString &symbol);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

Q_SIGNALS:
    // A key was clicked; symbol is what it appends.
    void keyClicked(const QString &symbol);

private:
    QList<QPushButton *> m_num;
    QList<QPushButton *> m_operator; // indexed 0..12, null where there is no key
};
