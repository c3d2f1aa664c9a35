#pragma once

// Genie's demonstration on "Create a Lesson": started by View Demo or by the guided tour's
// arrival on the screen, stopped by Exit Demo on the same button. The steps are data
// (LessonDemoScript); this puts them on the screen: where its controls are, what typing,
// adding a row and choosing an action mean there, and the screen's state before, during and
// after a run. The demonstration never writes a file.

class LessonCreator;

namespace LessonDemo {

// The click of cmdDemo: View Demo when idle, Exit Demo while a run (or a run that failed)
// holds the screen; only the click sound while the run's last stretch cannot be stopped.
void cmdDemoClick(LessonCreator &screen);
// The screen's activation on the guided tour: locks the four inputs and runs the
// demonstration. An activation while a run is on starts nothing.
void guidedStart(LessonCreator &screen);

} // namespace LessonDemo
