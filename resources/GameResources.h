// The game data the program works with: both archives, the three libraries and the palette,
// with the operations over them that the window, the CLI and the tests share.
#pragma once

#include <string>

#include "resources/Bmp.h"
#include "resources/MatLibrary.h"
#include "resources/Palette.h"
#include "resources/ResArchive.h"
#include "resources/SprImage.h"

namespace moldrake {

enum class BmpConversion { Written, NoResource, NotAnImage, UnsafeName, WriteFailed };

class GameResources {
public:
    ResArchive HardWarRes;
    ResArchive HardUpRes;
    MatLibrary DowntownLibrary;
    MatLibrary MothsLibrary;
    MatLibrary Moths2Library;
    Palette GamePalette;

    bool LoadResource(const std::string& name, Bytes& out) const;
    // Loads DOWNTOWN.MAT, MOTHS.MAT, MOTHS2.MAT and HARDWAR.PAL; a missing one stays empty.
    void LoadLibraries();
    // MOTHS.MAT, then DOWNTOWN.MAT, then MOTHS2.MAT; nullptr when no library holds the name.
    const MatMaterial* FindMaterial(const std::string& name) const;
    // LoadResource + SprImage::Load into `image`; false (image empty) when not found or not an SPR.
    bool LoadSprImage(const std::string& name, SprImage& image) const;
    // The BMP export of one SPR resource. `error` says why when the result is not Written.
    BmpConversion ConvertSprToBmp(const std::string& sprName, const std::string& bmpPath,
                                  std::string* error = nullptr) const;
};

}  // namespace moldrake
