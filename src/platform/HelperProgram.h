#pragma once

#include <QString>

namespace HelperProgram {

// Where one of the game's helper programs (the browser, the clip player) is: beside the game,
// or (test programs, which are built elsewhere) in the folder QUORBEL_PROGRAM_DIR names.
QString path(const QString &name);

} // namespace HelperProgram
