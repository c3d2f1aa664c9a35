#pragma once

// Genie's demonstration on "Create a Quiz": started by View Demo or by the guided demo's
// arrival, stopped by Exit Demo. The steps are data (Demo::QuizDemo); this puts them on the
// screen: where its controls are, what typing and adding a question mean there, the boxes
// read-only for the run, and the sample quiz saved only where it replaces nothing of the
// teacher's.

class QuizCreator;

namespace QuizDemo {

// View Demo: the click, and nothing more while a run is on.
void viewDemo(QuizCreator &screen);
// Exit Demo: the click; stops Genie and Merlin at once and puts the screen back; the run goes on
// through its remaining steps without pauses and saves nothing.
void exitDemo(QuizCreator &screen);
// The end of the screen's activation: runs the demonstration when the guided demo of
// making a multiple-choice quiz has arrived.
void guidedArrival(QuizCreator &screen);

} // namespace QuizDemo
