/*
 * Plans and performs the adding of the open model, and of the loose libraries and textures it
 * uses, into the game's two archives. PlanArchiveAdditions gathers the model's bytes and the loose
 * files, and Consider compares each with the entry the archives already hold, found through
 * ArchiveHolding. Identical ones only go to Unchanged; the rest become additions aimed at the
 * archive holding the name, or at none. WriteArchiveAdditions groups the additions per archive,
 * checks both archives before writing either, and writes through the Document. MoveLooseCopies
 * then moves aside the loose files whose bytes match what the document's archives hold at that
 * moment.
 */
#include "common/Platform.h"
#include "edit/AddToArchive.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "common/FileUtil.h"
#include "common/Names.h"

namespace moldrake {

namespace {

std::string Upper(std::string text) {
    for (char& c : text) c = char(std::toupper((unsigned char)c));
    return text;
}

// The first archive that holds `name` (as the loader searches) and the entry's bytes; -1 when none.
int ArchiveHolding(const Document& doc, const std::string& name, Bytes& entry, Diagnostics& diag) {
    // Archive 0 is searched before archive 1, and an archive with no entries is skipped. Find's
    // result is one-based: zero or less means absent, so the entry index is position - 1. The
    // result -2 (read failure) is kept apart from -1 (not held).
    const std::string padded = PadResourceName(name);
    for (int archive = 0; archive < 2; ++archive) {
        const ResArchive& file = doc.Archive(archive);
        if (file.NumEntries == 0) continue;
        const int position = file.Find(padded);
        if (position <= 0) continue;
        if (!file.ReadEntry(size_t(position - 1), entry, diag)) return -2;
        return archive;
    }
    return -1;
}

// Adds `data` under `name` when the archives do not hold it as it is. False when the archive's
// copy cannot be read.
bool Consider(const Document& doc, const std::string& name, ResourceKind kind, Bytes data, ArchiveAdditions& out,
              Diagnostics& diag) {
    Bytes entry;
    Diagnostics read;
    const int archive = ArchiveHolding(doc, name, entry, read);
    // Only a read failure stops the plan. A name no archive holds keeps Archive at -1, which marks
    // the addition as new.
    if (archive == -2) return diag.Fail(name + " could not be read from its archive: " + Clause(read.Error) + ".");
    // Bytes identical to the held entry are only listed as Unchanged and never written.
    if (archive >= 0 && entry == data) {
        out.Unchanged.push_back(name);
        return true;
    }
    ArchiveAddition addition;
    addition.Name = name;
    addition.Kind = kind;
    addition.Data = std::move(data);
    addition.Archive = archive;
    out.Files.push_back(std::move(addition));
    return true;
}

}  // namespace

// For "HardWar.RES: DEMOSHIP.SHP", the text after ": " is "DEMOSHIP.SHP", its stem "DEMOSHIP"
// gives "DEMOSHIP.SHP". Because of dot > 0, a name such as ".shp" keeps its leading dot and
// becomes ".SHP.SHP".
std::string ModelEntryName(const std::string& modelName) {
    std::string name = modelName;
    const size_t colon = name.rfind(": ");
    if (colon != std::string::npos) name = name.substr(colon + 2);
    name = BaseName(name);
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0) name.resize(dot);
    return name.empty() ? std::string() : Upper(name) + ".SHP";
}

