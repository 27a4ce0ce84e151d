// moldrake-cli: shared argument handling and output helpers of the command-line companion.
#pragma once

#include <map>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "common/Diagnostics.h"
#include "obj/ObjInterchange.h"
#include "resources/GameResources.h"
#include "resources/ResWriter.h"
#include "shp/ShpModel.h"

namespace moldrake::cli {

// Parsed command line of one command: positional arguments and options.
struct Args {
    std::vector<std::string> Positional;
    std::map<std::string, std::string> Options;  // "--scale" -> "50"; flags map to ""
    bool Has(const std::string& option) const { return Options.count(option) != 0; }
    std::string Get(const std::string& option, const std::string& fallback = "") const {
        auto it = Options.find(option);
        return it == Options.end() ? fallback : it->second;
    }
};

// Describes one command for parsing and for --help.
struct Command {
    std::string Name;                     // "info", "res list", ...
    std::string Synopsis;                 // usage line after the program name
    std::string Summary;                  // one line
    size_t MinPositional = 0;
    size_t MaxPositional = 0;             // SIZE_MAX: any number
    std::vector<std::string> ValueOptions;  // options that take a value
    std::vector<std::string> FlagOptions;   // options without a value
    int (*Run)(const Args&) = nullptr;
};

// Every command of the program (defined by the command files).
std::vector<Command> ShpCommands();
std::vector<Command> ResourceCommands();
std::vector<Command> ObjCommands();
std::vector<Command> RenderCommands();
std::vector<Command> GltfCommands();
std::vector<Command> TextureCommands();
std::vector<Command> WriteCommands();
std::vector<Command> GalleryCommands();
std::vector<Command> CheckCommands();

// The one place where what the library reports becomes text. The warnings go to standard error,
// one line each ("moldrake-cli: FILE: warning: TEXT"); then a failure, "moldrake-cli: FILE: REASON"
// on one line, returns 1. Without one, and with `json`, the document {"Warnings": [{"Kind",
// "Count", "Lines", "Text"}]} goes to standard output; returns 0.
int Report(const std::string& file, const Diagnostics& diag, bool json = false);
// A failure the command line itself finds (a missing entry, an unsafe name): Report of `reason`.
int Fail(const std::string& file, const std::string& reason);
// Wrong usage: the reason and the command's usage line on standard error; returns 2.
int UsageError(const std::string& why, const std::string& synopsis);

// MODEL of info, render, to-obj and to-gltf: the file of that path, or, when there is no such file,
// the name as the loader finds it (the working directory, HardWar.RES, then HardUp.RES, with the
// archives of --res/--up or settings.txt). 0, or 1 after the reason went to standard error ("no
// such file or archive entry" when neither has it).
int LoadModelArgument(const Args& args, const std::string& name, ShpModel& model);

// Game resources as the window loads them: the archives from --res/--up, or from settings.txt in
// the working directory when neither is given; then the libraries and the palette. Each archive
// that was named and did not open is a warning in `archives`.
void LoadGameResources(const Args& args, GameResources& res, Diagnostics& archives, bool loadLibraries = true);

// A resource NAME of the command line (`resource`, `spr to-png`): the game resources loaded as
// LoadGameResources loads them, then NAME as the loader finds it into `out`. 0, or 1 after the
// reason (with the archives that did not open) went to standard error.
int LoadResourceArgument(const Args& args, const std::string& name, GameResources& res, Bytes& out,
                         bool loadLibraries = false);

// Why a resource could not be found, with the archives that did not open.
std::string NotFoundReason(const Diagnostics& archives);

// The game palette: the file --palette names, else HARDWAR.PAL loaded as the window loads it
// (--res/--up, or settings.txt). False with the file concerned and `diag` saying why.
bool LoadGamePalette(const Args& args, Palette& palette, std::string& file, Diagnostics& diag);

// Reads and parses a MAT library file; false (with `diag` saying why) when it cannot.
bool ReadMatLibrary(const std::string& path, MatLibrary& lib, Diagnostics& diag);

// The number fields of a material record, in the order of `mat dump`'s JSON (between "Name" and
// "SPRFile"); each is a byte or a 16-bit word of MatMaterial.
struct MatNumberField {
    const char* Name;
    uint8_t MatMaterial::*Byte;
    uint16_t MatMaterial::*Word;
};
const std::vector<MatNumberField>& MatNumberFields();
// One record as `mat dump` writes it.
nlohmann::ordered_json MatRecordJson(const MatMaterial& m);
// Writes JSON to standard output (names that are not UTF-8 are replaced, never fatal).
void PrintJsonValue(const nlohmann::ordered_json& json);

// to-obj and to-gltf: loads MODEL (positional 0), checks the scale, loads the game resources and
// runs `save` to OUT (positional 1); its warnings and its error are reported under OUT.
using ModelSaver = bool (*)(const ShpModel&, const GameResources&, const ImportExportSettings&, const std::string&,
                            Diagnostics&);
int ExportModel(const Args& args, const ImportExportSettings& options, ModelSaver save);

// --new-materials LIB.MAT of from-obj and from-gltf: a record in that library (read, or made when
// missing) for every material of the model that no library of `res` holds, from what `described`
// says of each table entry, with its texture written beside the library. What was made, and what
// could not be, joins the warnings of `diag`, whose UnknownMaterials warning keeps only the
// materials still in no library. Without the option nothing happens. 0, or the status of a failure
// (reported alone, under the library).
int AddNewMaterials(const Args& args, const ShpModel& model, const std::vector<SourceMaterial>& described,
                    const GameResources& res, Diagnostics& diag);

// res add of models: each SHP or WHP entry put (files from positional `firstFile` on) is checked
// as `check` checks it, without the libraries (those it needs often go in with it); one with
// errors is a warning, and is refused (status 1, after a line that says so) unless --with-errors.
// 0 when all may be written.
int CheckModelsToWrite(const Args& args, const std::vector<ResChange>& changes, size_t firstFile);

// Writes text to standard output followed by a line end.
void PrintJson(const std::string& json);

}  // namespace moldrake::cli
