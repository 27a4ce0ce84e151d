/*
 * Keeps the two archive paths in a two-line text file. ReadArchivePaths loads the file whole and
 * hands its text to ParseArchivePaths, which fills the HardWar path and then the HardUp path.
 * WriteArchivePaths ends each path with a newline, so a later read splits them the same way.
 * DefaultArchiveFolders gives two fixed Windows folders, plus the same two under the Wine drive
 * when HOME is set.
 */
#include "resources/ArchivePaths.h"

#include <cstdlib>

#include "common/FileUtil.h"
#include "common/Platform.h"

namespace moldrake {

std::string FindSettingsFile(const std::string& dir) {
    // The lower-case name is preferred when both spellings exist.
    return FindIgnoringCase(dir, "settings.txt");
}

void ParseArchivePaths(const std::string& text, std::string& hardWar, std::string& hardUp) {
    // Filled in this order; any early return leaves the later one empty, as both were cleared
    // first.
    std::string* lines[2] = {&hardWar, &hardUp};
    hardWar.clear();
    hardUp.clear();
    size_t pos = 0;
    for (std::string* line : lines) {
        // Text used up: "a\n" gives hardWar "a" and an empty hardUp, since pos reaches the end
        // after the first line.
        if (pos >= text.size()) return;
        size_t end = text.find('\n', pos);
        size_t len = (end == std::string::npos ? text.size() : end) - pos;
        if (len > 255) {
            // The read stops after 255 characters and fails: nothing further is read.
            *line = text.substr(pos, 255);
            return;
        }
        *line = text.substr(pos, len);
        // A file saved with CRLF line ends leaves a '\r' before each '\n', which is dropped here.
        if (!line->empty() && line->back() == '\r') line->pop_back();
        // A last line with no newline still counts, and nothing follows it.
        if (end == std::string::npos) return;
        pos = end + 1;
    }
}

void ReadArchivePaths(const std::string& path, std::string& hardWar, std::string& hardUp) {
    Bytes bytes;
    hardWar.clear();
    hardUp.clear();
    // A missing or unreadable file leaves both paths cleared.
    if (!ReadWholeFile(path, bytes)) return;
    ParseArchivePaths(std::string(bytes.begin(), bytes.end()), hardWar, hardUp);
}

bool WriteArchivePaths(const std::string& path, const std::string& hardWar, const std::string& hardUp,
                       Diagnostics& diag) {
    return WriteFileAtomic(path, hardWar + "\n" + hardUp + "\n", diag);
}

std::vector<std::string> DefaultArchiveFolders() {
    std::vector<std::string> folders = {"C:/Program Files/HardWar", "C:/HardWar"};
    if (const char* home = std::getenv("HOME")) {
        std::string wine = std::string(home) + "/.wine/drive_c";
        folders.push_back(wine + "/Program Files/HardWar");
        folders.push_back(wine + "/HardWar");
    }
    return folders;
}

}  // namespace moldrake
