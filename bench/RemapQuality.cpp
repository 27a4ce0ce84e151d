// How close a remapped picture looks to its source: the mean Oklab difference after a Gaussian
// blur of sigma 1 pixel done in linear light (the eye averages light over neighbouring pixels,
// which is how a dithered picture is seen). Prints a table of Moldrake's remap beside ImageMagick's
// `convert IN -dither FloydSteinberg -remap PALETTE.png OUT` over the pictures of
// TexturePictures.h, in the demo data set's palette.
//
//   moldrake_remap_quality OUTDIR [SIZE]     (SIZE: the pictures' side, default 256)
//
// OUTDIR receives each source picture and both remaps as PNG files, to look at.
#include <sys/wait.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/TexturePictures.h"
#include "common/FileUtil.h"
#include "demo/DemoData.h"
#include "pictures/Png.h"
#include "pictures/Remap.h"
#include "resources/GameResources.h"

using namespace moldrake;
using namespace moldrake::bench;
namespace fs = std::filesystem;

namespace {

// ImageMagick's convert, run through std::system once for each picture.
constexpr const char* kConvert = "/usr/bin/convert";

// Drops alpha by copying the first three of every four bytes, so a 256 x 256 picture gives 196608
// bytes.
std::vector<uint8_t> Rgb(const RgbaImage& image) {
    std::vector<uint8_t> rgb(size_t(image.Width) * size_t(image.Height) * 3);
    for (size_t i = 0; i < rgb.size() / 3; ++i)
        for (int k = 0; k < 3; ++k) rgb[3 * i + size_t(k)] = image.Rgba[4 * i + size_t(k)];
    return rgb;
}

// The picture's colours in linear light, blurred with a Gaussian of sigma 1 (edges repeated).
std::vector<float> BlurredLinear(const std::vector<uint8_t>& rgb, int width, int height) {
    // With sigma 1 each weight is exp(-k²/2), so at k = 4 a tap is exp(-8), about 0.0003 of the
    // centre; dividing by the total makes the nine weights sum to 1, so a flat area keeps its
    // value.
    const int radius = 4;
    float kernel[2 * radius + 1], total = 0;
    for (int k = -radius; k <= radius; ++k) total += kernel[k + radius] = std::exp(-0.5f * float(k * k));
    for (float& k : kernel) k /= total;
    // The blur is done as two one-dimensional passes, across rows into `across`, then down columns
    // into `out`: the same as the full 9 x 9 Gaussian at 18 taps per channel instead of 81.
    std::vector<float> linear(rgb.size()), across(rgb.size()), out(rgb.size());
    // Blurs light rather than sRGB codes, so averaging neighbouring pixels matches how a dithered
    // area looks from afar.
    for (size_t i = 0; i < rgb.size(); ++i) linear[i] = SrgbToLinear(rgb[i]);
    // Clamps sample positions, so taps past an edge repeat the edge pixel: at x = 1, k = -4 reads
    // x = 0.
    auto at = [](int v, int n) { return std::clamp(v, 0, n - 1); };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c) {
                float s = 0;
                for (int k = -radius; k <= radius; ++k)
                    s += kernel[k + radius] * linear[(size_t(y) * size_t(width) + size_t(at(x + k, width))) * 3 + size_t(c)];
                across[(size_t(y) * size_t(width) + size_t(x)) * 3 + size_t(c)] = s;
            }
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c) {
                float s = 0;
                for (int k = -radius; k <= radius; ++k)
                    s += kernel[k + radius] * across[(size_t(at(y + k, height)) * size_t(width) + size_t(x)) * 3 + size_t(c)];
                out[(size_t(y) * size_t(width) + size_t(x)) * 3 + size_t(c)] = s;
            }
    return out;
}

