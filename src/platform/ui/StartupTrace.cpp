#include "StartupTrace.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

void traceStartup(const char *mark)
{
    static const bool on = std::getenv("QUORBEL_STARTUP_TRACE") != nullptr;
    if (!on)
        return;
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    // The processor time the whole process has used so far, loading of libraries included:
    // on a busy machine the wall-clock figure also holds the time spent waiting for a core.
    timespec cpu{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
    std::fprintf(stderr, "quorbel-trace %s %lld.%09ld cpu %.1f\n", mark,
                 static_cast<long long>(ts.tv_sec), ts.tv_nsec,
                 cpu.tv_sec * 1000.0 + cpu.tv_nsec / 1e6);
}
