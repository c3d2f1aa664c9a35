#pragma once

// Helpers the benchmarks share.

#include <QString>
#include <functional>

class QTemporaryDir;

namespace BenchSupport {

// Resident memory of this process (VmRSS) in kB, or -1 when it cannot be read.
long residentKb();
// The same in MB, or -1.
double residentMb();
// CPU time this process has used, in seconds.
double processCpuSeconds();

// Runs the event loop for ms milliseconds.
void spin(int ms);
// Runs `tick` every millisecond, inside whatever waits the program makes, until it returns
// true or limitMs have gone by.
void driveUntil(const std::function<bool()> &tick, int limitMs = 30000);

// The authoring screens' folders, made once: a temporary program folder with the button
// picture and the data folder "data" holding listFolder (e.g. "QList"); the run's start work
// done and the fake character engine installed.
QTemporaryDir &authoringFolders(const QString &listFolder);
// The lesson player's folders, made once: a temporary program folder that is also the data
// folder (its four list folders made), scripted message boxes, and the 1024 x 768 stage shown.
QTemporaryDir &playerFolders();
// The real character engine on the stage's character layer, at natural speed, with the
// characters of the source tree.
void installRealCharacters();
// Closes the lesson player, if it is open, and waits (5 s at the most) until it has gone.
void closeLessonPlayer();

// Sets the environment variable to value unless it is set already.
void setDefaultEnv(const char *name, const char *value);
// Runs the benchmarks the command line names (all of them by default).
void runBenchmarks(int &argc, char **argv);

} // namespace BenchSupport
