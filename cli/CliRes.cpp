// moldrake-cli: the game-resource commands (archives, resources, MAT, PAL, SPR, BMP, demo set).
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <nlohmann/json.hpp>

#include "cli/Cli.h"
#include "common/FileUtil.h"
#include "common/Platform.h"
#include "demo/DemoData.h"
#include "pictures/SprExport.h"

namespace moldrake::cli {

namespace {

using Json = nlohmann::ordered_json;

// Fixed-width names as JSON strings: the text up to the first NUL, trailing spaces kept.
std::string Fixed(const char* text, size_t width) { return std::string(text, strnlen(text, width)); }

// Every JSON output goes through PrintJsonValue, so non-UTF-8 names from files never stop the
// printing.
void Print(const Json& json) { PrintJsonValue(json); }


// ordered_json keeps the keys in insertion order, so the JSON fields appear in the order written
// here.
int ResList(const Args& args) {
    const std::string& path = args.Positional[0];
    ResArchive a;
    Diagnostics diag;
    if (!a.Open(path, diag)) return Report(path, diag);
    if (args.Has("--json")) {
        Json entries = Json::array();
        for (const ResEntry& e : a.Entries)
            entries.push_back({{"EntryWord", e.EntryWord}, {"Name", e.NameText()}, {"Offset", e.Offset}, {"Size", e.Size}});
        Print({{"Path", a.Path}, {"DirectoryOffset", a.DirectoryOffset}, {"FileLength", a.FileLength},
               {"NumEntries", a.NumEntries}, {"DirectoryWord", a.DirectoryWord}, {"Entries", entries}});
        return 0;
    }
    // The counts are cast to unsigned to match the %u conversions.
    std::printf("%s: %u entries, directory at %u, %u bytes\n", path.c_str(), unsigned(a.NumEntries),
                unsigned(a.DirectoryOffset), unsigned(a.FileLength));
    std::printf("%5s  %-18s %10s %10s %10s\n", "#", "Name", "Offset", "Size", "EntryWord");
    for (size_t i = 0; i < a.Entries.size(); ++i) {
        const ResEntry& e = a.Entries[i];
        // Rows are numbered from 1, and names are quoted so that their padding spaces can be seen.
        std::printf("%5zu  %-18s %10u %10u %10u\n", i + 1, ("\"" + e.NameText() + "\"").c_str(), unsigned(e.Offset),
                    unsigned(e.Size), unsigned(e.EntryWord));
    }
    return 0;
}

// Nothing is written unless the options, the archive, every chosen name and the output folder all
// pass their checks.
int ResExtract(const Args& args) {
    const char* synopsis = "res extract ARCHIVE (NAME... | --all) -o DIR";
    const std::string& path = args.Positional[0];
    const std::vector<std::string> names(args.Positional.begin() + 1, args.Positional.end());
    if (!args.Has("-o")) return UsageError("missing -o DIR", synopsis);
    // The test fails when the two agree. With both --all and names it is true == true; with
    // neither it is false == false. Only one of the two is accepted.
    if (args.Has("--all") == !names.empty()) return UsageError("give either entry names or --all", synopsis);
    const std::string dir = args.Get("-o");
    if (dir.empty()) return UsageError("empty -o DIR", synopsis);

    ResArchive a;
    Diagnostics diag;
    if (!a.Open(path, diag)) return Report(path, diag);
    // Every entry and every output name is checked before anything is written.
    std::vector<size_t> chosen;
    if (args.Has("--all")) {
        for (size_t i = 0; i < a.Entries.size(); ++i) chosen.push_back(i);
    } else {
        for (const std::string& name : names) {
            // Find's result is taken as one-based: a negative value means no match, and 1 selects
            // Entries[0].
            int position = a.Find(PadResourceName(name));
            if (position < 0) return Fail(path, "It has no entry named \"" + name + "\".");
            // A name given twice is chosen twice, and its file is written twice to the same
            // target.
            chosen.push_back(size_t(position - 1));
        }
    }
    // A name that is not a plain file name stops the whole extraction before the folder is even
    // made.
    for (size_t i : chosen) {
        std::string out = UnpadResourceName(a.Entries[i].NameText());
        if (!IsPlainFileName(out))
            return Fail(path, "Its entry name \"" + a.Entries[i].NameText() + "\" would leave " + dir +
                                  ": nothing is extracted.");
    }
    std::error_code ec;
    // An existing folder is not an error for create_directories.
    std::filesystem::create_directories(FsPath(dir), ec);
    if (ec) return Fail(dir, "The folder cannot be made: " + ec.message() + ".");
    for (size_t i : chosen) {
        Bytes data;
        // A read or write failure stops the loop, and the entries written before it stay in DIR.
        if (!a.ReadEntry(i, data, diag)) return Report(path, diag);
        std::string target = dir + "/" + UnpadResourceName(a.Entries[i].NameText());
        if (!WriteFileAtomic(target, data, diag)) return Report(target, diag);
    }
    return 0;
}

// Positional 0 names the resource and positional 1 is the file its bytes are written to.
int Resource(const Args& args) {
    const std::string& name = args.Positional[0];
    const std::string& out = args.Positional[1];
    GameResources res;
    Bytes data;
    if (const int failed = LoadResourceArgument(args, name, res, data)) return failed;
    Diagnostics writing;
    // The return value is ignored; Report decides from `writing`.
    WriteFileAtomic(out, data, writing);
    return Report(out, writing);
}

// The --json flag is accepted, but the output is always JSON.
int MatDump(const Args& args) {
    MatLibrary lib;
    Diagnostics diag;
    if (!ReadMatLibrary(args.Positional[0], lib, diag)) return Report(args.Positional[0], diag);
    Json records = Json::array();
    for (const MatMaterial& m : lib.Records) records.push_back(MatRecordJson(m));
    Print({{"NumRecords", lib.NumRecords}, {"FormatVersion", lib.FormatVersion}, {"Records", records}});
    return 0;
}

int MatResave(const Args& args) {
    const std::string& out = args.Positional[1];
    MatLibrary lib;
    Diagnostics diag;
    if (!ReadMatLibrary(args.Positional[0], lib, diag)) return Report(args.Positional[0], diag);
    Diagnostics saving;
    lib.Save(out, saving);
    return Report(out, saving);
}

// Colours are stored flat as three bytes each, so colour i is at 3i, 3i+1 and 3i+2. Colour 2, for
// example, is bytes 6, 7 and 8, printed as one [r, g, b] array.
int PalDump(const Args& args) {
    const std::string& path = args.Positional[0];
    Bytes bytes;
    Palette p;
    Diagnostics diag;
    if (!ReadWholeFile(path, bytes, diag) || !p.Parse(bytes, diag)) return Report(path, diag);
    Json colours = Json::array();
    for (size_t i = 0; i < p.NumColours; ++i)
        colours.push_back({p.Colours[3 * i], p.Colours[3 * i + 1], p.Colours[3 * i + 2]});
    Print({{"FormatWord", p.FormatWord}, {"NumColours", p.NumColours}, {"Colours", colours}});
    return 0;
}

int SprDump(const Args& args) {
    const std::string& path = args.Positional[0];
    Bytes bytes;
    SprImage image;
    Diagnostics diag;
    // The file's bytes are moved into the image rather than copied.
    if (!ReadWholeFile(path, bytes, diag) || !image.Load(std::move(bytes), diag)) return Report(path, diag);
    Print({{"Width", image.Width},
           {"Height", image.Height},
           {"PixelsOffset", image.PixelsOffset},
           {"PaletteOffset", image.PaletteOffset},
           {"AlphaOffset", image.AlphaOffset},
           {"UsesDefaultPalette", image.UsesDefaultPalette},
           {"HasAlpha", image.HasAlpha()},
           {"NumColours", image.OwnPalette.NumColours}});
    return 0;
}

int SprToBmp(const Args& args) {
    const std::string& name = args.Positional[0];
    const std::string& out = args.Positional[1];
    GameResources res;
    Diagnostics archives;
    // This passes true where LoadResourceArgument passes its loadLibraries.
    LoadGameResources(args, res, archives, true);
    Diagnostics diag;
    // Only NoResource is explained from the archive warnings, and a write failure is reported
    // against OUT. An unsafe name or a non-image falls through to the report against NAME.
    switch (ConvertSprToBmp(res, name, out, diag)) {
        case BmpConversion::Written: return 0;
        case BmpConversion::NoResource: return Fail(name, NotFoundReason(archives));
        case BmpConversion::WriteFailed: return Report(out, diag);
        case BmpConversion::UnsafeName:
        case BmpConversion::NotAnImage: break;
    }
    return Report(name, diag);
}

int Demo(const Args& args) {
    const std::string& dir = args.Positional[0];
    Diagnostics diag;
    WriteDemoData(dir, diag);
    return Report(dir, diag);
}

}  // namespace

// Archive warnings are kept aside and shown only when NAME is not found. It returns 0 when the
// bytes are in `out`.
int LoadResourceArgument(const Args& args, const std::string& name, GameResources& res, Bytes& out,
                         bool loadLibraries) {
    Diagnostics archives;
    LoadGameResources(args, res, archives, loadLibraries);
    // The lookup's own diagnostics are dropped; the message is built from the archive warnings
    // instead.
    if (Diagnostics found; !res.LoadResource(name, out, found)) return Fail(name, NotFoundReason(archives));
    return 0;
}

// Each archive warning is appended, so the reason a search place was unusable appears after the
// fixed sentence.
std::string NotFoundReason(const Diagnostics& archives) {
    std::string why = "It was not found in the working directory, HardWar.RES or HardUp.RES.";
    for (const Warning& w : archives.List) why += " " + FormatWarning(w);
    return why;
}

// Returns 2, the same status a bad --dialect gets.
int UsageError(const std::string& why, const std::string& synopsis) {
    std::cerr << "moldrake-cli: " << why << "\nusage: moldrake-cli " << synopsis << "\n";
    return 2;
}

// The bytes are parsed only when the whole file could be read.
bool ReadMatLibrary(const std::string& path, MatLibrary& lib, Diagnostics& diag) {
    Bytes bytes;
    return ReadWholeFile(path, bytes, diag) && lib.Parse(bytes, diag);
}

// Each entry names one member as a pointer-to-member: the second column for byte fields, the third
// for word fields, with the other null. The vector is built once, and its order sets the order of
// the JSON keys.
const std::vector<MatNumberField>& MatNumberFields() {
    using M = MatMaterial;
    static const std::vector<MatNumberField> fields = {
        {"Colour", &M::Colour, nullptr},       {"Unknown", &M::Unknown, nullptr},
        {"Unknown1", nullptr, &M::Unknown1},   {"Unknown2", nullptr, &M::Unknown2},
        {"Padding1", &M::Padding1, nullptr},   {"AmbientLight", &M::AmbientLight, nullptr},
        {"Padding2", &M::Padding2, nullptr},   {"Transparency", &M::Transparency, nullptr},
        {"Padding3", &M::Padding3, nullptr},   {"AmbientColour", &M::AmbientColour, nullptr},
        {"Padding4", &M::Padding4, nullptr},   {"Shinniness", &M::Shinniness, nullptr},
        {"Padding5", &M::Padding5, nullptr},   {"Unknown3", &M::Unknown3, nullptr},
        {"Padding6", &M::Padding6, nullptr},   {"HasTransparency", &M::HasTransparency, nullptr},
    };
    return fields;
}

Json MatRecordJson(const MatMaterial& m) {
    // Fixed stops at the first NUL within the width, so a 16-byte name holding "ROCK" and then
    // NULs gives "ROCK", while trailing spaces stay.
    Json record = {{"Name", Fixed(m.Name, 16)}};
    for (const MatNumberField& f : MatNumberFields()) {
        // A non-null Byte pointer picks the byte member; otherwise the word member is read.
        if (f.Byte)
            record[f.Name] = m.*f.Byte;
        else
            record[f.Name] = m.*f.Word;
    }
    // SPRFile is read to a width of 13, the same way as the name.
    record["SPRFile"] = Fixed(m.SPRFile, 13);
    return record;
}

// The dump uses an indent of two spaces and leaves non-ASCII text unescaped.
void PrintJsonValue(const Json& json) {
    // Names from files may hold bytes that are not UTF-8; they are replaced, never fatal.
    PrintJson(json.dump(2, ' ', false, Json::error_handler_t::replace));
}

// "res extract" accepts 1 to SIZE_MAX positionals: the archive and then any number of entry names.
// Only resource and spr2bmp take --res and --up.
std::vector<Command> ResourceCommands() {
    const std::vector<std::string> archives = {"--res", "--up"};
    return {
        {"res list", "res list ARCHIVE [--json]", "lists the directory of a RES archive", 1, 1, {}, {"--json"}, ResList},
        {"res extract", "res extract ARCHIVE (NAME... | --all) -o DIR",
         "copies entries of a RES archive into DIR, named without their padding spaces", 1, SIZE_MAX, {"-o"},
         {"--all"}, ResExtract},
        {"resource", "resource NAME OUT [--res P] [--up P]",
         "loads NAME as the window does (working directory, HardWar.RES, HardUp.RES) into OUT", 2, 2, archives, {},
         Resource},
        {"mat dump", "mat dump FILE [--json]", "prints a MAT library as JSON", 1, 1, {}, {"--json"}, MatDump},
        {"mat resave", "mat resave FILE OUT", "parses a MAT library and saves it in the compact layout", 2, 2, {}, {},
         MatResave},
        {"pal dump", "pal dump FILE", "prints a PAL palette as JSON", 1, 1, {}, {}, PalDump},
        {"spr dump", "spr dump FILE", "prints the header facts of an SPR image as JSON", 1, 1, {}, {}, SprDump},
        {"spr2bmp", "spr2bmp NAME OUT [--res P] [--up P]",
         "converts the SPR resource NAME into an 8-bit BMP file as the OBJ export does", 2, 2, archives, {}, SprToBmp},
        {"demo", "demo DIR", "writes the built-in demo data set (archives, libraries, textures, models) into DIR", 1,
         1, {}, {}, Demo},
    };
}

}  // namespace moldrake::cli
