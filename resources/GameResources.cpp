// The game data of one run: archives, libraries, palette, and the operations over them.
#include "resources/GameResources.h"

#include <tuple>

#include "common/FileUtil.h"

namespace moldrake {

std::string ArchiveNotOpened(const std::string& name, const std::string& path, const Diagnostics& why) {
    return name + " (" + path + ") did not open: " + Clause(why.Error) + ".";
}

bool GameResources::OpenArchives(const std::string& hardWarPath, const std::string& hardUpPath, Diagnostics& diag) {
    // Stays true only when both archives open; a failed archive does not stop the other from being
    // tried.
    bool opened = true;
    for (auto [archive, path, name] : {std::tuple{&HardWarRes, &hardWarPath, "HardWar.RES"},
                                       std::tuple{&HardUpRes, &hardUpPath, "HardUp.RES"}}) {
        // A fresh Diagnostics for each archive, so the reason given is that archive's own.
        Diagnostics why;
        if (archive->Open(*path, why)) continue;
        opened = false;
        // A path of zero or one character fails without a warning, so an archive never chosen
        // stays quiet; the result still becomes false.
        if (path->size() > 1) diag.Remark(WarningKind::Other, ArchiveNotOpened(name, *path, why));
    }
    return opened;
}

bool GameResources::LoadResource(const std::string& name, Bytes& out, Diagnostics& diag) const {
    // The qualified name reaches the free function, not this member, which would call itself.
    return moldrake::LoadResource(name, HardWarRes, HardUpRes, out, diag);
}

void GameResources::LoadLibraries() {
    Bytes downtown, moths, moths2, palette;
    // A resource that was not found or is refused leaves its library or the palette empty, as the
    // window has always started: silently, with "&Load SHP" then still usable.
    Diagnostics unused;
    const bool haveDowntown = LoadResource("DOWNTOWN.MAT", downtown, unused);
    const bool haveMoths = LoadResource("MOTHS.MAT", moths, unused);
    const bool haveMoths2 = LoadResource("MOTHS2.MAT", moths2, unused);
    const bool havePalette = LoadResource("HARDWAR.PAL", palette, unused);
    // Clear also covers a resource that was not found, leaving the library in the same empty state
    // as one that failed to parse.
    if (!haveDowntown || !DowntownLibrary.Parse(downtown, unused)) DowntownLibrary.Clear();
    if (!haveMoths || !MothsLibrary.Parse(moths, unused)) MothsLibrary.Clear();
    if (!haveMoths2 || !Moths2Library.Parse(moths2, unused)) Moths2Library.Clear();
    if (!havePalette || !GamePalette.Parse(palette, unused)) GamePalette.Clear();
}

const MatMaterial* GameResources::FindMaterial(const std::string& name) const {
    // The order sets precedence: a name held by several libraries resolves to the MOTHS.MAT
    // record.
    for (const MatLibrary* library : {&MothsLibrary, &DowntownLibrary, &Moths2Library}) {
        int position = library->FindByName(name);
        if (position >= 0) return &library->Records[size_t(position)];
    }
    return nullptr;
}

bool GameResources::LoadSprImage(const std::string& name, SprImage& image, Diagnostics& diag) const {
    Bytes buffer;
    if (!LoadResource(name, buffer, diag)) {
        // Reset makes a failed load leave an empty image rather than whatever was loaded before.
        image.Reset();
        return false;
    }
    return image.Load(std::move(buffer), diag);
}

}  // namespace moldrake
