// Where the program lives and where the machine keeps its file.
#pragma once

#include <filesystem>

namespace plindle {

// The folder that holds the running executable.
std::filesystem::path program_dir();

// The data folder of an installed copy (its sounds, help page and factory
// machine file), found from the program's folder: PREFIX/share/plindle
// beside PREFIX/bin, wherever the installed tree has been moved.
std::filesystem::path installed_data_dir();

// The folder of game.dat: the program's folder when it is writable and not an
// installed copy's (a build), else the player's own data folder
// ($XDG_DATA_HOME/plindle, or ~/.local/share/plindle). An installed copy
// never writes beside its program, even when it could (run as root, or
// unpacked into a folder of the player's).
std::filesystem::path default_data_dir();

}  // namespace plindle
