#pragma once

// The look the list creators and editors share: the screen's colour and font, pictures
// covered by the background or the star map, light yellow instructions and step numbers
// placed inside a panel, the dark heading, the list box, and the game's button faces.
// A screen makes one while it builds its controls; the areas it places controls in are
// set with setOrigin (or area), and every control is placed at the origin plus its own left
// and top.

#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>
#include <initializer_list>
#include <optional>
#include <utility>

class Form;
class GraphicalButton;
class QColor;
class QLabel;
class QObject;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

class ListScreenLook
{
public:
    static constexpr const char *kLightYellow = "color: #FFFFC0; background: transparent;";
    static constexpr const char *kYellow = "color: #FFFF00; background: transparent;";
    // The panels' colour while their picture is missing.
    static constexpr const char *kNavyPanel = "background: #202848;";

    static QFont times(double points, bool bold = false, bool underline = false);

    // Gives the screen its colour and its font.
    ListScreenLook(Form &form, const QColor &window, double fontPoints);

    void setOrigin(int left, int top);
    // Places a control at the origin plus its designed left and top.
    void place(QWidget *control, int left, int top, int width, int height);

    // A picture box at its designed place (not moved by the origin); style is its colour
    // while the picture is missing.
    QLabel *picture(int left, int top, int width, int height, const QString &style = QString());
    // The whole screen's background picture.
    QLabel *background();
    // An area of the screen: a picture box of the style's colour, which becomes the origin.
    QLabel *area(int left, int top, int width, int height, const QString &style);
    // An area's yellow bold heading.
    QLabel *areaHeading(const QString &text, double points, int left, int top, int width,
                        int height);
    // A wrapped light yellow instruction, at its top left. A control's font is given before
    // it is placed: the place keeps it as the font the control is designed with.
    QLabel *label(const QString &text, int left, int top, int width, int height,
                  const std::optional<QFont> &font = std::nullopt);
    // A step's number in light yellow.
    QLabel *stepNumber(int number, double points, int left, int top, int width, int height);
    GraphicalButton *button(const QString &caption, int left, int top, int width, int height,
                            const std::optional<QFont> &font = std::nullopt);
    // The screen's dark heading at the top, level with its box's middle.
    QLabel *heading(const QString &text, int left, int top, int width, int height);
    // The list box, in report form: one row selectable at a time, no cell edited in place.
    QTreeWidget *list(const QStringList &headers);
    static QTreeWidget *newList(QWidget *parent, const QStringList &headers);
    // The row the user has selected in a list box, or none.
    static QTreeWidgetItem *selectedRow(QTreeWidget *list);

    // Text on the screen's labels is shown as it is, never as markup; and the controls get
    // their names.
    void finish(std::initializer_list<std::pair<QObject *, const char *>> names);

    // The game's face on every button, the background picture and the panels' picture,
    // each read from the program folder; a missing picture leaves the designed colour.
    static void loadPictures(Form &form, QLabel *background, const QString &backgroundFile,
                             const QList<QLabel *> &panels, const QString &panelFile);

private:
    Form &m_form;
    int m_left = 0;
    int m_top = 0;
};
