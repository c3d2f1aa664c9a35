#pragma once

// The look the play screens share: dark blue, light grey captions; on the two players
// screens Times New Roman 14.25 for labels and bold for buttons, Arial 14.25 for the choices
// and name boxes.

#include <QColor>
#include <QString>
#include <initializer_list>

class GraphicalButton;
class QLabel;
class QWidget;

namespace PlayLook {

inline const QColor kBack{0, 0, 128};           // &H00800000&
inline const QColor kCaption{0xE0, 0xE0, 0xE0}; // &H00E0E0E0&
inline const QColor kNameBox{0xFF, 0xFF, 0xC0}; // &H00C0FFFF&

// The players screens' designed size in twips: 800 x 600 pixels, scaled up on larger screens.
inline constexpr int kWidth = 12000;
inline constexpr int kHeight = 9000;

void paintForm(QWidget *form);
QLabel *label(QWidget *parent, const QString &caption);
GraphicalButton *button(QWidget *parent, const QString &caption);
} // namespace PlayLook
