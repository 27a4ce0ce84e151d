// The game data the program works with: both archives, the three libraries and the palette,
// with the operations over them that the window, the CLI and the tests share.
#pragma once

#include <string>

#include "resources/MatLibrary.h"
#include "resources/Palette.h"
#include "resources/ResArchive.h"
#include "resources/SprImage.h"

namespace moldrake {

// What is said of an archive that did not open: "HardWar.RES (/games/hw/HARDWAR.RES) did not open:
// it is too short to hold a directory."
std::string ArchiveNotOpened(const std::string& name, const std::string& path, const Diagnostics& why);

class GameResources {
public:
    ResArchive HardWarRes;
    ResArchive HardUpRes;
    MatLibrary DowntownLibrary;
    MatLibrary MothsLibrary;
    MatLibrary Moths2Library;
    Palette GamePalette;

    // Opens both archives. Each that was named and does not open is a warning in `diag` that
    // names it and says why; false when either did not open.
    bool OpenArchives(const std::string& hardWarPath, const std::string& hardUpPath, Diagnostics& diag);
    // The resource loader over the two archives (moldrake::LoadResource).
    bool LoadResource(const std::string& name, Bytes& out, Diagnostics& diag) const;
    // Loads DOWNTOWN.MAT, MOTHS.MAT, MOTHS2.MAT and HARDWAR.PAL; a missing one stays empty.
    void LoadLibraries();
    // MOTHS.MAT, then DOWNTOWN.MAT, then MOTHS2.MAT; nullptr when no library holds the name.
    const MatMaterial* FindMaterial(const std::string& name) const;
    // LoadResource + SprImage::Load into `image`; false (image empty, `diag` saying why) when not
    // found or not an SPR. The error speaks of the image as "it".
    bool LoadSprImage(const std::string& name, SprImage& image, Diagnostics& diag) const;
    // An SPR resource written as a BMP file: pictures/SprExport.h.
};

}  // namespace moldrake