// Blurs both pictures the same way, then averages over the w*h pixels the Euclidean Oklab distance
// (the square root of OklabDistance2); both buffers must have the same size, which the caller
// checks for ImageMagick's output.
double MeanOklabDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int width, int height) {
    const std::vector<float> x = BlurredLinear(a, width, height), y = BlurredLinear(b, width, height);
    double sum = 0;
    for (size_t i = 0; i < x.size(); i += 3) {
        const Oklab p = LinearToOklab(x[i], x[i + 1], x[i + 2]), q = LinearToOklab(y[i], y[i + 1], y[i + 2]);
        sum += std::sqrt(double(OklabDistance2(p, q)));
    }
    return sum / double(x.size() / 3);
}

// Multiplies each palette component by 4 (63 becomes 252), the same scaling as the palette row
// handed to ImageMagick, so both remaps are measured in the same colours.
std::vector<uint8_t> IndicesToRgb(const IndexedImage& image, const Palette& palette) {
    std::vector<uint8_t> rgb(image.Pixels.size() * 3);
    for (size_t i = 0; i < image.Pixels.size(); ++i) {
        uint8_t c[3];
        palette.Colour(image.Pixels[i], c);
        for (int k = 0; k < 3; ++k) rgb[3 * i + size_t(k)] = uint8_t(c[k] << 2);
    }
    return rgb;
}

// Writes a three-channel PNG; on failure prints the error and returns false, which main turns into
// exit status 1.
bool Write(const fs::path& path, const std::vector<uint8_t>& rgb, int width, int height) {
    Diagnostics diag;
    if (WritePng(path.string(), rgb, width, height, 3, diag)) return true;
    std::fprintf(stderr, "moldrake_remap_quality: %s\n", diag.Error.c_str());
    return false;
}

// Single quotes keep a path with spaces as one argument to the shell that std::system runs.
std::string Quote(const std::string& s) { return "'" + s + "'"; }

}  // namespace

