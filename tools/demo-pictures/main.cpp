// quorbel-demo-pictures <folder>
// Renders the pictures that Genie's demonstration on "Create a Lesson" shows in place of the
// real boxes, from this program's own widgets, at the sizes of their frames:
//   demoFilebox.png   561 x 345   the file box that picks a picture
//   demoEditForm.png  673 x 237   the row dialog editing the speech "Hi there!"
//   demoCutPaste.png   71 x 40    the row list's pop-up menu with Cut and Paste
// Run it offscreen: QT_QPA_PLATFORM=offscreen quorbel-demo-pictures assets

#include "lessons/LessonRowDialog.h"

#include <QApplication>
#include <QComboBox>
#include <QLayout>
#include <QStyle>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTextStream>
#include <QUrl>

namespace {

bool save(QWidget *w, const QSize &size, const QString &path)
{
    w->resize(size);
    w->show();
    QCoreApplication::processEvents();
    QImage image = w->grab().toImage();
    if (image.size() != size)
        image = image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (!image.save(path)) {
        QTextStream(stderr) << "cannot write " << path << "\n";
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 2) {
        QTextStream(stderr) << "usage: quorbel-demo-pictures <folder>\n";
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    bool ok = true;

    // A file box in a folder of a few pictures, the first one chosen.
    QTemporaryDir scratch;
    const QString folder = scratch.filePath(QStringLiteral("My Pictures"));
    QDir().mkpath(folder);
    for (const char *name : {"Picture1.bmp", "Picture2.bmp", "Sunset.jpg", "Map.gif"}) {
        QFile f(QDir(folder).filePath(QString::fromLatin1(name)));
        if (f.open(QIODevice::WriteOnly))
            f.write("x");
    }
    QFileDialog box(nullptr, QStringLiteral("Open"), folder,
                    QStringLiteral("Pictures (*.bmp *.jpg *.gif)"));
    box.setOption(QFileDialog::DontUseNativeDialog);
    box.setOption(QFileDialog::HideNameFilterDetails);
    box.setViewMode(QFileDialog::List);
    box.selectFile(QStringLiteral("Picture1.bmp"));
    // The picture must not show where this tool made its folder: the side bar holds only the
    // computer, and the look-in box names the folder as a teacher's own would read.
    box.setSidebarUrls({QUrl(QStringLiteral("file:"))});
    if (auto *lookIn = box.findChild<QComboBox *>(QStringLiteral("lookInCombo"))) {
        auto *shown = new QComboBox(lookIn->parentWidget());
        shown->addItem(box.style()->standardIcon(QStyle::SP_DirIcon),
                       QStringLiteral("/home/teacher/My Pictures"));
        shown->setSizePolicy(lookIn->sizePolicy());
        if (QLayout *layout = lookIn->parentWidget()->layout())
            delete layout->replaceWidget(lookIn, shown);
        lookIn->hide();
    }
    ok = save(&box, QSize(561, 345), out.filePath(QStringLiteral("demoFilebox.png"))) && ok;

    // The row dialog as it edits the first speech of the demonstration.
    LessonRowDialog dialog;
    dialog.fraAction->hide();
    dialog.fraWeb->hide();
    dialog.fraSpeechOrFact->show();
    dialog.optSpeech->setChecked(true);
    dialog.txtItem->setPlainText(QStringLiteral("Hi there!"));
    ok = save(&dialog, dialog.size().isEmpty() ? QSize(673, 237) : dialog.size(),
              out.filePath(QStringLiteral("demoEditForm.tmp.png"))) &&
         ok;
    {
        QImage image(out.filePath(QStringLiteral("demoEditForm.tmp.png")));
        QFile::remove(out.filePath(QStringLiteral("demoEditForm.tmp.png")));
        ok = !image.isNull() &&
             image.scaled(673, 237, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                 .save(out.filePath(QStringLiteral("demoEditForm.png"))) &&
             ok;
    }

    // The pop-up menu of the row list, with its two entries.
    QMenu menu;
    menu.addAction(QStringLiteral("Cut"));
    menu.addAction(QStringLiteral("Paste"));
    menu.ensurePolished();
    const QSize natural = menu.sizeHint();
    menu.resize(natural);
    QImage image = menu.grab().toImage();
    ok = image.scaled(71, 40, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
             .save(out.filePath(QStringLiteral("demoCutPaste.png"))) &&
         ok;
    return ok ? 0 : 1;
}
