// agent-preview [--shot out.png --at ms] [--scale s]
//
// Opens a window that stands in for the stage, loads Merlin, Genie and Peedy at twice their
// natural size as the game does, and has them show, move, act and talk. With --shot it
// saves the window --at ms after the start and quits (for reviews and under Xvfb).

#include "platform/agent/Agent.h"
#include "platform/agent/AgentEngine.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QPainter>
#include <QTimer>
#include <QWidget>

namespace {

// The window the characters appear over: a blue gradient with a faint caption.
class Backdrop : public QWidget
{
public:
    Backdrop()
    {
        setWindowTitle(QStringLiteral("Characters"));
        resize(1000, 620);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        // The gradient runs from the top (dark) to the bottom (lighter) over the window's whole
        // height.
        QLinearGradient g(0, 0, 0, height());
        g.setColorAt(0, QColor(0x2a, 0x3a, 0x7a));
        g.setColorAt(1, QColor(0x6a, 0x8a, 0xd0));
        p.fillRect(rect(), g);
        // Alpha 90 of 255 keeps the caption faint behind the characters.
        p.setPen(QColor(255, 255, 255, 90));
        p.setFont(QFont(QStringLiteral("DejaVu Sans"), 28, QFont::Bold));
        p.drawText(rect().adjusted(0, 30, 0, 0), Qt::AlignHCenter | Qt::AlignTop,
                   QStringLiteral("A screen of the game"));
    }
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QCommandLineParser cli;
    cli.addHelpOption();
    cli.addOption({QStringLiteral("shot"), QStringLiteral("Save the window to this file and quit."),
                   QStringLiteral("file")});
    cli.addOption({QStringLiteral("at"), QStringLiteral("When to take the shot (ms)."),
                   QStringLiteral("ms"), QStringLiteral("3000")});
    cli.addOption({QStringLiteral("scale"), QStringLiteral("Engine time scale."),
                   QStringLiteral("s"), QStringLiteral("1")});
    cli.process(app);

    Backdrop window;
    // A child layer covering the window's starting 1000 x 620 rect; the engine is handed this
    // layer through the function passed to it.
    auto *layer = new QWidget(&window);
    layer->setGeometry(window.rect());
    window.show();
    installRealAgentEngine([layer] { return layer; },
                           cli.value(QStringLiteral("scale")).toDouble());
    AgentEngine::setSettingsFile(QString());
    // QUORBEL_SOURCE_ASSETS is a string literal joined at compile time with the folder name.
    AgentEngine::setCharactersFolder(QStringLiteral(QUORBEL_SOURCE_ASSETS "/characters"));

    Agent *agent = Agent::create(&window);
    QList<Character *> cast;
    for (const char *name : {"Merlin", "Genie", "Peedy"}) {
        // Each character is loaded under its own name from "<name>.acs" and then fetched back by
        // that same name.
        agent->characters().Load(QString::fromLatin1(name),
                                 QString::fromLatin1(name) + QStringLiteral(".acs"));
        Character *c = agent->characters().Item(QString::fromLatin1(name));
        // Doubling both sides keeps each character's proportions.
        c->setHeight(c->Height() * 2);
        c->setWidth(c->Width() * 2);
        cast << c;
    }
    // cast holds them in the loop's order, so index 0 is Merlin, 1 Genie and 2 Peedy.
    Character *merlin = cast.at(0), *genie = cast.at(1), *peedy = cast.at(2);
    // Starting spots spread left to right across the window.
    merlin->MoveTo(80, 330, 0);
    genie->MoveTo(380, 340, 0);
    peedy->MoveTo(680, 330, 0);
    merlin->Show();
    merlin->Play(QStringLiteral("Greet"));
    // Backslash-delimited tags inside the text (\emp\, \map=…\, \pau=300\) are passed to Speak as
    // they stand.
    merlin->Speak(
        QStringLiteral("Hello there! \\emp\\Merlin is here, and my friends are coming too."));
    genie->Show();
    genie->Play(QStringLiteral("Wave"));
    genie->Speak(QStringLiteral("How do you spell: \\map=\"elephant\"=\"*****\"\\?"));
    peedy->Show();
    // Peedy is moved again after Show, from its starting spot to a second position.
    peedy->MoveTo(720, 250);
    peedy->Play(QStringLiteral("Pleased"));
    peedy->Speak(QStringLiteral("Squawk!\\pau=300\\ Let's play!"));
    merlin->Play(QStringLiteral("Suggest"));
    genie->GestureAt(900, 350);

    // Without --shot the window stays open until it is closed.
    if (cli.isSet(QStringLiteral("shot"))) {
        const QString file = cli.value(QStringLiteral("shot"));
        // The delay comes from --at (default 3000 ms). file is captured by copy; window lives in
        // main until exec returns.
        QTimer::singleShot(cli.value(QStringLiteral("at")).toInt(), &app, [&window, file] {
            window.grab().save(file);
            QApplication::quit();
        });
    }
    return app.exec();
}
