#pragma once

// What every creating screen does around its demonstration, whatever its kind: the runner's
// view of the screen, the characters brought on at View Demo and taken off at Exit Demo, the
// sample file's save, and the screen given back when a run is over.

#include "DemoRunner.h"

#include <QStringList>
#include <functional>
#include <initializer_list>

class Form;
class QWidget;

namespace DemoHost {

// The runner's host for a screen: its waits end when the screen goes, Exit Demo sets
// stopFlag, the entry panel is "Picture1", Exit Demo is "cmdExitDemo" (no move of the script
// puts a character over it), a control is found by its name and measured
// through the screen's scaler, and typing sets the whole text of the box of that name (a
// one-line box or a multi-line one). The screen adds its rows, its list's clearing, its
// save and its end.
DemoRunner::Host host(Form &form, bool &stopFlag);

// View Demo's characters: the engine (the screen's own, or a new one) is connected and the
// characters loaded when they are not yet, and Genie is shown. Error 91 (no characters, no
// engine) goes on as if all were well, except while connecting when missingEngineGoesOn is
// false; false when any other error must end the start.
bool startCharacters(Form &form, bool missingEngineGoesOn = true);

// Exit Demo's characters: each is stopped, its queue emptied, then hidden at once without
// its hiding animation. Each call on its own: a character that is gone keeps none of the
// others from going.
void stopCharacters(std::initializer_list<int> characters);

// The sample a demonstration saves: the list name of the kind named by kindWord ("Quiz",
// "Math" ...) is written by write, given its path, only where it replaces nothing but the same
// sample (see DemoRunner::sampleMayBeWritten). True when it was written.
bool saveSample(const QString &kindWord, const QString &name, const QStringList &lines,
                const std::function<void(const QString &path)> &write);

// A run is over (ended or stopped): the guided demo is let go when it was its (see
// GuidedDemo::Finish), the screen is no longer running and Exit Demo goes away.
void finish(bool &guidedFlag, bool &running, QWidget &exitDemo);

// The guided demo has reached the screen: true when a run must start now (the kind's flag is
// set and no run is on), the screen then running with Exit Demo offered.
bool arrive(bool guidedFlag, bool &running, QWidget &exitDemo);

} // namespace DemoHost
