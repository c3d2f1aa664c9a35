#pragma once

// The clock a clip plays by. Qt's GStreamer backend runs every pipeline by the system clock,
// and the sound output follows it: a sound output that starts late (a busy computer, a busy
// sound server) has the sound it is late with skipped, so a clip loses part of its start. With
// the sound output's own clock, the pictures follow what is heard instead, and a late start
// delays the clip rather than cutting it. A clip with no sound keeps the system clock.
namespace SoundClock {

// Makes every pipeline the program builds from now on choose its clock itself (the sound
// output's, when it has one). Called once, before the first clip is opened. False when
// GStreamer cannot be reached; clips then play by the system clock.
bool install();

} // namespace SoundClock
