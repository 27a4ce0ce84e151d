// The game data of one run: archives, libraries, palette, and the operations over them.
#include "resources/GameResources.h"

#include "common/FileUtil.h"

namespace moldrake {

bool GameResources::LoadResource(const std::string& name, Bytes& out) const {
    return moldrake::LoadResource(name, HardWarRes, HardUpRes, out);
}

void GameResources::LoadLibraries() {
    Bytes downtown, moths, moths2, palette;
    const bool haveDowntown = LoadResource("DOWNTOWN.MAT", downtown);
    const bool haveMoths = LoadResource("MOTHS.MAT", moths);
    const bool haveMoths2 = LoadResource("MOTHS2.MAT", moths2);
    const bool havePalette = LoadResource("HARDWAR.PAL", palette);
    // A resource that was not found leaves its library or the palette empty.
    if (!haveDowntown || !DowntownLibrary.Parse(downtown)) DowntownLibrary.Clear();
    if (!haveMoths || !MothsLibrary.Parse(moths)) MothsLibrary.Clear();
    if (!haveMoths2 || !Moths2Library.Parse(moths2)) Moths2Library.Clear();
    if (!havePalette || !GamePalette.Parse(palette)) GamePalette.Clear();
}

const MatMaterial* GameResources::FindMaterial(const std::string& name) const {
    for (const MatLibrary* library : {&MothsLibrary, &DowntownLibrary, &Moths2Library}) {
        int position = library->FindByName(name);
        if (position >= 0) return &library->Records[size_t(position)];
    }
    return nullptr;
}

bool GameResources::LoadSprImage(const std::string& name, SprImage& image) const {
    Bytes buffer;
    if (!LoadResource(name, buffer)) {
        image.Reset();
        image.LoadError = "resource not found";
        return false;
    }
    return image.Load(std::move(buffer));
}

BmpConversion GameResources::ConvertSprToBmp(const std::string& sprName, const std::string& bmpPath,
                                             std::string* error) const {
    auto result = [error](BmpConversion r, const std::string& why) {
        if (error) *error = why;
        return r;
    };
    if (!IsPlainFileName(sprName)) return result(BmpConversion::UnsafeName, "not a plain file name: \"" + sprName + "\"");
    if (!IsPlainFileName(BaseName(bmpPath)))
        return result(BmpConversion::UnsafeName, "not a plain file name: \"" + BaseName(bmpPath) + "\"");
    Bytes buffer;
    if (!LoadResource(sprName, buffer)) return result(BmpConversion::NoResource, "resource not found");
    SprImage image;
    if (!image.Load(std::move(buffer))) return result(BmpConversion::NotAnImage, image.LoadError);
    const Palette& palette = image.UsesDefaultPalette ? GamePalette : image.OwnPalette;
    const int colourCount = palette.NumColours > 0 ? int(palette.NumColours) : 255;
    std::string why;
    if (!WriteBmp(bmpPath, image.Width, image.Height, image.Pixels.data(), palette.Colours.data(),
                  palette.NumColours, colourCount, &why))
        return result(BmpConversion::WriteFailed, why);
    return result(BmpConversion::Written, "");
}

}  // namespace moldrake