bool PlanArchiveAdditions(const Document& doc, ArchiveAdditions& additions, Diagnostics& diag,
                          const std::string& folder) {
    // Cleared first so that entries from an earlier plan do not carry over.
    additions = ArchiveAdditions();
    const ShpModel& model = doc.Model();
    if (model.NumSurfaces == 0 && model.NumVertices == 0) return diag.Fail("There is no model to add.");
    if (doc.Archive(0).NumEntries == 0 && doc.Archive(1).NumEntries == 0)
        return diag.Fail("Neither HardWar.RES nor HardUp.RES is open.");
    const std::string modelEntry = ModelEntryName(doc.ModelName());
    if (modelEntry.empty()) return diag.Fail("The model has no file name to be stored under: save it first.");
    const std::string problem = EightThreeNameProblem(modelEntry);
    if (!problem.empty())
        return diag.Fail("The model cannot be stored as " + modelEntry + ": " + problem +
                         " (save it under a name of at most 8 letters or digits first).");

    // The libraries and textures the model's materials come from, in the loader's search order.
    std::vector<int> libraries;
    std::vector<std::string> textures;
    // Bounded by both the declared count and the vector's size, so a count larger than the vector
    // cannot index past it.
    const size_t materials = std::min<size_t>(model.NumMaterials, model.Materials.size());
    for (size_t i = 0; i < materials; ++i) {
        const std::string name = TrimName(model.Materials[i].NameText());
        if (name.empty()) continue;
        // The first library that holds the name wins, and the search breaks there. Each library is
        // listed once, and each texture once, compared without regard to case.
        for (int library : {1, 0, 2}) {  // MOTHS.MAT, DOWNTOWN.MAT, MOTHS2.MAT
            const int record = doc.Library(library).FindByName(name);
            if (record < 0) continue;
            if (std::find(libraries.begin(), libraries.end(), library) == libraries.end()) libraries.push_back(library);
            const std::string spr = TrimName(doc.Library(library).Records[size_t(record)].SprText());
            const bool seen = std::any_of(textures.begin(), textures.end(),
                                          [&](const std::string& t) { return NamesEqualNoCase(t, spr); });
            if (!spr.empty() && !seen) textures.push_back(spr);
            break;
        }
    }
    // Refused because the loose library file on disk would not match what the document holds in
    // memory.
    for (int library : libraries)
        if (doc.IsModified(library))
            return diag.Fail(std::string(LibraryFileName(library)) +
                             " has edits that are not saved: save it on the Materials tab first.");

    // The model as SHP: unedited, the bytes it was read from (its SHP file, or the archive's entry
    // it was opened from); else (edited, or converted from another format) as the writer writes it.
    Bytes modelBytes;
    bool read = false;
    if (!doc.IsModified(DocumentFile::Model)) {
        const std::string& path = doc.ModelPath();
        // Only the last four characters are compared, in upper case, so "ship.shp" and "SHIP.WHP"
        // both count.
        const std::string extension = path.size() > 4 ? Upper(path.substr(path.size() - 4)) : std::string();
        if (extension == ".SHP" || extension == ".WHP") read = ReadWholeFile(path, modelBytes);
        // This loop runs only when the model has no file path. The model's name starting with
        // "<archive file name>: " shows which archive it was opened from.
        for (int archive = 0; archive < 2 && path.empty(); ++archive) {
            if (doc.ModelName().rfind(std::string(ArchiveFileName(archive)) + ": ", 0) != 0) continue;
            const int at = doc.Archive(archive).Find(PadResourceName(modelEntry));
            Diagnostics unused;  // unread, the model is written as the writer writes it
            read = at > 0 && doc.Archive(archive).ReadEntry(size_t(at - 1), modelBytes, unused);
        }
    }
    if (!read) {
        // A copy is saved because saving changes the header's offsets and `model` is const.
        ShpModel copy = model;  // saving sets the header's offsets
        modelBytes = copy.SaveToBytes();
    }
    // The model is considered before the loose files, so it is first in Files whenever it differs.
    if (!Consider(doc, modelEntry, ResourceKind::Model, std::move(modelBytes), additions, diag)) return false;
    std::vector<std::pair<std::string, ResourceKind>> loose;
    for (int library : libraries) loose.emplace_back(LibraryFileName(library), ResourceKind::Library);
    for (const std::string& texture : textures) loose.emplace_back(texture, ResourceKind::Texture);
    for (const auto& [name, kind] : loose) {
        const std::string file = LooseFileFor(folder, PadResourceName(name));
        // LooseFileFor tries both the unpadded and the padded spelling of the name.
        if (file.empty()) continue;  // the loader takes it from an archive, as it is there
        const std::string entry = Upper(UnpadResourceName(name));
        const std::string why = EightThreeNameProblem(entry);
        if (!why.empty()) {
            diag.Remark(WarningKind::NotWritten, Sentence(file + " is left out: " + why));
            continue;
        }
        Bytes data;
        Diagnostics read;
        if (!ReadWholeFile(PathText(FsPath(folder) / FsPath(file)), data, read))
            return diag.Fail(file + " in the working folder could not be read: " + Clause(read.Error) + ".");
        if (!Consider(doc, entry, kind, std::move(data), additions, diag)) return false;
        // Recorded even when Consider found the bytes unchanged, so that MoveLooseCopies can move
        // it aside later.
        additions.Loose.push_back({file, entry});
    }
    return diag.Ok();
}