// Exit status 2 for bad usage, 1 for any failure or any picture remapped further than
// ImageMagick's, else 0.
int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: moldrake_remap_quality OUTDIR [SIZE]\n");
        return 2;
    }
    const fs::path dir = fs::absolute(argv[1]);
    // atoi gives 0 for text that is not a number, which the range check below rejects.
    const int size = argc == 3 ? std::atoi(argv[2]) : 256;
    if (size < 16 || size > 4096) {
        std::fprintf(stderr, "moldrake_remap_quality: SIZE from 16 to 4096\n");
        return 2;
    }
    fs::create_directories(dir);
    Diagnostics demo;
    if (!WriteDemoData((dir / "demo").string(), demo)) {
        std::fprintf(stderr, "moldrake_remap_quality: %s\n", demo.Error.c_str());
        return 1;
    }
    GameResources res;
    // The result of opening the archives is not checked here; the palette's colour count below
    // decides whether loading worked.
    res.OpenArchives((dir / "demo" / "HardWar.RES").string(), (dir / "demo" / "HardUp.RES").string(), demo);
    res.LoadLibraries();
    const Palette& palette = res.GamePalette;
    if (palette.NumColours == 0) {
        std::fprintf(stderr, "moldrake_remap_quality: the demo data set gave no palette\n");
        return 1;
    }
    // The palette as a picture of one row, for -remap.
    std::vector<uint8_t> paletteRow;
    // One row of NumColours pixels, one per palette entry, each component scaled by 4 as in
    // IndicesToRgb.
    for (int i = 0; i < palette.NumColours; ++i)
        for (int k = 0; k < 3; ++k) paletteRow.push_back(uint8_t(palette.Colours[3 * size_t(i) + size_t(k)] << 2));
    const fs::path palettePng = dir / "remap-palette.png";
    if (!Write(palettePng, paletteRow, palette.NumColours, 1)) return 1;

    std::printf("Mean Oklab difference to the source after a Gaussian blur of sigma 1 in linear light,\n"
                "%d x %d pictures, demo palette (%d colours); lower is better.\n\n",
                size, size, int(palette.NumColours));
    std::printf("| picture | ImageMagick FloydSteinberg | Moldrake fs | Moldrake / ImageMagick | Moldrake none |\n");
    std::printf("|---|---|---|---|---|\n");
    // One matcher serves every picture and both dither modes.
    PaletteMatcher matcher(palette);
    double sumIm = 0, sumFs = 0, sumNone = 0;
    int count = 0, worse = 0;
    for (const NamedPicture& p : TexturePictures(size, palette)) {
        const std::string& stem = p.File;
        const std::vector<uint8_t> source = Rgb(p.Picture);
        const int w = p.Picture.Width, h = p.Picture.Height;
        const fs::path src = dir / (stem + ".png"), im = dir / (stem + "-imagemagick.png");
        if (!Write(src, source, w, h)) return 1;
        // The PNG24: prefix makes convert write 8-bit RGB without alpha, so the read-back picture
        // decodes like the source.
        const std::string command = std::string(kConvert) + " " + Quote(src.string()) +
                                    " -dither FloydSteinberg -remap " + Quote(palettePng.string()) + " " +
                                    Quote("PNG24:" + im.string());
        const int status = std::system(command.c_str());
        // Any non-zero status from std::system stops the whole run, since the table would miss a
        // column.
        if (status != 0) {
            std::fprintf(stderr, "moldrake_remap_quality: %s failed (status %d)\n", command.c_str(), status);
            return 1;
        }
        Bytes imBytes;
        RgbaImage imPicture;
        Diagnostics diag;
        // ImageMagick's output must decode and keep the source's size, because MeanOklabDifference
        // walks both buffers in step.
        if (!ReadWholeFile(im.string(), imBytes, diag) || !DecodeImage(imBytes, imPicture, diag) ||
            imPicture.Width != w || imPicture.Height != h) {
            std::fprintf(stderr, "moldrake_remap_quality: %s: %s\n", im.c_str(), diag.Error.c_str());
            return 1;
        }
        // Moldrake's remap with Floyd-Steinberg dithering and with none; the undithered one is
        // only printed as a reference and never counts towards `worse`.
        const std::vector<uint8_t> fs = IndicesToRgb(RemapToPalette(p.Picture, matcher, Dither::FloydSteinberg), palette);
        const std::vector<uint8_t> none = IndicesToRgb(RemapToPalette(p.Picture, matcher, Dither::None), palette);
        if (!Write(dir / (stem + "-moldrake.png"), fs, w, h) || !Write(dir / (stem + "-moldrake-none.png"), none, w, h))
            return 1;
        const double dIm = MeanOklabDifference(source, Rgb(imPicture), w, h);
        const double dFs = MeanOklabDifference(source, fs, w, h);
        const double dNone = MeanOklabDifference(source, none, w, h);
        // The ratio column is Moldrake's difference over ImageMagick's, so a value under 1.00
        // means Moldrake's dithered remap stayed closer to the source.
        std::printf("| %s | %.4f | %.4f | %.2f | %.4f |\n", p.Name.c_str(), dIm, dFs, dFs / dIm, dNone);
        sumIm += dIm, sumFs += dFs, sumNone += dNone, ++count;
        worse += dFs > dIm ? 1 : 0;
    }
    // The mean row's ratio divides the sums, so it is the ratio of the two means, not the mean of
    // the per-picture ratios.
    std::printf("| mean | %.4f | %.4f | %.2f | %.4f |\n", sumIm / count, sumFs / count, sumFs / sumIm, sumNone / count);
    std::printf("\n%s; pictures in %s\n",
                worse ? (std::to_string(worse) + " picture(s) remapped further from the source than ImageMagick").c_str()
                      : "every picture at least as close to its source as ImageMagick's",
                dir.c_str());
    // A non-zero status when any picture came out worse lets a calling script treat that as a
    // failure.
    return worse ? 1 : 0;
}
