#include "StartupTrace.h"

#include <QtGlobal>
#include <cstdio>
#include <ctime>

void traceStartup(const char *mark)
{
    static const bool on = qEnvironmentVariableIsSet("QUORBEL_STARTUP_TRACE");
    if (!on)
        return;
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    std::fprintf(stderr, "quorbel-trace %s %lld.%09ld\n", mark, static_cast<long long>(ts.tv_sec),
                 ts.tv_nsec);
}
