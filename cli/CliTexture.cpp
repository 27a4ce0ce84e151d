// moldrake-cli: textures in and out, `spr from-image` and `spr to-png`, over the library's
// picture import (pictures/ImageImport).
#include <climits>
#include <iostream>

#include "cli/Cli.h"
#include "common/FileUtil.h"
#include "pictures/ImageImport.h"

namespace moldrake::cli {

namespace {

// One synopsis string serves both the command table and every usage error of FromImage, so the two
// always agree.
const char* kFromImage = "spr from-image IN OUT.SPR [--dither fs|none] [--fit N] [--palette P] [--res P] [--up P]";

int FromImage(const Args& args) {
    const std::string& in = args.Positional[0];
    const std::string& out = args.Positional[1];
    TextureOptions options;
    // Floyd-Steinberg is the default. Any value other than "fs" or "none" is a usage error.
    const std::string dither = args.Get("--dither", "fs");
    if (dither == "none")
        options.Dithering = Dither::None;
    else if (dither != "fs")
        return UsageError("--dither takes fs or none, not '" + dither + "'", kFromImage);
    if (args.Has("--fit")) {
        const std::string text = args.Get("--fit");
        char* end = nullptr;
        const long fit = std::strtol(text.c_str(), &end, 10);
        // Rejects empty text, trailing characters and sizes outside 1 to kMaxImageSide. For
        // example, "12px" leaves `end` on 'p' and is refused.
        if (text.empty() || *end != '\0' || fit < 1 || fit > kMaxImageSide)
            return UsageError("--fit takes a size from 1 to " + std::to_string(kMaxImageSide) + ", not '" + text + "'",
                              kFromImage);
        options.Fit = int(fit);
    }
    Palette palette;
    std::string file;
    Diagnostics loading;
    // The palette is loaded before the picture, so a missing palette is reported before any
    // conversion work is done.
    if (!LoadGamePalette(args, palette, file, loading)) return Report(file, loading);

    Diagnostics diag;
    Bytes spr;
    if (!ImageFileToSpr(in, palette, options, spr, diag)) return Report(in, diag);
    Diagnostics writing;
    // The SPR is written only after conversion succeeded. A write failure is reported under the
    // output path.
    if (!WriteFileAtomic(out, spr, writing)) return Report(out, writing);
    // After a successful write, the conversion's warnings are reported under the input name.
    return Report(in, diag);
}

int ToPng(const Args& args) {
    const std::string& name = args.Positional[0];
    const std::string& out = args.Positional[1];
    GameResources res;
    Bytes bytes;
    // `res` also receives the game palette, which is used below when the image has no palette of
    // its own.
    if (const int failed = LoadResourceArgument(args, name, res, bytes, true)) return failed;
    SprImage image;
    Diagnostics diag;
    if (!image.Load(std::move(bytes), diag)) return Report(name, diag);
    // The image's own palette is used when it has one; otherwise the game palette from `res` is
    // used.
    const Palette& palette = TexturePalette(image, res.GamePalette);
    Bytes png;
    if (!SprToPng(image, palette, png, diag)) {
        // An empty palette gets its own message with a hint about where the palette comes from.
        // Other conversion failures are reported from the diagnostics.
        if (palette.NumColours == 0)
            return Fail(name, "no palette: the image has none of its own and HARDWAR.PAL was not found "
                              "(give --res and --up, or a settings.txt)");
        return Report(name, diag);
    }
    Diagnostics writing;
    // The write's result is not checked here; Report over the `writing` diagnostics decides the
    // exit status.
    WriteFileAtomic(out, png, writing);
    return Report(out, writing);
}

}  // namespace

std::vector<Command> TextureCommands() {
    return {
        {"spr from-image", kFromImage,
         "converts a PNG, JPEG, BMP or TGA picture into an SPR texture in the game palette (dithered with "
         "Floyd-Steinberg unless --dither none; an indexed picture in the game palette keeps its indices)",
         2, 2, {"--dither", "--fit", "--palette", "--res", "--up"}, {}, FromImage},
        {"spr to-png", "spr to-png NAME OUT.png [--res P] [--up P]",
         "writes the SPR resource NAME as the viewer shows it: an 8-bit indexed PNG in its palette, or RGBA when "
         "it has an alpha plane",
         2, 2, {"--res", "--up"}, {}, ToPng},
    };
}

}  // namespace moldrake::cli
