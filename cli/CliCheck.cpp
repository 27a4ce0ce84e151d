// moldrake-cli commands that check a model and repair it: `check` (every problem the game would
// draw wrong or could not load) and `fix` (the safe repairs, each told).
#include <cctype>
#include <cmath>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "check/ModelCheck.h"
#include "check/ModelFix.h"
#include "cli/Cli.h"
#include "shp/ShpModel.h"

namespace moldrake::cli {

namespace {

using Json = nlohmann::ordered_json;

// MODEL: a file, or when no such file exists a name found as the loader finds it (the working
// folder, HardWar.RES, HardUp.RES). 0, or the exit status after the reason was told.
int LoadCheckedModel(const std::string& name, const GameResources& res, const Diagnostics& archives, ShpModel& model) {
    // The error_code overload keeps a filesystem error from throwing; such a path then counts as
    // absent and is looked up as a resource name instead.
    std::error_code ec;
    if (std::filesystem::exists(name, ec)) {
        Diagnostics read;
        return model.Load(name, read) ? 0 : Report(name, read);
    }
    Bytes bytes;
    // The lookup's own diagnostics are dropped: any failure to find the entry is told as the one
    // reason below, with the exit status of Fail.
    if (Diagnostics found; !res.LoadResource(name, bytes, found)) return Fail(name, "no such file or archive entry");
    // FileName is set before parsing, since a model read from bytes has no path of its own.
    model.FileName = name;
    Diagnostics read;
    return model.LoadFromBytes(bytes, read) ? 0 : Report(name, read);
}

Json ProblemJson(const Problem& p) {
    Json j;
    j["Severity"] = SeverityName(p.Level);
    j["Code"] = p.Code;
    // Index fields below zero mean the problem has no such place; they are left out of the JSON
    // rather than written as -1.
    if (p.Surface >= 0) j["Surface"] = p.Surface;
    if (p.Vertex >= 0) j["Vertex"] = p.Vertex;
    if (p.Material >= 0) j["Material"] = p.Material;
    if (p.Point >= 0) j["Point"] = p.Point;
    if (p.Other >= 0) j["Other"] = p.Other;
    j["Text"] = p.Text;
    return j;
}

int RunCheck(const Args& args) {
    const std::string& name = args.Positional[0];
    GameResources res;
    Diagnostics archives;
    LoadGameResources(args, res, archives);
    ShpModel model;
    if (const int status = LoadCheckedModel(name, res, archives, model)) return status;
    // The check gets the loaded game resources, unlike CheckModelsToWrite, which checks a model
    // alone with an empty context.
    CheckContext context;
    context.Resources = &res;
    const std::vector<Problem> problems = CheckModel(model, context);
    const ProblemCounts counts = CountProblems(problems);
    if (args.Has("--json")) {
        Json list = Json::array();
        for (const Problem& p : problems) list.push_back(ProblemJson(p));
        PrintJsonValue(Json{{"Problems", list}, {"Errors", counts.Errors}, {"Warnings", counts.Warnings},
                            {"Notes", counts.Notes}});
    } else {
        for (const Problem& p : problems) std::cout << FormatProblem(p) << "\n";
    }
    // Only errors set exit status 1; warnings and notes are printed or listed in the JSON but
    // leave the status 0.
    return counts.Errors == 0 ? 0 : 1;
}

// "--only Concave,FaceNormalWrong": codes that fix repairs. False with the reason.
bool ReadCodes(const std::string& text, std::vector<std::string>& codes, std::string& why) {
    std::stringstream in(text);
    std::string code;
    // Empty pieces are skipped, so "Concave,,FaceNormalWrong," yields two codes; a code given
    // twice is pushed twice.
    while (std::getline(in, code, ',')) {
        if (code.empty()) continue;
        const ProblemKind* kind = FindProblemKind(code);
        if (!kind) {
            why = "--only: " + code + " is no problem code (see moldrake-cli check)";
            return false;
        }
        if (!kind->Fixable) {
            why = "--only: " + code + " is not a problem fix can repair";
            return false;
        }
        codes.push_back(code);
    }
    // Reached with no code at all, for example "--only ," or an empty value, which is a usage
    // error rather than a fix of everything.
    if (codes.empty()) why = "--only needs one or more codes, separated by commas";
    return !codes.empty();
}

int RunFix(const Args& args) {
    const std::string &name = args.Positional[0], &out = args.Positional[1];
    FixOptions options;
    std::string why;
    // Options are checked before any resource or model is read, so a usage error costs nothing and
    // exits with status 2.
    if (args.Has("--only") && !ReadCodes(args.Get("--only"), options.Only, why))
        return UsageError(why, "fix MODEL OUT [--only CODE,...] [--smooth DEG] [--res P] [--up P]");
    if (args.Has("--smooth")) {
        const std::string text = args.Get("--smooth");
        char* end = nullptr;
        const double degrees = std::strtod(text.c_str(), &end);
        // The whole text must be a number: "45deg" stops strtod at 'd' and is refused; the negated
        // range test also refuses NaN, since every comparison with NaN is false.
        if (text.empty() || end != text.c_str() + text.size() || !(degrees >= 0 && degrees <= 180))
            return UsageError("--smooth must be an angle of 0 to 180 degrees",
                              "fix MODEL OUT [--only CODE,...] [--smooth DEG] [--res P] [--up P]");
        options.Normals.Smooth = true;
        options.Normals.SmoothDegrees = degrees;
    }
    GameResources res;
    Diagnostics archives;
    LoadGameResources(args, res, archives);
    ShpModel model;
    if (const int status = LoadCheckedModel(name, res, archives, model)) return status;
    CheckContext context;
    context.Resources = &res;
    const FixReport report = FixModel(model, context, options);
    Diagnostics writing;
    // The model is written before any repair is printed, so a failed save reports only the write
    // error and no repair lines.
    if (!model.Save(out, writing)) return Report(out, writing);
    for (const FixAction& a : report.Actions) std::cout << FormatFixAction(a) << "\n";
    // The repaired model is checked again; what is left, notes excepted, goes to standard error
    // under OUT, but the exit status stays 0.
    for (const Problem& p : CheckModel(model, context))
        if (p.Level != Severity::Note) std::cerr << "moldrake-cli: " << out << ": " << FormatProblem(p) << "\n";
    return 0;
}

bool IsModelEntry(const std::string& name) {
    std::string upper = name;
    // Bytes are upper-cased through unsigned char so a byte above 127 never reaches toupper as a
    // negative value; the suffix test is thus case-blind, and "a.shp" counts.
    for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
    auto endsWith = [&](const char* end) {
        const size_t n = std::strlen(end);
        return upper.size() >= n && upper.compare(upper.size() - n, n, end) == 0;
    };
    return endsWith(".SHP") || endsWith(".WHP");
}

}  // namespace

int CheckModelsToWrite(const Args& args, const std::vector<ResChange>& changes, size_t firstFile) {
    int refused = 0;
    for (size_t i = 0; i < changes.size(); ++i) {
        const ResChange& change = changes[i];
        if (change.Kind != ResChangeKind::Put || !IsModelEntry(change.Name)) continue;
        // The change at index i is named after positional firstFile + i when there is one, else
        // after its entry name.
        const std::string file = firstFile + i < args.Positional.size() ? args.Positional[firstFile + i] : change.Name;
        ShpModel model;
        std::string says;
        Diagnostics read;
        if (!model.LoadFromBytes(change.Data, read)) {
            says = "it does not read as a model: " + Clause(read.Error);
        } else {
            // The model alone: the libraries and textures it needs often go in with it.
            const ProblemCounts counts = CountProblems(CheckModel(model, CheckContext{}));
            // A model with only warnings or notes is accepted without a word.
            if (counts.Errors == 0) continue;
            says = "the model has " + CountsText(counts) + " (moldrake-cli check lists them)";
        }
        std::cerr << "moldrake-cli: " << file << ": warning: " << says << ".\n";
        // With --with-errors the warning above still prints, but the model is not counted as
        // refused.
        if (args.Has("--with-errors")) continue;
        ++refused;
        std::cerr << "moldrake-cli: " << file
                  << ": it was not added: the game would draw it wrong or not load it; add it all the same with "
                     "--with-errors\n";
    }
    // Status 1 when one or more models were refused, however many; each was named on standard
    // error above.
    return refused ? 1 : 0;
}

std::vector<Command> CheckCommands() {
    // Each entry gives the least and most positionals, then value options, then flags; check takes
    // exactly MODEL, fix exactly MODEL and OUT.
    return {
        {"check", "check MODEL [--json] [--res P] [--up P]",
         "finds every problem of a model that the game would draw wrong or could not load, and what is likely "
         "wrong: one line each (SEVERITY CODE where: sentence), or JSON; exit status 1 when there is an error",
         1, 1, {"--res", "--up"}, {"--json"}, RunCheck},
        {"fix", "fix MODEL OUT [--only CODE,...] [--smooth DEG] [--res P] [--up P]",
         "applies the safe repairs of what check finds (all, or the codes given) and writes the model to OUT; one "
         "line per repair on stdout, the problems left on stderr; --smooth DEG makes point normals smooth within "
         "that angle instead of flat",
         2, 2, {"--only", "--smooth", "--res", "--up"}, {}, RunFix},
    };
}

}  // namespace moldrake::cli
