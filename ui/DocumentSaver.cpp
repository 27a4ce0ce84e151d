/*
 * Commits pending typing, asks the Document to write, and reports the outcome through PanelHost's
 * TellUser and the status line. Pages with uncommitted values are held as raw TypedInput pointers,
 * so each must remove itself before it is destroyed.
 */
#include "ui/DocumentSaver.h"

#include <algorithm>

#include "common/FileUtil.h"
#include "common/Names.h"
#include "resources/ResWriter.h"
#include "ui/PanelHost.h"

namespace moldrake {

void DocumentSaver::AddTypedInput(TypedInput* input) { typed_.push_back(input); }

void DocumentSaver::RemoveTypedInput(TypedInput* input) {
    // Erase-remove drops every copy of the pointer, and an unregistered pointer changes nothing.
    typed_.erase(std::remove(typed_.begin(), typed_.end(), input), typed_.end());
}

void DocumentSaver::CommitTyping() {
    for (TypedInput* input : typed_) input->CommitTyping();
}

bool DocumentSaver::SaveModel(const std::string& path) {
    CommitTyping();
    Diagnostics diag;
    doc_.SaveModel(path, diag);
    // A false from TellUser is taken to mean the save failed.
    if (!host_.TellUser("Save SHP", diag, {"", "Any file that was there is unchanged.", ""})) {
        host_.ShowStatus("Could not save " + BaseName(path));
        return false;
    }
    host_.ShowStatus("Saved " + BaseName(path));
    return true;
}

bool DocumentSaver::SaveLibrary(int library) {
    // Indices outside 0 to 2 return false before any typing is committed or anything is shown.
    if (library < 0 || library > 2) return false;
    CommitTyping();
    const std::string file = LibraryFileName(library);
    Diagnostics diag;
    doc_.SaveLibrary(library, diag);
    if (!host_.TellUser("Save " + file, diag,
                        {"", "Any file that was there is unchanged; the edits are still in memory.", ""})) {
        host_.ShowStatus("Could not save " + file);
        return false;
    }
    host_.ShowStatus("Saved " + file);
    return true;
}

bool DocumentSaver::SaveArchives() {
    CommitTyping();
    // The status line tells of every archive written, not only the last.
    std::string saved;
    // Archives with no waiting changes are skipped. When none is modified, nothing is written, the
    // status line is untouched and the result is true.
    for (int archive = 0; archive < 2; ++archive) {
        if (!doc_.IsModified(ArchiveFile(archive))) continue;
        const std::string name = ArchiveFileName(archive);
        ResWriteReport report;
        Diagnostics diag;
        if (!doc_.SaveArchive(archive, report, diag)) {
            host_.TellUser("Save Archives", diag,
                           {name + " (" + doc_.Archive(archive).Path + ") was not written:",
                            "The changes are still waiting to be written.", ""});
            // Example: archive 0 saved and archive 1 failing gives "Saved <name0>; Could not save
            // <name1>".
            host_.ShowStatus((saved.empty() ? "" : "Saved " + saved + "; ") + "Could not save " + name);
            return false;
        }
        saved += (saved.empty() ? "" : " and ") + name +
                 (report.KeptOriginal ? " (the original is kept as " +
                                            BaseName(OriginalArchivePath(doc_.Archive(archive).Path)) + ")"
                                      : std::string());
    }
    if (!saved.empty()) host_.ShowStatus("Saved " + saved);
    return true;
}

}  // namespace moldrake
