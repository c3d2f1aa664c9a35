// quorbel-row-list-shots <view> <picture.png>
//   view: list, menu, dialog-text, dialog-action or dialog-web
// Shows a lesson row list with a few rows (one bookmarked, one selected) on a screen of the
// stage, and with "menu" its pop-up menu open on the third row, or with "dialog-..." the row
// dialog open for a row of that kind; then saves a picture of the whole screen. Run it under
// Xvfb for a fixed size:
//   xvfb-run -a -s "-screen 0 1024x768x24" quorbel-row-list-shots dialog-text dlg.png

#include "lessons/AnimationTable.h"
#include "lessons/LessonRowDialog.h"
#include "lessons/LessonRowList.h"
#include "platform/agent/FakeAgent.h"
#include "platform/files/AppPaths.h"
#include "platform/ui/Form.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScreen>
#include <QTextStream>
#include <QTimer>

namespace {

// A plain screen holding the row list where the editing screen has it.
class RowListScreen : public SingleForm<RowListScreen>
{
public:
    RowListScreen()
        : SingleForm(QSize(12120, 9150))
    {
        QPalette pal = palette();
        pal.setColor(QPalette::Window, QColor(0xE0, 0xE0, 0xE0));
        setPalette(pal);
        lvw = new LessonRowList(LessonRowList::Screen::Editing, this);
        place(lvw, 120, 4560, 11895, 3975);
    }
    void Form_Activate() override
    {
        const int w = lvw->viewport()->width();
        lvw->setColumnWidth(0, 180);
        lvw->setColumnWidth(1, w - 180);
    }
    LessonRowList *lvw;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QFont::insertSubstitution(QStringLiteral("Times New Roman"),
                              QStringLiteral("Liberation Serif"));
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    const QStringList args = app.arguments();
    const QStringList views{"list", "menu", "dialog-text", "dialog-action", "dialog-web"};
    if (args.size() != 3 || !views.contains(args[1])) {
        QTextStream(stderr) << "usage: quorbel-row-list-shots " << views.join('|')
                            << " picture.png\n";
        return 2;
    }
    const QString view = args[1];
    const QString out = args[2];

    QString program = qEnvironmentVariable("QUORBEL_PROGRAM_DIR");
    if (program.isEmpty())
        program = QStringLiteral(QUORBEL_PROGRAM_DIR);
    AppPaths::setProgramFolder(program);
    FakeAgentEngine::install();

    RowListScreen &screen = RowListScreen::instance();
    screen.Show();
    LessonRowList *lvw = screen.lvw;
    lvw->setRows({{"Speech", "Hello! Today we are going to learn about the planets.", {}},
                  {"Action", "Explain", {}},
                  {"Spoken Fact", "The Sun is a star at the centre of our solar system.", {}},
                  {"Picture", "sun.jpg", {}},
                  {"Web", "https://www.example.org/planets", {}},
                  {"Clear Picture/Doc", "", {}},
                  {"Reference", "Our Solar System, page 12", {}},
                  {"Fact Summary", "", {}}});
    lvw->setBookmarked(3, true);
    lvw->selectRow(2);

    int result = 1;
    QTimer::singleShot(1500, &app, [&] {
        const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0);
        result = shot.save(out) ? 0 : 1;
        app.quit();
    });

    if (view == QLatin1String("menu")) {
        QTimer::singleShot(300, &app, [lvw] {
            const QRect r = lvw->visualItemRect(lvw->topLevelItem(2));
            lvw->MouseDown(Qt::RightButton, QPoint(r.left() + 120, r.center().y()));
        });
    } else if (view.startsWith(QLatin1String("dialog"))) {
        QTimer::singleShot(300, &app, [view] {
            LessonRowDialog &dlg = LessonRowDialog::instance();
            if (view == QLatin1String("dialog-text")) {
                dlg.fraSpeechOrFact->setVisible(true);
                dlg.optSpokenFact->setChecked(true);
                dlg.txtItem->setPlainText(
                    QStringLiteral("The Sun is a star at the centre of our solar system.\n"
                                   "It is about 150 million kilometres from the Earth."));
            } else if (view == QLatin1String("dialog-action")) {
                dlg.fraAction->setVisible(true);
                dlg.cboAction->setCurrentIndex(AnimationTable::indexOf(QStringLiteral("Explain")));
            } else {
                dlg.fraWeb->setVisible(true);
                dlg.txtWeb->setText(QStringLiteral("https://www.example.org/planets"));
            }
            dlg.strCallingForm = FormNames::kLessonEditing;
            dlg.Show(vbModal);
        });
    }
    app.exec();
    return result;
}
