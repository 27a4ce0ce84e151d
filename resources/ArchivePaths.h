// The archive-path file: two lines, the paths of HardWar.RES and HardUp.RES.
#pragma once

#include <string>
#include <vector>

#include "common/Diagnostics.h"

namespace moldrake {

// The name under which the archive-path file exists in `dir` ("settings.txt" in any letter case),
// or "settings.txt" when there is none. Returns the bare name; `dir` is only searched.
std::string FindSettingsFile(const std::string& dir);

// Splits the file's text as two line reads of at most 255 characters would: a line longer than
// that is cut to 255 characters and leaves every later read empty.
void ParseArchivePaths(const std::string& text, std::string& hardWar, std::string& hardUp);

// Reads the two lines; both empty when the file does not exist.
void ReadArchivePaths(const std::string& path, std::string& hardWar, std::string& hardUp);

// Writes both lines (also when empty), beside the target then renamed into place.
bool WriteArchivePaths(const std::string& path, const std::string& hardWar, const std::string& hardUp,
                       Diagnostics& diag);

// Folders the "Set" dialogs start in when no archive was chosen yet, in order of preference.
std::vector<std::string> DefaultArchiveFolders();

}  // namespace moldrake
