/*
 * Gathers the steps every creating screen shares around a demonstration run. It builds the
 * runner's Host, whose control lookups and typing go by widget name through the screen's scaler.
 * It brings the characters on and takes them off, treating a missing engine as no error. It writes
 * a sample only where the runner allows, and flips the screen's running flag and the Exit Demo
 * button when a run starts and ends.
 */
#include "DemoHost.h"

#include "GuidedDemo.h"
#include "ListKinds.h"
#include "core/Common.h"
#include "platform/agent/Agent.h"
#include "platform/ui/Form.h"
#include "platform/ui/RuntimeError.h"

#include <QLineEdit>
#include <QPlainTextEdit>

namespace DemoHost {

namespace {

// A sample file's bytes: its lines, each ended by CR LF.
QByteArray sampleBytes(const QStringList &lines)
{
    // The bytes are built the same way for each line, so sampleMayBeWritten treats an existing
    // file as the same sample only when it matches these exact bytes.
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += line.toLatin1() + "\r\n";
    return bytes;
}

} // namespace

DemoRunner::Host host(Form &form, bool &stopFlag)
{
    DemoRunner::Host host;
    host.form = &form;
    host.stopFlag = &stopFlag;
    host.panel = QStringLiteral("Picture1");
    host.exitDemo = QStringLiteral("cmdExitDemo");
    // An unknown name gives a null rect, which the runner's resolve turns into error 91.
    host.rect = [&form](const QString &control) {
        auto *w = form.findChild<QWidget *>(control);
        return w ? form.scaler().exactPixelRect(w) : QRectF();
    };
    // The multi-line box is tried first; a name that matches neither kind of box is ignored.
    host.type = [&form](const QString &control, const QString &text) {
        if (auto *memo = form.findChild<QPlainTextEdit *>(control))
            memo->setPlainText(text);
        else if (auto *box = form.findChild<QLineEdit *>(control))
            box->setText(text);
    };
    return host;
}

bool startCharacters(Form &form, bool missingEngineGoesOn)
{
    try {
        bool connected = false;
        // A RuntimeError from asking about the connection counts as not connected, so a new
        // connection is made.
        try {
            connected = Common::agent().Connected();
        } catch (const RuntimeError &) {
        }
        if (!connected) {
            Agent *own = form.findChild<Agent *>();
            // The screen's existing Agent child is reused; only when there is none is a new one
            // created with the form as its parent.
            Common::objAgent = own ? own : Agent::create(&form);
            // The screen's own control may hold the characters already (an action preview
            // bound it before another screen let the connection go): they are taken.
            Common::LoadOrGetCharacters();
        }
    } catch (const RuntimeError &e) {
        // Error 91 is let through only when missingEngineGoesOn is set; any other error ends the
        // start.
        if (!missingEngineGoesOn || e.number() != RuntimeError::ObjectNotSet)
            return false;
    }
    try {
        Character &genie = Common::character(Common::kGenie);
        if (!genie.Visible())
            genie.Show();
    } catch (const RuntimeError &e) {
        // Here error 91 goes on even when missingEngineGoesOn is false.
        if (e.number() != RuntimeError::ObjectNotSet)
            return false;
    }
    return true;
}

void stopCharacters(std::initializer_list<int> characters)
{
    auto step = [](const std::function<void()> &op) {
        try {
            op();
        } catch (const RuntimeError &) {
        }
    };
    // All the characters are stopped and their queues emptied before any of them is hidden.
    for (int index : characters) {
        step([index] { Common::character(index).Stop(); });
        step([index] { Common::character(index).StopAll(); });
    }
    for (int index : characters)
        step([index] {
            Character &c = Common::character(index);
            if (c.Visible())
                c.Hide(true);
        });
}

bool saveSample(const QString &kindWord, const QString &name, const QStringList &lines,
                const std::function<void(const QString &path)> &write)
{
    const QString path = ListKinds::filePath(*ListKinds::byWord(kindWord), name);
    // A missing folder raises PathNotFound out of sampleMayBeWritten, so the error reaches the
    // caller and not a false return.
    if (!DemoRunner::sampleMayBeWritten(path, sampleBytes(lines)))
        return false;
    write(path);
    return true;
}

void finish(bool &guidedFlag, bool &running, QWidget &exitDemo)
{
    GuidedDemo::Finish(guidedFlag);
    running = false;
    exitDemo.hide();
}

bool arrive(bool guidedFlag, bool &running, QWidget &exitDemo)
{
    // No run starts when the kind's flag is clear, or when a run is already on, since a second
    // arrival must not restart it.
    if (!guidedFlag || running)
        return false;
    running = true;
    exitDemo.show();
    return true;
}

} // namespace DemoHost
