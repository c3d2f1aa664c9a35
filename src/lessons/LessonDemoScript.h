#pragma once

// Genie's demonstration of making a lesson on "Create a Lesson", as data for DemoRunner.
// Every wait leaves the run when Exit Demo was used in it. Besides the runner's own steps
// it uses these screen changes (Demo::Build::screen), which LessonDemo performs:
//   "rowFromBox" txtSpeech = label    a row with the box's text is added at the end
//   "actionRow"                       a row "Action" with the chosen animation's name
//   "choose" cboAction = n            the action list's entry n is chosen (-1: none)
//   "focus" control                   the control takes the input focus
//   "altDown"                         Alt+Down for the focused control, taking effect in
//                                     the next wait (opens, then closes, the action list)
//   "showFrame" / "hideFrame" frame = ["front" | "back"]   a picture frame shown or hidden,
//                                     and brought to the front or sent to the back
//   "scrollLast" lvw                  the last row is scrolled into view
//   "scrollTo" / "select" / "deselect" / "removeRow" lvw = n     row n (a number, or
//                                     "last") scrolled to, selected, deselected, removed
//   "insertRow" lvw = n|label|item    a row put at position n
//   "caption" cmdDemo = text          the button's caption; from here the run cannot be
//                                     stopped, and an error in it runs the end's clean-up

#include "lists/DemoScript.h"

namespace LessonDemoScript {

// The whole demonstration, ending in the screen's end clean-up.
const Demo::Script &RunLessonDemo();

} // namespace LessonDemoScript
