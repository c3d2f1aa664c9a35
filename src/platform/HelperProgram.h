#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <functional>

class QObject;
class QProcess;

namespace HelperProgram {

// Where one of the files the game keeps beside it (the browser and clip programs, the sound
// module) is: beside the game, or (test programs, which are built elsewhere) in the folder
// QUORBEL_PROGRAM_DIR names. It may be asked from any thread.
QString path(const QString &name);

// Starts helper program `name` as a child of owner, in `environment`, its messages going where
// the game's own go, and waits until it runs. Then onOutput runs whenever it writes, and
// onGone once when it has ended or failed. Null when it could not be started: why says so
// (and so does standard error).
QProcess *start(const QString &name, QObject *owner, const QProcessEnvironment &environment,
                const std::function<void(QProcess *)> &onOutput,
                const std::function<void(QProcess *)> &onGone, QString *why);

} // namespace HelperProgram
