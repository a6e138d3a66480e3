// Where the program lives and where the machine keeps its file.
#pragma once

#include <filesystem>

namespace plindle {

// The folder that holds the running executable.
std::filesystem::path program_dir();

// The folder of game.dat: the program's folder when it is writable, else the
// player's own data folder ($XDG_DATA_HOME/plindle, or ~/.local/share/plindle).
std::filesystem::path default_data_dir();

}  // namespace plindle
