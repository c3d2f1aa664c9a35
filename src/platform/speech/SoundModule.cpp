#include "SoundModule.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <dlfcn.h>

namespace {

QString moduleIn(const QString &folder)
{
    return QDir(folder).filePath(SoundModule::fileName());
}

const SoundModule *openModule()
{
    // The executable's folder, read from the kernel rather than from QCoreApplication, so
    // that the module can be opened on a worker thread.
    QString path = moduleIn(
        QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget()).absolutePath());
    const QString programDir = qEnvironmentVariable("QUORBEL_PROGRAM_DIR");
    if (!QFileInfo::exists(path) && !programDir.isEmpty())
        path = moduleIn(programDir);
    // Never closed: sinks it made live to the end of the run (AudioOut.h).
    void *handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        std::fprintf(stderr, "quorbel: no sound: the sound module was not loaded: %s\n", dlerror());
        return nullptr;
    }
    auto entry =
        reinterpret_cast<decltype(&quorbel_sound_module)>(dlsym(handle, "quorbel_sound_module"));
    const SoundModule *module = entry ? entry() : nullptr;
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
    static const SoundModule *module = openModule();
    return module;
}
