#pragma once

// The guided demo of making a list: the list chooser sets one of the four demo flags, and
// the menu, the maintenance hub and the kind's creating screen each take their step while
// it is set. Every screen of that road ends a demo the same way.
namespace GuidedDemo {

// True while any of the four demo flags is set: the menu's and the hub's buttons only click.
bool isRunning();

// Ends a guided demo that cannot go on (its next screen cannot be reached): the hidden list
// chooser is let go and every demo flag is cleared, so the screen on show is usable again.
void End();

// A creating screen's demonstration has ended or was stopped: when it was the guided demo's
// (its kind's flag is set) the hidden list chooser is let go; then that flag is cleared. A
// demonstration started from View Demo leaves any chooser alone.
void Finish(bool &kindFlag);

} // namespace GuidedDemo
