// moldrake-cli: the commands that write game data (material records, archive entries). Each is
// glue over the library: MatLibrary's record operations and the archive writer of ResWriter.h.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "cli/Cli.h"
#include "common/FileUtil.h"
#include "common/Platform.h"
#include "obj/NewMaterials.h"
#include "pictures/ColourSpace.h"
#include "resources/ResWriter.h"

namespace moldrake::cli {

namespace {

// The whole text as a whole number from 0 to `max`.
bool ReadWhole(const std::string& text, unsigned max, unsigned& value) {
    // At most five digits keeps `value` at or below 99999 while digits are accumulated, so even
    // the 65535 word limit cannot overflow. For example, "00255" passes with max 255, while "256"
    // and "-1" fail.
    if (text.empty() || text.size() > 5) return false;
    value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + unsigned(c - '0');
    }
    return value <= max;
}

// --------------------------------------------------------------------------------------------
// Material records.

// The library at `path`; an empty one (compact layout) when the file does not exist.
bool ReadOrNewLibrary(const std::string& path, MatLibrary& lib, Diagnostics& diag) {
    std::error_code ec;
    // When the existence check itself fails (ec is set), the reader is still called. It then
    // reports the real problem instead of a new empty library silently replacing a file that could
    // not be examined.
    if (std::filesystem::exists(FsPath(path), ec) || ec) return ReadMatLibrary(path, lib, diag);
    lib.Clear();
    lib.FormatVersion = 2;
    return true;
}

// Saves the library; on success `remark`, when there is one, is told with the save's warnings.
int SaveLibrary(const MatLibrary& lib, const std::string& path, const std::string& remark = "") {
    Diagnostics diag;
    // The remark is added only after a successful save, as a warning of kind Other ending in a
    // period, so it is reported with the save's own warnings.
    if (lib.Save(path, diag) && !remark.empty()) diag.Remark(WarningKind::Other, remark + ".");
    return Report(path, diag);
}

// The colour --colour or --rgb asks for; false (reported, `status` set) on a bad value.
bool ReadColour(const Args& args, const std::string& lib, uint8_t& colour, int& status) {
    unsigned value = 0;
    // --colour is checked first, and --rgb is read only when --colour is absent. MatAdd refuses
    // the two together.
    if (args.Has("--colour")) {
        if (ReadWhole(args.Get("--colour"), 255, value)) {
            colour = uint8_t(value);
            return true;
        }
        status = Fail(lib, "--colour must be a palette index from 0 to 255");
        return false;
    }
    const std::string text = args.Get("--rgb");
    unsigned rgb[3] = {0, 0, 0};
    size_t start = 0;
    for (int i = 0; i < 3; ++i) {
        // The first two components end at the next comma and the third takes the rest. For
        // "10,20,30" the pieces are "10", "20" and "30". "10,20" fails because the second comma is
        // missing, and "1,2,3,4" fails because "3,4" is not a whole number.
        const size_t comma = i < 2 ? text.find(',', start) : text.size();
        if (comma == std::string::npos || !ReadWhole(text.substr(start, comma - start), 255, rgb[i])) {
            status = Fail(lib, "--rgb must be R,G,B with each from 0 to 255");
            return false;
        }
        start = comma + 1;
    }
    Palette palette;
    std::string file;
    Diagnostics diag;
    if (!LoadGamePalette(args, palette, file, diag)) {
        status = Report(file, diag);
        return false;
    }
    const int nearest = NearestPaletteColour(palette, uint8_t(rgb[0]), uint8_t(rgb[1]), uint8_t(rgb[2]));
    // A negative result means the palette had no colour to match against.
    if (nearest < 0) {
        status = Fail(file, "the palette holds no colours");
        return false;
    }
    colour = uint8_t(nearest);
    return true;
}

// The archives --res/--up or settings.txt name (their libraries not read).
GameResources ArchivesOf(const Args& args) {
    GameResources res;
    Diagnostics archives;
    LoadGameResources(args, res, archives, false);
    return res;
}

int MatAdd(const Args& args) {
    const char* synopsis = "mat add LIB.MAT NAME [--like OTHER] [--colour I | --rgb R,G,B] [--spr FILE] ...";
    const std::string& path = args.Positional[0];
    const std::string& name = args.Positional[1];
    if (args.Has("--colour") && args.Has("--rgb")) return UsageError("give --colour or --rgb, not both", synopsis);

    MatLibrary lib;
    Diagnostics reading;
    if (!ReadOrNewLibrary(path, lib, reading)) return Report(path, reading);
    int status = 0;
    // Starts from the defaults of a new record. With --like, the whole record is replaced by a
    // copy of the named one, and the options below are applied on top of it.
    MatMaterial record = NewMatMaterial();
    if (args.Has("--like")) {
        const int like = lib.FindByName(args.Get("--like"));
        if (like < 0) return Fail(path, "no material named \"" + args.Get("--like") + "\" to copy");
        record = lib.Records[size_t(like)];
    }
    if (args.Has("--colour") || args.Has("--rgb")) {
        uint8_t colour = 0;
        if (!ReadColour(args, path, colour, status)) return status;
        // The ambient colour index goes with the colour while it was the same.
        if (record.Unknown == record.Colour) record.Unknown = colour;
        record.Colour = colour;
    }
    if (args.Has("--spr")) {
        const std::string problem = SprFileProblem(args.Get("--spr"));
        if (!problem.empty()) return Fail(path, problem);
        SetSprFile(record, args.Get("--spr"));
    }
    // Strengths as the Materials tab's sliders give them, 0 to 64.
    const struct {
        const char* Option;
        uint8_t MatMaterial::*Field;
    } strengths[] = {{"--transparency", &MatMaterial::Transparency},
                     {"--ambient", &MatMaterial::AmbientColour},
                     {"--shininess", &MatMaterial::Shinniness}};
    for (const auto& s : strengths) {
        if (!args.Has(s.Option)) continue;
        unsigned value = 0;
        if (!ReadWhole(args.Get(s.Option), 64, value))
            return Fail(path, std::string(s.Option) + " must be a whole number from 0 to 64");
        record.*s.Field = uint8_t(value);
    }
    // HasTransparency is recomputed only when --transparency is given. Otherwise it keeps the
    // value from the default or copied record.
    if (args.Has("--transparency")) record.HasTransparency = record.Transparency > 0 ? 1 : 0;

    Diagnostics diag;
    // AddRecord gives the new record's position, or a negative value with the reason in `diag`.
    const int position = lib.AddRecord(name, record, diag);
    if (position < 0) return Report(path, diag);
    // The shadowing warning is worked out before saving and attached to the save report as a
    // remark.
    const std::string shadowed = ShadowedLibraryWarning(path, ArchivesOf(args));
    if ((status = SaveLibrary(lib, path, shadowed)) != 0) return status;
    // The record prints as JSON only after the library was saved.
    PrintJsonValue(MatRecordJson(lib.Records[size_t(position)]));
    return 0;
}

// Applies one FIELD=VALUE to record `position`; false with the reason.
bool SetField(MatLibrary& lib, size_t position, const std::string& assignment, std::string& why) {
    // Splits at the first '=', so the value may itself contain '='. For example, "Name=A=B" sets
    // Name to "A=B".
    const size_t eq = assignment.find('=');
    const std::string field = assignment.substr(0, eq);
    const std::string value = eq == std::string::npos ? "" : assignment.substr(eq + 1);
    if (eq == std::string::npos) {
        why = "\"" + assignment + "\" is not FIELD=VALUE";
        return false;
    }
    if (field == "Name") {
        // The library checks the new name against this record's position before Rename is called.
        why = lib.RecordNameProblem(value, position);
        if (why.empty()) lib.Rename(position, value);
        return why.empty();
    }
    MatMaterial& record = lib.Records[position];
    if (field == "SPRFile") {
        why = SprFileProblem(value);
        if (why.empty()) SetSprFile(record, value);
        return why.empty();
    }
    // Each number field has either a byte or a word member pointer. The byte pointer sets the
    // limit to 255 or to 65535.
    for (const MatNumberField& f : MatNumberFields()) {
        if (field != f.Name) continue;
        const unsigned max = f.Byte ? 255 : 65535;
        unsigned number = 0;
        if (!ReadWhole(value, max, number)) {
            why = field + " must be a whole number from 0 to " + std::to_string(max);
            return false;
        }
        if (f.Byte)
            record.*f.Byte = uint8_t(number);
        else
            record.*f.Word = uint16_t(number);
        return true;
    }
    why = "no field named \"" + field + "\" (the fields are those of mat dump: Name, Colour, ..., SPRFile)";
    return false;
}

int MatSet(const Args& args) {
    const std::string& path = args.Positional[0];
    const std::string& name = args.Positional[1];
    MatLibrary lib;
    Diagnostics reading;
    if (!ReadMatLibrary(path, lib, reading)) return Report(path, reading);
    const int position = lib.FindByName(name);
    if (position < 0) return Fail(path, "no material named \"" + name + "\"");
    // Assignments are applied in order to the in-memory library. The first failure returns before
    // SaveLibrary, so the file is left unchanged. The record is held by position, so a Name change
    // does not affect later fields.
    for (size_t i = 2; i < args.Positional.size(); ++i) {
        std::string why;
        if (!SetField(lib, size_t(position), args.Positional[i], why)) return Fail(path, why);
    }
    return SaveLibrary(lib, path);
}

int MatRemove(const Args& args) {
    const std::string& path = args.Positional[0];
    MatLibrary lib;
    Diagnostics reading;
    if (!ReadMatLibrary(path, lib, reading)) return Report(path, reading);
    // Each name is looked up after the removals before it, since positions shift. An unknown name,
    // or one already removed, stops the command before the save.
    for (size_t i = 1; i < args.Positional.size(); ++i) {
        const int position = lib.FindByName(args.Positional[i]);
        if (position < 0) return Fail(path, "no material named \"" + args.Positional[i] + "\"");
        lib.RemoveRecord(size_t(position));
    }
    return SaveLibrary(lib, path);
}

// --------------------------------------------------------------------------------------------
// Archive entries.

// The puts of the files named from positional `first` on: each under its file name in upper case,
// or under `as` (upper case too) when given. False (reported) when a file cannot be read or two
// give the same entry name.
bool ReadPuts(const Args& args, size_t first, const std::string& as, std::vector<ResChange>& changes, int& status) {
    for (size_t i = first; i < args.Positional.size(); ++i) {
        const std::string& file = args.Positional[i];
        ResChange put;
        put.Name = as;
        // `as` is upper-cased. When it is empty, the entry name comes from ArchiveNameOfFile
        // instead.
        for (char& c : put.Name) c = char(std::toupper((unsigned char)c));
        if (as.empty()) put.Name = ArchiveNameOfFile(file);
        for (const ResChange& earlier : changes) {
            // Names are compared after padding and without regard to case, so "a.spr" and "A.SPR"
            // count as the same entry.
            if (NamesEqualNoCase(PadResourceName(earlier.Name), PadResourceName(put.Name))) {
                status = Fail(file, "gives the entry name " + put.Name + " a second time");
                return false;
            }
        }
        Diagnostics reading;
        // A file is read only after its name passed the duplicate check. Its bytes are stored in
        // the change.
        if (!ReadWholeFile(file, put.Data, reading)) {
            status = Report(file, reading);
            return false;
        }
        changes.push_back(std::move(put));
    }
    return true;
}

// Writes the archive with the changes (in place, or to -o OUT) and prints what each change did.
int WriteArchive(const std::string& path, const std::vector<ResChange>& changes, const std::string& out) {
    ResArchive archive;
    Diagnostics diag;
    if (!archive.Open(path, diag)) return Report(path, diag);
    ResWriteReport report;
    // A write failure is reported under report.File, the file the writer names in its report,
    // rather than under the archive path.
    if (!WriteResArchive(archive, changes, out, report, diag)) return Report(report.File, diag);
    for (const ResOutcome& o : report.Plan.Outcomes)
        std::printf("%s %s %u\n", ResOutcomeWord(o.Kind), o.Name.c_str(), unsigned(o.Size));
    return 0;
}

// -o OUT, checked: "" when not given.
bool OutOption(const Args& args, const char* synopsis, std::string& out, int& status) {
    out = args.Get("-o");
    // An -o given with an empty value is a usage error. No -o at all leaves `out` empty.
    if (args.Has("-o") && out.empty()) {
        status = UsageError("empty -o OUT", synopsis);
        return false;
    }
    return true;
}

// The extension of an entry name, in upper case and without its dot ("" when it has none).
std::string EntryExtension(const std::string& name) {
    // Padding is removed before searching for the last dot. For example, "tex.spr" gives "SPR",
    // and "README" gives "".
    const std::string plain = UnpadResourceName(name);
    const size_t dot = plain.rfind('.');
    std::string extension = dot == std::string::npos ? std::string() : plain.substr(dot + 1);
    for (char& c : extension) c = char(std::toupper((unsigned char)c));
    return extension;
}

// A file of a type the archive holds nothing of, and that is none of the game's model and data
// types, is most likely put into the wrong archive (or the archive is the wrong file): refused
// unless --any-type. False (reported, `status` set) on the first such file.
bool CheckEntryTypes(const Args& args, const std::vector<ResChange>& changes, int& status) {
    if (args.Has("--any-type")) return true;
    ResArchive archive;
    Diagnostics opening;
    // An archive that cannot be opened passes this check, and the open is reported again by
    // WriteArchive.
    if (!archive.Open(args.Positional[0], opening)) return true;  // told by the write
    // The five model and data types are always allowed. The extensions of the archive's existing
    // entries are added to them.
    std::vector<std::string> held = {"SHP", "WHP", "MAT", "PAL", "SPR"};
    for (const ResEntry& entry : archive.Entries) held.push_back(EntryExtension(entry.NameText()));
    for (size_t i = 0; i < changes.size(); ++i) {
        const std::string extension = EntryExtension(changes[i].Name);
        if (std::find(held.begin(), held.end(), extension) != held.end()) continue;
        const std::string type = extension.empty() ? "a name without an extension" : "the extension ." + extension;
        // changes[i] comes from Positional[i + 1], because ReadPuts starts at the first file after
        // the archive and adds one change per file.
        status = Fail(args.Positional[i + 1],
                      "no entry of " + BaseName(args.Positional[0]) + " has " + type +
                          ", and it is none of SHP, WHP, MAT, PAL, SPR; add it with --any-type if it belongs there");
        return false;
    }
    return true;
}

int ResAdd(const Args& args) {
    const char* synopsis = "res add ARCHIVE FILE... [--as NAME] [--any-type] [--with-errors] [-o OUT]";
    // A single --as name can only name one file, so exactly the archive and one FILE are required.
    if (args.Has("--as") && args.Positional.size() != 2) return UsageError("--as NAME takes a single FILE", synopsis);
    if (args.Has("--as") && args.Get("--as").empty()) return UsageError("empty --as NAME", synopsis);
    std::string out;
    std::vector<ResChange> changes;
    int status = 0;
    // The checks run in order (-o, reading the files, entry types) and stop at the first failure.
    // `status` holds the status reported by whichever failed.
    if (!OutOption(args, synopsis, out, status) || !ReadPuts(args, 1, args.Get("--as"), changes, status) ||
        !CheckEntryTypes(args, changes, status))
        return status;
    // A nonzero result from the model check is returned as it is, before anything is written.
    if (const int refused = CheckModelsToWrite(args, changes, 1)) return refused;
    return WriteArchive(args.Positional[0], changes, out);
}

int ResRemove(const Args& args) {
    std::string out;
    int status = 0;
    if (!OutOption(args, "res remove ARCHIVE NAME... [-o OUT]", out, status)) return status;
    std::vector<ResChange> changes;
    // A removal carries only the entry name as typed, with no data.
    for (size_t i = 1; i < args.Positional.size(); ++i) changes.push_back({ResChangeKind::Remove, args.Positional[i], {}});
    return WriteArchive(args.Positional[0], changes, out);
}

int ResCreate(const Args& args) {
    const std::string& out = args.Positional[0];
    std::vector<ResChange> changes;
    int status = 0;
    if (!ReadPuts(args, 1, "", changes, status)) return status;
    ResWriteReport report;
    Diagnostics diag;
    // The result of CreateResArchive is not checked here. Report over `diag` decides the exit
    // status, under the file named in the report.
    CreateResArchive(out, changes, report, diag);
    return Report(report.File, diag);
}

}  // namespace

