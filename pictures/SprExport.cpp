/*
 * Loads one SPR resource by name and writes it as a BMP with its palette, returning a
 * BmpConversion that says which step stopped it. Both the resource name and the BMP file's own
 * name are checked before anything is read. Failure reasons go into diag.
 */
#include "pictures/SprExport.h"

#include "common/FileUtil.h"
#include "pictures/Bmp.h"

namespace moldrake {

BmpConversion ConvertSprToBmp(const GameResources& res, const std::string& sprName, const std::string& bmpPath,
                              Diagnostics& diag) {
    auto result = [&diag](BmpConversion r, const std::string& why) {
        diag.Fail(why);
        return r;
    };
    for (const std::string& name : {sprName, BaseName(bmpPath)})
        if (!IsPlainFileName(name))
            return result(BmpConversion::UnsafeName, "\"" + name + "\" is not a plain file name: it is not written.");
    Bytes buffer;
    Diagnostics found;
    // The loader's reason is passed on unchanged through result.
    if (!res.LoadResource(sprName, buffer, found)) return result(BmpConversion::NoResource, found.Error);
    SprImage image;
    // The image's own reasons go into diag directly.
    if (!image.Load(std::move(buffer), diag)) return BmpConversion::NotAnImage;
    const Palette& palette = image.UsesDefaultPalette ? res.GamePalette : image.OwnPalette;
    const int colourCount = palette.NumColours > 0 ? int(palette.NumColours) : 255;
    if (!WriteBmp(bmpPath, image.Width, image.Height, image.Pixels.data(), palette.Colours.data(),
                  palette.NumColours, colourCount, diag))
        return BmpConversion::WriteFailed;
    return BmpConversion::Written;
}

}  // namespace moldrake
