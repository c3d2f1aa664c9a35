#include "AboutBox.h"

#include "core/Common.h"
#include "core/SystemInfoWindow.h"
#include "platform/ui/DefaultButton.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/StageBox.h"

#include <QCoreApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace {
// The box is drawn on the stage, which has no window frames, so it draws its own border
// and title bar.
constexpr int kCaptionTwips = 330;
const QColor kDarkBlue(0, 0, 128);
} // namespace

AboutBox::AboutBox()
    : SingleForm(QSize(6900, 3720), Placement::Centered)
{
    StageBox::paintGreyFace(this);
    lblCaption = StageBox::captionBar(this);

    lblTitle = new QLabel(this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblTitle->setTextFormat(Qt::PlainText);
    {
        QFont f(QStringLiteral("Times New Roman"));
        f.setPointSizeF(20.25);
        f.setBold(true);
        lblTitle->setFont(f);
        QPalette tp = lblTitle->palette();
        tp.setColor(QPalette::WindowText, kDarkBlue);
        lblTitle->setPalette(tp);
    }

    lblVersion = new QLabel(this);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    lblVersion->setTextFormat(Qt::PlainText);

    lblDescription = new QLabel(descriptionText(), this);
    lblDescription->setObjectName(QStringLiteral("lblDescription"));
    lblDescription->setTextFormat(Qt::PlainText);
    lblDescription->setWordWrap(true);
    lblDescription->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    lblDisclaimer = new QLabel(disclaimerText(), this);
    lblDisclaimer->setObjectName(QStringLiteral("lblDisclaimer"));
    lblDisclaimer->setTextFormat(Qt::PlainText);
    lblDisclaimer->setWordWrap(true);
    lblDisclaimer->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    {
        QFont f = lblDisclaimer->font();
        f.setPointSizeF(f.pointSizeF() * 0.9);
        lblDisclaimer->setFont(f);
    }

    // A white line under a dark blue one, one pixel apart: an etched separator.
    for (int i = 0; i < 2; ++i) {
        Line1[i] = new QFrame(this);
        Line1[i]->setAutoFillBackground(true);
        QPalette lp = Line1[i]->palette();
        lp.setColor(QPalette::Window, i == 0 ? QColor(Qt::white) : kDarkBlue);
        Line1[i]->setPalette(lp);
    }

    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    Command1 = new QPushButton(QStringLiteral("&Sys Info"), this);
    Command1->setObjectName(QStringLiteral("Command1"));

    place(lblCaption, 0, 0, 6900, kCaptionTwips);
    place(lblTitle, 240, 450, 6420, 540);
    place(lblVersion, 240, 1020, 6420, 285);
    place(lblDescription, 240, 1380, 6420, 840);
    place(Line1[0], 240, 2325, 6420, 15);
    place(Line1[1], 240, 2310, 6420, 15);
    place(lblDisclaimer, 240, 2460, 4560, 1080);
    place(cmdOK, 5010, 2520, 1650, 420);
    place(Command1, 5010, 3060, 1650, 420);

    setTabOrder(cmdOK, Command1);
    setFocusPolicy(Qt::StrongFocus);

    onClick(cmdOK, [this] {
        Common::PlayClick();
        Unload();
    });
    onClick(Command1, [this] {
        Common::PlayClick();
        StartSysInfo();
    });
}

QString AboutBox::descriptionText()
{
    return QStringLiteral("Educational Software for children of all ages. For support or to "
                          "order extra copies of the game, go to ") +
           QStringLiteral("www.quorbel.org");
}

QString AboutBox::disclaimerText()
{
    return QStringLiteral("Copyright \u00A9 Tavrick. All rights reserved. This game may be "
                          "copied for use in homes and schools.");
}

QString AboutBox::versionText()
{
    QString version = QCoreApplication::applicationVersion();
    if (version.isEmpty())
        version = QStringLiteral(QUORBEL_VERSION);
    // Major, minor and revision, whatever the build calls itself beyond that.
    QStringList parts = version.split(QLatin1Char('.'));
    while (parts.size() < 3)
        parts << QStringLiteral("0");
    return QStringLiteral("Version ") + parts.mid(0, 3).join(QLatin1Char('.'));
}

void AboutBox::Form_Load()
{
    try {
        setCaption(QStringLiteral("About ") + Common::strProductName);
        lblVersion->setText(versionText());
        lblTitle->setText(Common::strProductName);
    } catch (const RuntimeError &e) {
        Dialogs::instance().MsgBox(QString::number(e.number()) + QLatin1Char(' ') +
                                   e.description());
    }
}

void AboutBox::Form_Activate()
{
    // OK has the focus when the box opens, so Enter closes it; Tab reaches Sys Info.
    cmdOK->setFocus();
}

void AboutBox::StartSysInfo()
{
    try {
        if (SystemInfoWindow::open())
            return;
    } catch (const std::exception &) {
        // Falls through to the box below, as any failure to show the window does.
    }
    Dialogs::instance().MsgBox(QStringLiteral("System Information Is Unavailable At This Time"));
}

void AboutBox::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        // Escape closes the box, as it closes every other box a child meets.
        if (!DefaultButton::heldRepeat(event))
            cmdOK->click();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter presses the button that has the focus, else Sys Info, the default button;
        // held down, it presses once.
        if (DefaultButton::heldRepeat(event))
            return;
        if (auto *button = qobject_cast<QPushButton *>(focusWidget()))
            button->click();
        else
            Command1->click();
        return;
    default:
        SingleForm::keyPressEvent(event);
    }
}

void AboutBox::paintEvent(QPaintEvent *event)
{
    SingleForm::paintEvent(event);
    StageBox::drawEdge(this);
}
