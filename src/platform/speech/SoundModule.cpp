/*
 * Loads the sound module found by HelperProgram with dlopen and calls the quorbel_sound_module
 * function it exports. The result is accepted only when its version equals the game's. get() keeps
 * the outcome, null included.
 */
#include "SoundModule.h"

#include "platform/HelperProgram.h"

#include <QFile>
#include <cstdio>
#include <dlfcn.h>

namespace {

const SoundModule *openModule()
{
    const QString path = HelperProgram::path(SoundModule::fileName());
    // Never closed: its thread that talks to the sound server runs to the end of the run.
    void *handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        std::fprintf(stderr, "quorbel: no sound: the sound module was not loaded: %s\n", dlerror());
        return nullptr;
    }
    auto entry =
        reinterpret_cast<decltype(&quorbel_sound_module)>(dlsym(handle, "quorbel_sound_module"));
    const SoundModule *module = entry ? entry() : nullptr;
    // A module without the entry point, or of another Version, is refused so the game never calls
    // through declarations that differ from its own.
    if (!module || module->version != SoundModule::Version) {
        std::fprintf(stderr, "quorbel: no sound: %s is not this version's sound module\n",
                     qPrintable(path));
        return nullptr;
    }
    return module;
}

} // namespace

QString SoundModule::fileName()
{
    return QStringLiteral("libquorbel-sound.so");
}

const SoundModule *SoundModule::get()
{
    // A failed open is kept too: it is not retried and is reported once.
    static const SoundModule *module = openModule();
    return module;
}
