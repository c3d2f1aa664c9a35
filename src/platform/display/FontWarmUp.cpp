#include "FontWarmUp.h"

#include <fontconfig/fontconfig.h>
#include <thread>

void warmUpFonts()
{
    // FcInit is safe to call from any thread and loads the configuration once for the process.
    std::thread([] { FcInit(); }).detach();
}
