#pragma once

// Genie's demonstration on "Create a Test": started by View Demo or by the guided demo's
// arrival, stopped by Exit Demo. The steps are data (Demo::MathDemo); this puts them on the
// screen: where its controls are, what typing and adding a question mean there, the keypad
// switched off for the run, and the sample quiz saved only where it replaces nothing of the
// teacher's.

class MathQuizCreator;

namespace MathDemo {

// View Demo (no click sound). Nothing while a run is on.
void viewDemo(MathQuizCreator &screen);
// Exit Demo: stops Genie at once and puts the screen back; the run goes on through its
// remaining steps without pauses and saves nothing.
void exitDemo(MathQuizCreator &screen);
// The end of the screen's activation: runs the demonstration when the guided demo of
// making a math quiz has arrived.
void guidedArrival(MathQuizCreator &screen);

} // namespace MathDemo
