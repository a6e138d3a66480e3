// Where the program lives and where the machine keeps its file.
#pragma once

#include <filesystem>
#include <string>

namespace plindle {

// The folder that holds the running executable.
std::filesystem::path program_dir();

// The data folder of an installed copy (its sounds, help page and factory
// machine file), found from the program's folder: PREFIX/share/plindle
// beside PREFIX/bin, wherever the installed tree has been moved.
std::filesystem::path installed_data_dir();

// The folder of game.dat: the program's folder when it is writable and not an
// installed copy's (a build), else the player's own data folder
// ($XDG_DATA_HOME/plindle, or $HOME/.local/share/plindle; only absolute
// paths count). An installed copy never writes beside its program, even when
// it could (run as root, or unpacked into a folder of the player's): with no
// usable home it has no data folder, and the path is empty with `why` (when
// given) set to a sentence for the user. A build without a home keeps its
// program's folder.
std::filesystem::path default_data_dir(std::string* why = nullptr);

// default_data_dir's choice for a program in `program_folder`, installed or
// not, writable or not, with the environment as it stands.
std::filesystem::path data_dir_for(const std::filesystem::path& program_folder, bool installed,
                                   bool writable, std::string* why);

}  // namespace plindle