int AddNewMaterials(const Args& args, const ShpModel& model, const std::vector<SourceMaterial>& described,
                    const GameResources& res, Diagnostics& diag) {
    // Without --new-materials this does nothing and returns 0, leaving `diag` untouched.
    if (!args.Has("--new-materials")) return 0;
    const std::string path = args.Get("--new-materials");
    // A failure is told alone, under the library: nothing is written, so what the conversion or
    // the records would have remarked on (a record "added", a material in no library) is moot.
    auto fail = [&](const Diagnostics& why) { return Fail(path, why.Error); };
    MatLibrary lib;
    Diagnostics made;
    if (!ReadOrNewLibrary(path, lib, made)) return fail(made);
    std::string folder = DirName(path);
    // A bare file name has no folder, so textures are planned and written relative to the current
    // directory.
    if (folder.empty()) folder = ".";
    NewMaterialsPlan plan;
    if (!PlanNewMaterials(model, described, res, lib, BaseName(path), folder, TextureOptions(), plan, made))
        return fail(made);
    if (!plan.Empty()) {
        // The shadowing warning is worked out before any texture or library is written, and is
        // added only after the save succeeded.
        const std::string shadowed = ShadowedLibraryWarning(path, res);
        if (!WriteNewTextures(plan, folder, made)) return fail(made);
        // New records go at the end of the library, in the plan's order.
        for (const MatMaterial& record : plan.Records) lib.InsertRecord(lib.Records.size(), record);
        if (!lib.Save(path, made)) return fail(made);
        if (!shadowed.empty()) made.Remark(WarningKind::Other, shadowed + ".");
    }
    // Entries in the caller's diagnostics about materials that now have records are dropped before
    // this step's own remarks are merged in.
    ForgetUnknownMaterials(diag.List, plan.Records);
    diag.Merge(made);
    return 0;
}

