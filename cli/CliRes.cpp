// moldrake-cli: the game-resource commands (archives, resources, MAT, PAL, SPR, BMP, demo set).
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <nlohmann/json.hpp>

#include "cli/Cli.h"
#include "common/FileUtil.h"
#include "resources/DemoData.h"

namespace moldrake::cli {

namespace {

using Json = nlohmann::ordered_json;

// Fixed-width names as JSON strings: the text up to the first NUL, trailing spaces kept.
std::string Fixed(const char* text, size_t width) { return std::string(text, strnlen(text, width)); }

void Print(const Json& json) { PrintJsonValue(json); }


int ResList(const Args& args) {
    const std::string& path = args.Positional[0];
    ResArchive a;
    if (!a.Open(path)) return Fail(path, a.OpenError);
    if (args.Has("--json")) {
        Json entries = Json::array();
        for (const ResEntry& e : a.Entries)
            entries.push_back({{"EntryWord", e.EntryWord}, {"Name", e.NameText()}, {"Offset", e.Offset}, {"Size", e.Size}});
        Print({{"Path", a.Path}, {"DirectoryOffset", a.DirectoryOffset}, {"FileLength", a.FileLength},
               {"NumEntries", a.NumEntries}, {"DirectoryWord", a.DirectoryWord}, {"Entries", entries}});
        return 0;
    }
    std::printf("%s: %u entries, directory at %u, %u bytes\n", path.c_str(), unsigned(a.NumEntries),
                unsigned(a.DirectoryOffset), unsigned(a.FileLength));
    std::printf("%5s  %-18s %10s %10s %10s\n", "#", "Name", "Offset", "Size", "EntryWord");
    for (size_t i = 0; i < a.Entries.size(); ++i) {
        const ResEntry& e = a.Entries[i];
        std::printf("%5zu  %-18s %10u %10u %10u\n", i + 1, ("\"" + e.NameText() + "\"").c_str(), unsigned(e.Offset),
                    unsigned(e.Size), unsigned(e.EntryWord));
    }
    return 0;
}

int ResExtract(const Args& args) {
    const char* synopsis = "res extract ARCHIVE (NAME... | --all) -o DIR";
    const std::string& path = args.Positional[0];
    const std::vector<std::string> names(args.Positional.begin() + 1, args.Positional.end());
    if (!args.Has("-o")) return UsageError("missing -o DIR", synopsis);
    if (args.Has("--all") == !names.empty()) return UsageError("give either entry names or --all", synopsis);
    const std::string dir = args.Get("-o");
    if (dir.empty()) return UsageError("empty -o DIR", synopsis);

    ResArchive a;
    if (!a.Open(path)) return Fail(path, a.OpenError);
    // Every entry and every output name is checked before anything is written.
    std::vector<size_t> chosen;
    if (args.Has("--all")) {
        for (size_t i = 0; i < a.Entries.size(); ++i) chosen.push_back(i);
    } else {
        for (const std::string& name : names) {
            int position = a.Find(PadResourceName(name));
            if (position < 0) return Fail(path, "no entry named \"" + name + "\"");
            chosen.push_back(size_t(position - 1));
        }
    }
    for (size_t i : chosen) {
        std::string out = UnpadResourceName(a.Entries[i].NameText());
        if (!IsPlainFileName(out))
            return Fail(path, "entry name \"" + a.Entries[i].NameText() + "\" would leave " + dir + "; refused");
    }
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) return Fail(dir, ec.message());
    for (size_t i : chosen) {
        Bytes data;
        std::string why;
        if (!a.ReadEntry(i, data, &why)) return Fail(path, "entry \"" + a.Entries[i].NameText() + "\": " + why);
        std::string target = dir + "/" + UnpadResourceName(a.Entries[i].NameText());
        if (!WriteFileAtomic(target, data, &why)) return Fail(target, why);
    }
    return 0;
}

int Resource(const Args& args) {
    const std::string& name = args.Positional[0];
    const std::string& out = args.Positional[1];
    GameResources res;
    LoadGameResources(args, res, false);
    Bytes data;
    if (!res.LoadResource(name, data)) return Fail(name, NotFoundReason(res));
    std::string why;
    if (!WriteFileAtomic(out, data, &why)) return Fail(out, why);
    return 0;
}

int MatDump(const Args& args) {
    MatLibrary lib;
    int status = 0;
    if (!ReadMatLibrary(args.Positional[0], lib, status)) return status;
    Json records = Json::array();
    for (const MatMaterial& m : lib.Records) records.push_back(MatRecordJson(m));
    Print({{"NumRecords", lib.NumRecords}, {"FormatVersion", lib.FormatVersion}, {"Records", records}});
    return 0;
}

int MatResave(const Args& args) {
    const std::string& out = args.Positional[1];
    MatLibrary lib;
    int status = 0;
    if (!ReadMatLibrary(args.Positional[0], lib, status)) return status;
    std::string why;
    if (!lib.Save(out, &why)) return Fail(out, why);
    return 0;
}

int PalDump(const Args& args) {
    const std::string& path = args.Positional[0];
    Bytes bytes;
    int status = 0;
    if (!ReadInput(path, bytes, status)) return status;
    Palette p;
    if (!p.Parse(bytes)) return Fail(path, p.ParseError);
    Json colours = Json::array();
    for (size_t i = 0; i < p.NumColours; ++i)
        colours.push_back({p.Colours[3 * i], p.Colours[3 * i + 1], p.Colours[3 * i + 2]});
    Print({{"FormatWord", p.FormatWord}, {"NumColours", p.NumColours}, {"Colours", colours}});
    return 0;
}

int SprDump(const Args& args) {
    const std::string& path = args.Positional[0];
    Bytes bytes;
    int status = 0;
    if (!ReadInput(path, bytes, status)) return status;
    SprImage image;
    if (!image.Load(std::move(bytes))) return Fail(path, image.LoadError);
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
    LoadGameResources(args, res, true);
    std::string why;
    switch (res.ConvertSprToBmp(name, out, &why)) {
        case BmpConversion::Written: return 0;
        case BmpConversion::NoResource: return Fail(name, NotFoundReason(res));
        case BmpConversion::WriteFailed: return Fail(out, why);
        case BmpConversion::UnsafeName:
        case BmpConversion::NotAnImage: break;
    }
    return Fail(name, why);
}

int Demo(const Args& args) {
    const std::string& dir = args.Positional[0];
    std::string why;
    if (!WriteDemoData(dir, &why)) return Fail(dir, why);
    return 0;
}

}  // namespace

