// The built-in demo data set: archives, libraries, palette, textures and models made by the
// project's own writers, so that the program has something to show without the game's files.
#pragma once

#include <string>
#include <vector>

#include "common/Diagnostics.h"

namespace moldrake {

// Writes into `dir` (created when missing): HardWar.RES, HardUp.RES, the demo models (*.SHP) and
// settings.txt naming the two archives by absolute path. False (and `diag` saying why) on the
// first file that cannot be written.
bool WriteDemoData(const std::string& dir, Diagnostics& diag);

// The names of the files WriteDemoData writes.
std::vector<std::string> DemoFileNames();

}  // namespace moldrake