std::vector<Command> WriteCommands() {
    // Every option that LoadGamePalette reads is accepted by mat add, so that --rgb can find the
    // game palette.
    const std::vector<std::string> palette = {"--palette", "--res", "--up"};
    std::vector<std::string> matAdd = {"--like", "--colour", "--rgb", "--spr", "--transparency", "--ambient",
                                       "--shininess"};
    matAdd.insert(matAdd.end(), palette.begin(), palette.end());
    // The two numbers of each entry match the count of positionals in its synopsis (SIZE_MAX where
    // it ends with "..."). The two option lists separate options that take a value from flags such
    // as --any-type.
    return {
        {"mat add",
         "mat add LIB.MAT NAME [--like OTHER] [--colour I | --rgb R,G,B] [--spr FILE] [--transparency T] "
         "[--ambient A] [--shininess S] [--palette P] [--res P] [--up P]",
         "adds a material record to a library file (made when missing) and prints it as JSON; --rgb takes the "
         "nearest colour of the game palette",
         2, 2, matAdd, {}, MatAdd},
        {"mat set", "mat set LIB.MAT NAME FIELD=VALUE...",
         "changes fields of one record of a library file (FIELD as in mat dump)", 3, SIZE_MAX, {}, {}, MatSet},
        {"mat remove", "mat remove LIB.MAT NAME...", "removes records from a library file", 2, SIZE_MAX, {}, {},
         MatRemove},
        {"res add", "res add ARCHIVE FILE... [--as NAME] [--any-type] [--with-errors] [-o OUT]",
         "adds files to a RES archive under their names in upper case, replacing entries of those names (in place, "
         "the original kept as ARCHIVE.orig the first time; or into the copy OUT); a file of a type no entry has "
         "and that is none of SHP, WHP, MAT, PAL, SPR is refused unless --any-type; a model with errors (as check "
         "finds them) is refused unless --with-errors",
         2, SIZE_MAX, {"--as", "-o"}, {"--any-type", "--with-errors"}, ResAdd},
        {"res remove", "res remove ARCHIVE NAME... [-o OUT]", "removes entries from a RES archive (as res add)", 2,
         SIZE_MAX, {"-o"}, {}, ResRemove},
        {"res create", "res create OUT FILE...", "writes a new RES archive of these files", 2, SIZE_MAX, {}, {},
         ResCreate},
    };
}

}  // namespace moldrake::cli
