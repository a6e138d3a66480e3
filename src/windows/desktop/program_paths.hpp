// Where the window program finds its sounds and help page: beside the
// program first, then in the installed data folder.
#pragma once

#include <QString>

namespace plindle {

// The path of a data file ("sounds", "help/help.htm") or an empty string.
// PLINDLE_DATA_DIR, when set, is looked in first (tests).
QString find_data_file(const QString& relative);

// The folder of the cue files (may not exist: the machine is then silent).
QString sounds_folder();

}  // namespace plindle
