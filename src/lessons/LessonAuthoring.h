#pragma once

// What the two lesson authoring screens ("Create a Lesson" and "Edit Lesson") build alike:
// their grey face, picture boxes and wrapped labels, the fifteen add buttons in their
// panel, the box that shows the closing quiz, the row list's wiring to the inputs, and the
// pictures they show once loaded. Each screen keeps its own layout, captions and handling,
// and calls these while it builds its controls, in its own order.

#include "lessons/LessonFile.h"
#include "lessons/LessonRowList.h"

#include <QHash>
#include <QList>
#include <QString>
#include <initializer_list>
#include <utility>

class Form;
class GraphicalButton;
class QComboBox;
class QFont;
class QLabel;
class QLineEdit;
class QObject;
class QPlainTextEdit;

class LessonAuthoring
{
public:
    // Where an add button stands in its panel (left, top, width, height in twips).
    struct ButtonPlace
    {
        const char *member;
        int left, top, width, height;
    };

    static QFont times(double points, bool bold = false);

    // The screen's light grey face and its 9.75 point sans serif.
    static void setFace(Form &form);
    // A picture box at its place that stretches its picture; style is its look while it has
    // no picture.
    static QLabel *picture(Form &form, int left, int top, int width, int height,
                           const QString &style = QString());
    // A wrapped label, top left aligned, in the given font and style sheet.
    static QLabel *text(Form &form, const QString &caption, int left, int top, int width,
                        int height, const QFont &font, const char *style);
    // The screen's fifteen add buttons by member name, each at the panel's left and top plus
    // its own place. Add as Voiceover is hidden and off: voice-over rows are read from
    // lessons but not offered for new ones.
    static QHash<QString, GraphicalButton *> addButtons(Form &form, LessonRowList::Screen screen,
                                                        const QList<ButtonPlace> &places,
                                                        int panelLeft, int panelTop);
    // The box that shows the closing quiz's name (its kind in the "Tag" property).
    static QLabel *quizBox(Form &form);
    static LessonFile::Quiz quiz(const QLabel *lblQuiz);

    // Names and quiz names typed or chosen by authors are shown as they are.
    static void showLabelsAsPlainText(Form &form);
    // Gives each control its member's name, for finding a control by name.
    static void setNames(std::initializer_list<std::pair<QObject *, const char *>> names);

    // Fills the action box, binds the row list to the inputs, marks the lesson changed on
    // every change of the rows, and lets each add button run its command.
    static void wireRowList(Form &form, LessonRowList *lvw,
                            const QHash<QString, GraphicalButton *> &addButtons,
                            QPlainTextEdit *txtSpeech, QLineEdit *txtWeb, QComboBox *cboAction,
                            bool &boolDirty);

    // Once loaded: the game's button faces, the background and the input panel's star map
    // (a missing picture leaves the designed colour).
    static void loadPictures(Form &form, QLabel *background, QLabel *panel);
    static void showPicture(QLabel *box, const QString &programFile);

    // A designed width in twips as pixels at the screen's present scale.
    static int scaledPixels(const Form &form, int twips);
};