const char* const kWrittenToArchiveFolder = "written-to-archive";

bool WriteArchiveAdditions(Document& doc, const ArchiveAdditions& additions, int newArchive,
                           std::vector<int>& written, Diagnostics& diag) {
    written.clear();
    std::vector<ResChange> changes[2];
    for (const ArchiveAddition& addition : additions.Files) {
        // An addition whose name an archive holds goes back to that archive; a new one goes to
        // newArchive, which must be 0 or 1.
        const int archive = addition.Archive >= 0 ? addition.Archive : newArchive;
        if (archive < 0 || archive > 1) return diag.Fail("No archive was chosen for " + addition.Name + ".");
        ResChange put;
        put.Name = addition.Name;
        put.Data = addition.Data;
        changes[archive].push_back(std::move(put));
    }
    // Everything that would refuse is looked at before anything is written.
    for (int archive = 0; archive < 2; ++archive) {
        if (changes[archive].empty()) continue;
        const std::string name = ArchiveFileName(archive);
        if (doc.Archive(archive).Path.empty()) return diag.Fail(name + " is not open.");
        if (!doc.ArchiveChanges(archive).empty())
            return diag.Fail(name + " has changes waiting to be written: save them (Save Archives) or undo them first.");
    }
    // Archive 0 is written before archive 1. A failure on 1 leaves 0 written and listed in
    // `written`.
    for (int archive = 0; archive < 2; ++archive) {
        if (changes[archive].empty()) continue;
        ResWriteReport report;
        Diagnostics one;
        if (!doc.WriteIntoArchive(archive, changes[archive], report, one)) {
            return diag.Fail(std::string(ArchiveFileName(archive)) + " was not written: " + Clause(one.Error) + ".");
        }
        written.push_back(archive);
    }
    return diag.Ok();
}

bool MoveLooseCopies(const Document& doc, const ArchiveAdditions& additions, const std::string& folder,
                     std::vector<std::string>& moved, Diagnostics& diag) {
    moved.clear();
    const std::filesystem::path into = std::filesystem::path(folder) / kWrittenToArchiveFolder;
    for (const LooseCopy& copy : additions.Loose) {
        const std::filesystem::path from = std::filesystem::path(folder) / copy.File;
        Bytes loose, entry;
        Diagnostics reading;
        // A copy is skipped when it cannot be read, when no archive holds its entry, or when its
        // bytes differ from the archive's. Any read error is dropped.
        if (!ReadWholeFile(from.string(), loose) || ArchiveHolding(doc, copy.Entry, entry, reading) < 0 ||
            loose != entry)
            continue;
        std::error_code ec;
        // The folder is made only once there is a file to move, and a folder that already exists
        // is not an error.
        std::filesystem::create_directory(into, ec);
        if (ec) return diag.Fail("The folder " + into.string() + " could not be made: " + ec.message() + ".");
        // Never over a file moved there before.
        std::filesystem::path to = into / copy.File;
        const std::string stem = from.stem().string(), extension = from.extension().string();
        // Numbers are tried from 2 upwards: "MOTHS.MAT" becomes "MOTHS.2.MAT", then "MOTHS.3.MAT".
        // Because symlink_status is used, a dangling link also counts as taken.
        for (int n = 2; std::filesystem::exists(std::filesystem::symlink_status(to, ec)); ++n)
            to = into / (stem + "." + std::to_string(n) + extension);
        std::filesystem::rename(from, to, ec);
        if (ec)
            return diag.Fail(copy.File + " could not be moved into " + kWrittenToArchiveFolder + ": " + ec.message() +
                             ".");
        moved.push_back(copy.File);
    }
    return true;
}

}  // namespace moldrake
