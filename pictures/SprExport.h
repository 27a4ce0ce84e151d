// An SPR resource of the game written as a BMP file with the palette it is drawn with: its own
// when it holds one, else the game's.
#pragma once

#include <string>

#include "common/Diagnostics.h"
#include "resources/GameResources.h"

namespace moldrake {

enum class BmpConversion { Written, NoResource, NotAnImage, UnsafeName, WriteFailed };

// The BMP export of one SPR resource. `diag` says why when the result is not Written: of the SPR
// as "it", of a BMP file that could not be written by its path.
BmpConversion ConvertSprToBmp(const GameResources& res, const std::string& sprName, const std::string& bmpPath,
                              Diagnostics& diag);

}  // namespace moldrake
