#pragma once

// Start-up timing for the benchmark script: with QUORBEL_STARTUP_TRACE set, each mark is
// written to standard error with the wall-clock time, so that times can be compared with
// the moment the script started the process. Plain C++: the starter (app/launcher) uses it
// too.
void traceStartup(const char *mark);
