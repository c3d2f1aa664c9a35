#pragma once

// Performs a demonstration of a creating screen (DemoScript) step by step. Character calls
// go to the engine at once; the runner stops only at the script's waits, whose nested event
// loops keep the screen's buttons live, so Exit Demo is handled inside a wait.
//
// A leaving wait that finds Exit Demo used ends the demonstration there: nothing more of it
// reaches a character, a box or a file. A run-on wait only stops waiting; the rest of the
// script then runs through without pauses, but its save is skipped. Every wait also ends
// on a failed or interrupted request, when the screen is unloaded and when the program is
// ending, so none can hang.
//
// Any run-time error in a step (a character not loaded, a list folder missing at the save)
// ends the demonstration without a message and without the end clean-up: the screen stays
// in its running state and its Exit Demo restores it.

#include "DemoScript.h"
#include "platform/agent/Agent.h"

#include <QPoint>
#include <QRectF>
#include <functional>

class Form;

class DemoRunner
{
public:
    struct Host
    {
        Form *form = nullptr;     // the screen: its waits end when it is unloaded
        bool *stopFlag = nullptr; // the screen's boolStopDemo
        QString panel;            // the entry panel whose controls InPanelX/Y measure
        // The button that stops the run: no move of the script puts a character over it.
        QString exitDemo;
        // Where a control of the screen is now, in the screen's pixels (before rounding).
        std::function<QRectF(const QString &control)> rect;
        std::function<void(const QString &control, const QString &text)> type;
        std::function<void(const QStringList &row)> addRow;
        std::function<void()> clearList;
        std::function<void()> save; // only called while the run was not stopped
        std::function<void()> end;  // the screen's end clean-up
        // A Screen step: the change's name, its control and arguments.
        std::function<void(const QString &op, const QString &control, const QStringList &args)>
            screen;
    };

    enum class Outcome {
        Completed, // the script ran to its end
        Stopped,   // a leaving wait met Exit Demo
        Failed,    // a run-time error ended it; the screen is still running
        Ended,     // the program is ending or the screen went
    };

    explicit DemoRunner(Host host);

    Outcome run(const Demo::Script &script);

    // Rounds a coordinate to a whole pixel, a half going to the even neighbour; a value
    // outside the engine's 16-bit range is an overflow (run-time error 6).
    static int toPixel(double v);

    // The sample file of a demonstration may be written only when no list of that name
    // exists in its folder, in any letter case, or every one there already holds exactly
    // the sample's bytes: a teacher's own list is never replaced. Raises 76 when the folder
    // is missing.
    static bool sampleMayBeWritten(const QString &path, const QByteArray &sample);

    // Tests and benchmarks: told of each step as the runner performs it ("wait leaving",
    // "type txtName=Week1", "save", "error 91" ...); character calls are left to the engine.
    static void setTrace(std::function<void(const QString &)> trace);
    static void note(const QString &line);

private:
    enum class Next { Go, Stop };
    Next perform(const Demo::Step &step, Outcome &outcome);
    void action(const Demo::Step &step);
    double resolve(const Demo::Coord &coord);
    QPoint clearOfExitDemo(const Character &c, QPoint to) const;
    bool stopped() const { return m_host.stopFlag && *m_host.stopFlag; }

    Host m_host;
    RequestPtr m_last;
    bool m_skipped = false; // the conditional call just before a wait did not happen
    bool m_silenced = false; // the call just before a wait was left out after Exit Demo
};