// Why a resource could not be found, with the archives that did not open.
std::string NotFoundReason(const GameResources& res) {
    std::string why = "resource not found in the working directory, HardWar.RES or HardUp.RES";
    for (const ResArchive* a : {&res.HardWarRes, &res.HardUpRes})
        if (a->NumEntries == 0 && !a->Path.empty() && !a->OpenError.empty())
            why += " (" + a->Path + ": " + a->OpenError + ")";
    return why;
}

int UsageError(const std::string& why, const std::string& synopsis) {
    std::cerr << "moldrake-cli: " << why << "\nusage: moldrake-cli " << synopsis << "\n";
    return 2;
}

bool ReadInput(const std::string& path, Bytes& bytes, int& status) {
    std::string why;
    if (ReadWholeFile(path, bytes, &why)) return true;
    status = Fail(path, why);
    return false;
}

// Reads and parses a MAT library file; on failure it has been reported and `status` is set.
bool ReadMatLibrary(const std::string& path, MatLibrary& lib, int& status) {
    Bytes bytes;
    if (!ReadInput(path, bytes, status)) return false;
    std::string why;
    if (lib.Parse(bytes, &why)) return true;
    status = Fail(path, why);
    return false;
}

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
    Json record = {{"Name", Fixed(m.Name, 16)}};
    for (const MatNumberField& f : MatNumberFields()) {
        if (f.Byte)
            record[f.Name] = m.*f.Byte;
        else
            record[f.Name] = m.*f.Word;
    }
    record["SPRFile"] = Fixed(m.SPRFile, 13);
    return record;
}

void PrintJsonValue(const Json& json) {
    // Names from files may hold bytes that are not UTF-8; they are replaced, never fatal.
    PrintJson(json.dump(2, ' ', false, Json::error_handler_t::replace));
}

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
