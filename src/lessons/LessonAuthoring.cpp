/*
 * Helpers that give the lesson creation and editing screens the same look and wiring: fonts,
 * background, pictures, labels, the add buttons and the row list's inputs. addButtons builds one
 * button per LessonRowList add command. wireRowList then connects each of those buttons to Add
 * with its member name and marks the lesson changed whenever the row list changes.
 */
#include "LessonAuthoring.h"

#include "lessons/AnimationTable.h"
#include "platform/files/AppPaths.h"
#include "platform/files/ProgramFile.h"
#include "platform/ui/Form.h"
#include "platform/ui/GraphicalButton.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

QFont LessonAuthoring::times(double points, bool bold)
{
    // The family is only requested; if it is missing, Qt substitutes another font.
    QFont f(QStringLiteral("Times New Roman"));
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

void LessonAuthoring::setFace(Form &form)
{
    form.setAutoFillBackground(true);
    QPalette pal = form.palette();
    // This colour only shows because auto-fill was switched on just above.
    pal.setColor(QPalette::Window, QColor(0xE0, 0xE0, 0xE0));
    form.setPalette(pal);
    QFont sans(QStringLiteral("MS Sans Serif"));
    sans.setPointSizeF(9.75);
    form.setFont(sans);
}

QLabel *LessonAuthoring::picture(Form &form, int left, int top, int width, int height,
                                 const QString &style)
{
    auto *p = new QLabel(&form);
    // Scaled contents stretch any pixmap to the label's placed size rather than keeping its own
    // proportions.
    p->setScaledContents(true);
    if (!style.isEmpty())
        p->setStyleSheet(style);
    form.place(p, left, top, width, height);
    return p;
}

QLabel *LessonAuthoring::text(Form &form, const QString &caption, int left, int top, int width,
                              int height, const QFont &font, const char *style)
{
    auto *lb = new QLabel(caption, &form);
    lb->setWordWrap(true);
    lb->setFont(font);
    lb->setStyleSheet(QString::fromLatin1(style));
    lb->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    form.place(lb, left, top, width, height);
    return lb;
}

QHash<QString, GraphicalButton *> LessonAuthoring::addButtons(Form &form,
                                                              LessonRowList::Screen screen,
                                                              const QList<ButtonPlace> &places,
                                                              int panelLeft, int panelTop)
{
    QHash<QString, GraphicalButton *> buttons;
    // Every command gets a button and a hash entry, keyed by the face's member name. That name is
    // also the button's object name and the argument later passed to Add.
    for (const LessonRowList::AddCommand &command : LessonRowList::addCommands()) {
        const LessonRowList::Face &face = command.face(screen);
        auto *b = new GraphicalButton(face.caption, &form);
        b->setObjectName(face.member);
        buttons.insert(face.member, b);
        // A button with no matching ButtonPlace is still created and stored, but is never given a
        // position.
        for (const ButtonPlace &p : places)
            if (face.member == QLatin1String(p.member))
                form.place(b, panelLeft + p.left, panelTop + p.top, p.width, p.height);
    }
    GraphicalButton *voiceover = buttons.value(QStringLiteral("cmdAddVoiceover"));
    // The voiceover button exists so lookups by member find it, but it is hidden and disabled, so
    // it can never be clicked.
    voiceover->setVisible(false);
    voiceover->setEnabled(false);
    return buttons;
}

QLabel *LessonAuthoring::quizBox(Form &form)
{
    auto *box = new QLabel(&form);
    box->setFrameShape(QFrame::Box);
    box->setAlignment(Qt::AlignCenter);
    box->setAutoFillBackground(true);
    return box;
}

LessonFile::Quiz LessonAuthoring::quiz(const QLabel *lblQuiz)
{
    LessonFile::Quiz q;
    q.name = lblQuiz->text();
    q.kind = lblQuiz->property("Tag").toString();
    // An empty label means the lesson has no closing quiz.
    q.present = !q.name.isEmpty();
    return q;
}

void LessonAuthoring::showLabelsAsPlainText(Form &form)
{
    // Only labels that already exist are switched to plain text, so this must run after the form
    // has been built. Text containing markup is then shown as typed.
    for (QLabel *lb : form.findChildren<QLabel *>())
        lb->setTextFormat(Qt::PlainText);
}

void LessonAuthoring::setNames(std::initializer_list<std::pair<QObject *, const char *>> names)
{
    for (const auto &[object, name] : names)
        object->setObjectName(QString::fromLatin1(name));
}

void LessonAuthoring::wireRowList(Form &form, LessonRowList *lvw,
                                  const QHash<QString, GraphicalButton *> &addButtons,
                                  QPlainTextEdit *txtSpeech, QLineEdit *txtWeb,
                                  QComboBox *cboAction, bool &boolDirty)
{
    AnimationTable::fill(cboAction);
    lvw->bindInputs(txtSpeech, txtWeb, cboAction);
    // The flag is captured by reference, so it has to live as long as the form. Using form as the
    // context object drops the connection when the form is destroyed.
    QObject::connect(lvw, &LessonRowList::changed, &form, [&boolDirty] { boolDirty = true; });
    for (auto it = addButtons.cbegin(); it != addButtons.cend(); ++it) {
        const QString member = it.key();
        // The member name is copied into the lambda, so each button keeps its own name after the
        // loop moves on.
        form.onClick(it.value(), [lvw, member] { lvw->Add(member); });
    }
}

void LessonAuthoring::loadPictures(Form &form, QLabel *background, QLabel *panel)
{
    GraphicalButton::putGameFace(form.findChildren<GraphicalButton *>());
    showPicture(background, QStringLiteral("bgnew.jpg"));
    showPicture(panel, QStringLiteral("StarMap.jpg"));
}

void LessonAuthoring::showPicture(QLabel *box, const QString &programFile)
{
    const QPixmap picture = ProgramFile::pixmap(AppPaths::programFile(programFile));
    // A picture that cannot be read leaves the label showing whatever it had before.
    if (!picture.isNull())
        box->setPixmap(picture);
}

int LessonAuthoring::scaledPixels(const Form &form, int twips)
{
    // Twips are scaled by the form's horizontal factor, converted to pixels and truncated toward
    // zero, so a result of 99.9 becomes 99.
    return int(twips * form.scaler().scaleX() / FormScaler::kTwipsPerPixel);
}
