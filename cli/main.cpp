// moldrake-cli: batch work on HardWar models and game data with the program's own library code.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <iostream>

#include <nlohmann/json.hpp>

#include "cli/Cli.h"
#include "common/Allocator.h"
#include "common/Platform.h"
#include "resources/ArchivePaths.h"

namespace moldrake::cli {

namespace {

// Printed alone by --version.
const char* kVersion = "moldrake-cli 0.04";

// Joins the commands of every group in the order listed here; that order is both the order of the
// usage text and the order Main tries names in, so where two commands share a name the earlier
// group's wins.
std::vector<Command> AllCommands() {
    std::vector<Command> all;
    for (auto* group : {&ShpCommands, &ResourceCommands, &WriteCommands, &ObjCommands, &GltfCommands,
                        &TextureCommands, &RenderCommands, &GalleryCommands, &CheckCommands}) {
        auto part = (*group)();
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

void PrintUsage(std::ostream& out, const std::vector<Command>& commands) {
    out << "usage: moldrake-cli COMMAND [ARGS...]\n"
           "       moldrake-cli --help | --version | COMMAND --help\n\ncommands:\n";
    for (const Command& c : commands) out << "  " << c.Synopsis << "\n      " << c.Summary << "\n";
}

// Reports a misuse of the command line on stderr and returns 2, apart from the 1 that Report
// returns for work that failed; with a known command only its synopsis follows, otherwise the
// whole list.
int Usage(const std::string& why, const Command* command, const std::vector<Command>& all) {
    std::cerr << "moldrake-cli: " << why << "\n";
    if (command) {
        std::cerr << "usage: moldrake-cli " << command->Synopsis << "\n";
    } else {
        PrintUsage(std::cerr, all);
    }
    return 2;
}

bool Contains(const std::vector<std::string>& list, const std::string& s) {
    for (const auto& x : list)
        if (x == s) return true;
    return false;
}

}  // namespace

// Warnings go to stderr before the error, even when the operation failed; with json set, a
// successful run also prints them on stdout under "Warnings", an empty array when there are none,
// each with Kind, Count, Lines and Text in that order.
int Report(const std::string& file, const Diagnostics& diag, bool json) {
    // One message a line, whatever line ends a text holds.
    const auto oneLine = [](std::string text) {
        std::replace(text.begin(), text.end(), '\n', ' ');
        return text;
    };
    for (const Warning& w : diag.List)
        std::cerr << "moldrake-cli: " << file << ": warning: " << oneLine(FormatWarning(w)) << "\n";
    if (!diag.Ok()) {
        std::cerr << "moldrake-cli: " << file << ": " << oneLine(diag.Error) << "\n";
        return 1;
    }
    if (json) {
        using Json = nlohmann::ordered_json;
        Json list = Json::array();
        for (const Warning& w : diag.List)
            list.push_back({{"Kind", WarningKindName(w.Kind)}, {"Count", w.Count}, {"Lines", w.Lines},
                            {"Text", FormatWarning(w)}});
        PrintJson(Json{{"Warnings", list}}.dump(2));
    }
    return 0;
}

// Gives a bare reason the same form as any other failure: Report prints it as "moldrake-cli: FILE:
// reason" and returns 1.
int Fail(const std::string& file, const std::string& reason) {
    Diagnostics diag;
    diag.Fail(reason);
    return Report(file, diag);
}

// Paths given with --res or --up win; only when neither is given are both read from the settings
// file found from the working directory. Archive problems land in `archives`, for the caller to
// report or drop.
void LoadGameResources(const Args& args, GameResources& res, Diagnostics& archives, bool loadLibraries) {
    std::string hardWar = args.Get("--res"), hardUp = args.Get("--up");
    if (!args.Has("--res") && !args.Has("--up")) ReadArchivePaths(FindSettingsFile("."), hardWar, hardUp);
    res.OpenArchives(hardWar, hardUp, archives);
    if (loadLibraries) res.LoadLibraries();
}

// Sets `file` to the name it reads from, for the caller's messages: the --palette file when given,
// else HARDWAR.PAL looked up in the resources with loadLibraries false.
bool LoadGamePalette(const Args& args, Palette& palette, std::string& file, Diagnostics& diag) {
    if (args.Has("--palette")) {
        file = args.Get("--palette");
        return palette.LoadFromFile(file, diag);
    }
    file = "HARDWAR.PAL";
    GameResources res;
    Diagnostics archives;
    LoadGameResources(args, res, archives, false);
    Bytes bytes;
    // The lookup's own diagnostics and those of the archives are dropped; one message naming every
    // place searched replaces them.
    if (Diagnostics found; !res.LoadResource(file, bytes, found))
        return diag.Fail("the game palette was found neither in the working directory nor in the archives (--res, --up, "
                         "settings.txt); name one with --palette FILE.PAL");
    return palette.Parse(bytes, diag);
}

void PrintJson(const std::string& json) { std::cout << json << "\n"; }

// --help and --version count only as the first word; after a command name, --help is handled in
// the option loop.
int Main(int argc, char** argv) {
    std::vector<Command> all = AllCommands();
    std::vector<std::string> words(argv + 1, argv + argc);
    if (words.empty()) return Usage("no command given", nullptr, all);
    if (words[0] == "--help" || words[0] == "-h") {
        PrintUsage(std::cout, all);
        return 0;
    }
    if (words[0] == "--version") {
        std::cout << kVersion << "\n";
        return 0;
    }

    // Commands have one or two words ("info", "res list").
    const Command* command = nullptr;
    size_t used = 0;
    // A one-word name needs the first word, a two-word name both: "res list a.res" matches "res
    // list" with used 2, leaving "a.res" positional. The first match in AllCommands order ends the
    // search.
    for (const Command& c : all) {
        size_t space = c.Name.find(' ');
        if (space == std::string::npos) {
            if (words[0] == c.Name) command = &c, used = 1;
        } else if (words.size() >= 2 && words[0] == c.Name.substr(0, space) && words[1] == c.Name.substr(space + 1)) {
            command = &c, used = 2;
        }
        if (command) break;
    }
    if (!command) return Usage("unknown command '" + words[0] + "'", nullptr, all);

    Args args;
    for (size_t i = used; i < words.size(); ++i) {
        const std::string& w = words[i];
        // --help after the command prints its usage and exits 0 even with other words following,
        // but an unknown option before it ends the run first.
        if (w == "--help" || w == "-h") {
            std::cout << "usage: moldrake-cli " << command->Synopsis << "\n" << command->Summary << "\n";
            return 0;
        }
        // A word starting with '-' is an option unless a digit or '.' follows, so "-5" and "-.5"
        // stay positional numbers; a lone "-" is positional too.
        if (w.size() > 1 && w[0] == '-' && !(w.size() > 1 && (std::isdigit((unsigned char)w[1]) || w[1] == '.'))) {
            std::string name = w, value;
            size_t eq = w.find('=');
            // The split is at the first '=', so a value may itself hold '='.
            if (eq != std::string::npos) name = w.substr(0, eq), value = w.substr(eq + 1);
            if (Contains(command->ValueOptions, name)) {
                if (eq == std::string::npos) {
                    if (i + 1 >= words.size()) return Usage("option " + name + " needs a value", command, all);
                    value = words[++i];
                }
                // A repeated option keeps its last value; "--name=" gives an empty one.
                args.Options[name] = value;
            } else if (Contains(command->FlagOptions, name) && eq == std::string::npos) {
                args.Options[name] = "";
            } else {
                return Usage("unknown option '" + w + "'", command, all);
            }
        } else {
            args.Positional.push_back(w);
        }
    }
    // Counts are checked only after the whole line is read, so an unknown option is reported
    // before a missing argument.
    if (args.Positional.size() < command->MinPositional) return Usage("missing argument", command, all);
    if (args.Positional.size() > command->MaxPositional) return Usage("too many arguments", command, all);
    return command->Run(args);
}

}  // namespace moldrake::cli

int main(int argc, char** argv) {
    moldrake::TuneAllocator();
    // A file-size limit (ulimit -f) then fails the write, which is reported and cleaned up,
    // instead of stopping the program half way with a temporary file left behind.
    moldrake::IgnoreFileSizeSignal();
    // The arguments as UTF-8 (on Windows they are read again through the wide call).
    std::vector<std::string> args = moldrake::ProgramArguments(argc, argv);
    // The pointers point into `args`, which outlives the call; the closing null matches the usual
    // argv layout.
    std::vector<char*> utf8;
    for (std::string& a : args) utf8.push_back(a.data());
    utf8.push_back(nullptr);
    return moldrake::cli::Main(int(args.size()), utf8.data());
}
