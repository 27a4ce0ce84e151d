// What "Add to Archive..." writes into the game's archives: the model, as SHP under its file name,
// and the material libraries and textures it uses that lie loose in the working folder and differ
// from the archives' copies. A name an archive holds goes back into the archive the loader finds
// it in (HardWar.RES before HardUp.RES); a name neither holds is new and goes into the archive the
// user picks. The writes go through the archive writer's rules (the original kept as ARCHIVE.orig,
// the new archive written beside and read back before it replaces the old one).
#pragma once

#include <string>
#include <vector>

#include "common/ByteReader.h"
#include "common/Diagnostics.h"
#include "edit/ArchiveListing.h"
#include "edit/Document.h"

namespace moldrake {

struct ArchiveAddition {
    std::string Name;  // the entry's name, "DEMOCUBE.SHP"
    ResourceKind Kind = ResourceKind::Other;
    Bytes Data;
    int Archive = -1;  // the archive the loader finds the name in (0 HardWar.RES, 1 HardUp.RES); -1: new
};

// A library or texture that lies loose in the working folder, where it shadows the archives' copy.
struct LooseCopy {
    std::string File;   // its name in the folder ("MOTHS.MAT", or the padded "MOTHS   .MAT")
    std::string Entry;  // the entry's name ("MOTHS.MAT")
};

struct ArchiveAdditions {
    std::vector<ArchiveAddition> Files;  // the model first, then the libraries, then the textures
    std::vector<std::string> Unchanged;  // loose or in memory, but the archives hold them as they are
    std::vector<LooseCopy> Loose;        // the loose libraries and textures, written or held as they are
};

// Where loose copies go once the archives hold them: a folder of the working folder.
extern const char* const kWrittenToArchiveFolder;  // "written-to-archive"

// The entry name of the model: its file name's stem in upper case with ".SHP" ("HardWar.RES:
// DEMOSHIP.SHP" and "dir/ship.obj" give "DEMOSHIP.SHP" and "SHIP.SHP"); "" when it has no name.
std::string ModelEntryName(const std::string& modelName);

// What the model and the loose files it uses in `folder` would add or change. False, with the
// reason, when there is no model, its name cannot name an entry, no archive is open, or a library
// it uses has edits not saved (the file on disk would not be what the window shows). Loose files
// whose names are not 8.3 names are left out, with a warning.
bool PlanArchiveAdditions(const Document& doc, ArchiveAdditions& additions, Diagnostics& diag,
                          const std::string& folder = ".");

// Writes the additions: each into the archive that holds its name, the new ones into `newArchive`.
// Refused before anything is written when an archive to write has changes of its own waiting or is
// not open. `written` names the archives written (a failure in the second leaves the first written).
bool WriteArchiveAdditions(Document& doc, const ArchiveAdditions& additions, int newArchive,
                           std::vector<int>& written, Diagnostics& diag);

// Moves the loose copies of `additions` that are now the same, byte for byte, as the entry the
// loader finds in the archives into FOLDER/written-to-archive/ (made when missing), so that they no
// longer shadow the archives' copies; a name taken there gets a number ("MOTHS.2.MAT"). A copy
// that differs, or that no archive holds, stays. `moved` names the files moved. False with the
// reason when one could not be moved (those before it are moved).
bool MoveLooseCopies(const Document& doc, const ArchiveAdditions& additions, const std::string& folder,
                     std::vector<std::string>& moved, Diagnostics& diag);

}  // namespace moldrake
