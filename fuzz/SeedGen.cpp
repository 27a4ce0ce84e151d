// Writes the seed corpora of the fuzz targets: small valid inputs of every format, made by the
// project's own builders, writers and demo data set (nothing is checked in as binary).
//
//   moldrake_fuzz_seeds OUTDIR      writes OUTDIR/<target>/<name> for every target
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "common/FileUtil.h"
#include "demo/DemoData.h"
#include "demo/GameFileBytes.h"
#include "gltf/Gltf.h"
#include "obj/ObjInterchange.h"
#include "obj/ObjModel.h"
#include "pictures/ImageImport.h"
#include "pictures/PictureBytes.h"
#include "resources/ArchivePaths.h"
#include "resources/ResArchive.h"
#include "shp/ShpBuilder.h"
#include "shp/ShpModel.h"

using namespace moldrake;
namespace fs = std::filesystem;

namespace {

// Set once from argv[1] in main before any seed is written; every seed path is built under it.
std::string OutDir;
// Counts the files Seed has written, for the summary line printed at the end.
int Written = 0;

// Writes one seed as OutDir/target/name and creates the target folder first. A failed write prints
// the diagnostic and ends the whole run with status 1, so a corpus is never left half written
// without notice.
void Seed(const std::string& target, const std::string& name, const Bytes& bytes) {
    const fs::path dir = fs::path(OutDir) / target;
    fs::create_directories(dir);
    Diagnostics diag;
    if (!WriteFileAtomic((dir / name).string(), bytes, diag)) {
        std::fprintf(stderr, "moldrake_fuzz_seeds: %s\n", diag.Error.c_str());
        std::exit(1);
    }
    ++Written;
}
// Text seeds take the same path as byte seeds: the characters are copied as bytes, with no
// terminator added.
void SeedText(const std::string& target, const std::string& name, const std::string& text) {
    Seed(target, name, Bytes(text.begin(), text.end()));
}

// Gives colours × 3 bytes, one RGB triple per colour, each component taken modulo 64 so it stays
// within 0..63; for example, colour 10 gives 10, 30, 6.
std::vector<uint8_t> Ramp(size_t colours) {
    std::vector<uint8_t> c;
    for (size_t i = 0; i < colours; ++i) c.insert(c.end(), {uint8_t(i % 64), uint8_t((i * 3) % 64), uint8_t((i * 7) % 64)});
    return c;
}

// Gives a w × h plane whose bytes step by 37 modulo 256, so neighbouring pixels differ; for
// example, pixel 7 is 259 mod 256 = 3.
Bytes Pixels(int w, int h) {
    Bytes p(size_t(w * h));
    for (size_t i = 0; i < p.size(); ++i) p[i] = uint8_t(i * 37);
    return p;
}

// SHP files of every version and surface kind, in the layouts the reader knows.
void ShpSeeds() {
    using test::ShpBuilder;
    // Each version gets one surface per value here, in this order.
    const uint16_t kinds[] = {0x0000, 0x8000, 0x4000, 0x4001, 0x4004, 0xFFEE, 0x0800, 0x0400, 0x0002};
    for (uint16_t version : {13, 14, 15, 16}) {
        ShpBuilder b(version);
        // Versions 13 and 14 use a vertex stride of 4, and 15 and 16 a stride of 6. The six
        // vertices cover every index used below, 0..3.
        const size_t stride = version <= 14 ? 4 : 6;
        b.AddVertices(6, stride);
        for (uint16_t kind : kinds) {
            // Compact surfaces exist only from version 14 on; they get four points and four
            // indices, and the others get three.
            const bool compact = version >= 14 && ShpBuilder::IsCompact(kind);
            ShpBuilder::Surface s;
            s.Kind = kind;
            s.Material = uint8_t(kind & 1);
            s.Normal[2] = 16384;
            s.NumPoints = compact ? 4 : 3;
            // Only kinds 0x8000, 0x0800 and 0 get flags 0xC0 and with them texture coordinates;
            // every other kind gets 0x40 and no coordinates.
            s.Flags = (kind == 0x8000 || kind == 0x0800 || kind == 0) ? 0xC0 : 0x40;
            s.Indices = compact ? std::vector<uint16_t>{0, 1, 2, 3} : std::vector<uint16_t>{0, 1, 2};
            // Normally one list entry per index: a compact surface has 4 indices, giving 12 normal
            // values and, if textured, 8 coordinates. A compact 0x0800 surface instead gets lists
            // for 3 corners despite its 4 indices.
            const size_t lists = kind == 0x0800 && compact ? 3 : s.Indices.size();
            s.PointNormals.assign(lists * 3, 100);
            if (s.Flags == 0xC0) s.TextureCoords.assign(lists * 2, 8192);
            // Kind 0x0400 carries neither list, whatever its flags say.
            if (kind == 0x0400) s.PointNormals.clear(), s.TextureCoords.clear();
            b.AddSurface(s);
        }
        b.AddMaterial("HULL", 0);
        b.AddMaterial("GLASS", 1);
        Seed("shp", "kinds-v" + std::to_string(version), b.Build());

        // The same blocks in another order, with gaps.
        b.Order = {ShpBuilder::Block::Vertices, ShpBuilder::Block::Materials, ShpBuilder::Block::Surfaces};
        b.GapBetweenBlocks = 3;
        // The second Build runs on the same builder after Order and GapBetweenBlocks changed, so
        // both seeds hold the same vertices, surfaces and materials.
        Seed("shp", "order-v" + std::to_string(version), b.Build());
    }
    // A model as the writer lays it out (stride 6, with the writer's mark in vertex 25).
    ShpModel m;
    m.Header.Version = 16;
    m.VertexStride = 6;
    m.NumVertices = 27;
    m.Vertices.assign(27 * 6, 0);
    // 27 × 6 = 162 values, running from -900 (i = 0) to 1193 (i = 161), all within int16.
    for (size_t i = 0; i < m.Vertices.size(); ++i) m.Vertices[i] = int16_t(i * 13 - 900);
    ShpSurface s;
    s.NumPoints = 4;
    s.Flags = kFlagsTextured;
    // All four indices are below NumVertices = 27.
    s.Indices = {0, 5, 26, 25};
    // Four points give 4 × 3 = 12 normal components and 4 × 2 = 8 texture coordinates.
    s.PointNormals.assign(12, 16384);
    s.TextureCoords.assign(8, 4096);
    m.Surfaces = {s};
    // The counts are separate fields from the vectors and are set to match them.
    m.NumSurfaces = 1;
    m.Materials = {test::MakeMaterialRef("DUMMY", 0)};
    m.NumMaterials = 1;
    Seed("shp", "written-v16", m.SaveToBytes());
}

// A fresh vector is built on each call, so every seed that uses it gets its own copy with non-zero
// transparency, shininess and Unknown1 values.
std::vector<MatMaterial> SomeMaterials() {
    std::vector<MatMaterial> r = {MakeMatMaterial("HULL", 12, "HULL.SPR"), MakeMatMaterial("GLASS", 9),
                                  MakeMatMaterial("DUMMY", 0)};
    r[1].Transparency = 32;
    r[1].HasTransparency = 1;
    r[0].Shinniness = 64;
    r[0].Unknown1 = 0x1234;
    return r;
}

}  // namespace

// Returns 2 on wrong usage and 1 when the demo data cannot be written. The demo-derived seeds come
// first, then the built seeds, then the SHP seeds; a failed write inside Seed exits at once.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: moldrake_fuzz_seeds OUTDIR\n");
        return 2;
    }
    OutDir = argv[1];

    // The demo data set: its models and archives, and every resource inside the archives.
    const fs::path demo = fs::path(OutDir) / "demo-data";
    Diagnostics diag;
    if (!WriteDemoData(demo.string(), diag)) {
        std::fprintf(stderr, "moldrake_fuzz_seeds: %s\n", diag.Error.c_str());
        return 1;
    }
    GameResources demoResources;  // textures for the glTF seeds
    // The archives and libraries supply the textures and the game palette that BuildGltf and
    // TexturePalette use below.
    demoResources.OpenArchives((demo / "HardWar.RES").string(), (demo / "HardUp.RES").string(), diag);
    demoResources.LoadLibraries();
    for (const std::string& name : DemoFileNames()) {
        Bytes bytes;
        // A demo file that cannot be read is skipped.
        if (!ReadWholeFile((demo / name).string(), bytes)) continue;
        // The kind is chosen by the last four characters, compared with their case as written;
        // anything that is neither .SHP nor .RES becomes a settings seed.
        if (name.size() > 4 && name.substr(name.size() - 4) == ".SHP") {
            Seed("shp", name, bytes);
            ShpModel model;
            // Only an SHP that loads also yields OBJ and glTF seeds.
            if (model.LoadFromBytes(bytes)) {
                ObjModel obj;
                ExportObj(model, obj, 100.0f);
                obj.MaterialLibrary = "demo.mtl";
                obj.ObjectName = name;
                // The leading zero byte is the scale selector the obj target reads first.
                SeedText("obj", name + ".obj", std::string("\x00", 1) + ObjFile().WriteText(obj));
                // glTF: the .glb and the one-file .gltf of "Save glTF".
                for (GltfContainer c : {GltfContainer::Binary, GltfContainer::Embedded}) {
                    std::vector<GltfFile> files;
                    if (BuildGltf(model, demoResources, 100.0f, c, name, files, diag))
                        Seed("gltf", files[0].Name, files[0].Data);
                }
            }
        } else if (name.size() > 4 && name.substr(name.size() - 4) == ".RES") {
            ResArchive archive;
            // An archive that does not open adds no entry seeds.
            if (!archive.OpenFromBytes(bytes, diag)) continue;
            for (size_t i = 0; i < archive.Entries.size(); ++i) {
                Bytes entry;
                archive.ReadEntryFromBytes(i, bytes, entry, diag);
                std::string entryName = archive.Entries[i].NameText();
                // Spaces in entry names become underscores in the seed file names.
                for (char& c : entryName) if (c == ' ') c = '_';
                // Names of four characters or fewer get no extension and produce no seed.
                const std::string ext = entryName.size() > 4 ? entryName.substr(entryName.size() - 4) : "";
                if (ext == ".MAT") Seed("mat", entryName, entry);
                else if (ext == ".PAL") Seed("pal", entryName, entry);
                else if (ext == ".SPR") {
                    Seed("spr", entryName, entry);
                    // The PNG that spr to-png writes of it (indexed, or RGBA with the alpha plane).
                    SprImage image;
                    Bytes png;
                    Diagnostics diag;
                    // The PNG is seeded only when both loading the SPR and converting it succeed.
                    if (image.Load(entry, diag) && SprToPng(image, TexturePalette(image, demoResources.GamePalette), png, diag))
                        Seed("image", entryName + ".png", png);
                }
            }
        } else {
            Seed("settings", name, bytes);
        }
    }
    // Only the per-target folders remain under OutDir after this.
    fs::remove_all(demo);

    // Archives: small ones (the demo archives hold 64 x 64 textures and are slow to mutate).
    const Bytes smallSpr = BuildSpr(4, 3, Pixels(4, 3));
    Seed("res", "small", BuildResArchive({{"MOTHS.MAT", BuildMatCompact(SomeMaterials())},
                                          {"HARDWAR.PAL", BuildPalette(Ramp(8))},
                                          {"HULL.SPR", smallSpr}}, 7));
    Seed("res", "empty", BuildResArchive({}));
    Bytes forged = BuildResArchive({{"A.SPR", smallSpr}, {"LONGNAME1.TXT", Bytes(5, 'x')}});
    PatchResEntry(forged, 1, 3, 1000);  // a size that runs past the archive's end
    Seed("res", "forged", forged);
    // The writer's: the same, and an archive whose data lies out of directory order with gaps.
    Seed("reswrite", "small", BuildResArchive({{"MOTHS.MAT", BuildMatCompact(SomeMaterials())},
                                               {"HARDWAR.PAL", BuildPalette(Ramp(8))},
                                               {"HULL.SPR", smallSpr}}, 7));
    Seed("reswrite", "forged", forged);
    // All three entries are then patched, so that no entry keeps its built placement.
    Bytes gaps = BuildResArchive({{"A.SPR", Bytes(12, 'a')}, {"B.SPR", Bytes(8, 'b')}, {"C.SPR", Bytes(6, 'c')}}, 3);
    PatchResEntry(gaps, 0, 14, 6);
    PatchResEntry(gaps, 1, 2, 8);
    PatchResEntry(gaps, 2, 20, 4);
    Seed("reswrite", "gaps", gaps);

    // Libraries in both layouts.
    Seed("mat", "compact", BuildMatCompact(SomeMaterials()));
    // Long layout with version 1, then version 0 with a single textured material.
    Seed("mat", "long-v1", BuildMatLong(SomeMaterials(), 1));
    Seed("mat", "long-v0", BuildMatLong({MakeMatMaterial("WING", 30, "WING.SPR")}, 0));
    Seed("mat", "empty", BuildMatCompact({}));

    // Palettes.
    Seed("pal", "ramp-16", BuildPalette(Ramp(16)));
    // 256 colours give 768 bytes.
    Seed("pal", "full-256", BuildPalette(Ramp(256), 0x0100));
    // Two colours in text form, with CRLF line ends.
    SeedText("pal", "jasc", "JASC-PAL\r\n0100\r\n2\r\n0 0 0\r\n255 255 255\r\n");

    // SPR images: no palette, embedded palette, alpha plane, both.
    Seed("spr", "plain", BuildSpr(5, 3, Pixels(5, 3)));
    Seed("spr", "palette", BuildSpr(4, 4, Pixels(4, 4), Ramp(20)));
    // The alpha plane has one byte per pixel: 3 × 2 = 6.
    Seed("spr", "alpha", BuildSpr(3, 2, Pixels(3, 2), std::nullopt, Bytes{0, 64, 128, 192, 255, 1}));
    // Ramp(4) gives 12 palette bytes, and the alpha plane holds 2 × 2 = 4 bytes.
    Seed("spr", "palette-alpha", BuildSpr(2, 2, Pixels(2, 2), Ramp(4), Bytes{9, 8, 7, 6}));

    // Pictures in every layout the picture reader takes, small and translucent.
    {
        using test::PictureKind;
        const RgbaImage picture = test::SamplePicture(12, 8, true);
        const std::pair<PictureKind, const char*> kinds[] = {
            {PictureKind::PngRgba, "rgba.png"}, {PictureKind::PngIndexed, "indexed.png"},
            {PictureKind::Jpeg, "photo.jpg"},   {PictureKind::Bmp8, "8bit.bmp"},
            {PictureKind::Bmp24, "24bit.bmp"},  {PictureKind::Bmp32, "32bit.bmp"},
            {PictureKind::Tga, "raw.tga"},      {PictureKind::TgaRle, "rle.tga"},
            {PictureKind::TgaMapped, "mapped.tga"}};
        // Every layout encodes the same 12 × 8 picture, so the seeds differ only in format.
        for (const auto& [kind, name] : kinds) Seed("image", name, test::EncodePicture(picture, kind));
        std::vector<uint8_t> grey(12 * 8);
        // 96 bytes, i × 3 modulo 256, written as a one-component PNG; if encoding fails, only this
        // seed is missing.
        for (size_t i = 0; i < grey.size(); ++i) grey[i] = uint8_t(i * 3);
        Bytes png;
        Diagnostics unused;
        if (EncodePng(grey, 12, 8, 1, png, unused)) Seed("image", "grey.png", png);
    }

    // OBJ texts (the first byte picks the scale text of the target), in the dialect's forms.
    SeedText("obj", "forms.obj", std::string("\x00", 1) +
        "# every face form\nmtllib a.mtl\no thing\nv 1.5 2 -0.25\nv 0 1 0\nv 1 0 0\nv 0 0 1\n"
        "vt 0.5 0.25\nvt 0 1\nvt 1 0 0\nvn 0 0 1\nvn 0 1 0\n"
        "g first\nusemtl HULL-PLATE\nf 1/1/1 2/2/1 3/3/2\nf 1/1/1 2/2/1 3/3/2 4/1/1\n"
        "g second\nusemtl glass\nf 1 2 3\nf 4/2 2/3 1/1\nf 1//1 2//1 3//1\ns off\nvp 1 2\nv\t1 2 3\n"
        "f 1/1/1 2/1/1 3/1/1 4/1/1 1/1/1 2/1/1 3/1/1 4/1/1\ng empty\nusemtl C\n");
    // Selector byte 1, with negative relative indices and the index spellings 010 and 0x2.
    SeedText("obj", "relative.obj", std::string("\x01", 1) +
        "v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nvn 0 0 1\nf -3/-1/-1 -2/-1/-1 -1/-1/-1\nf 010/1/1 0x2/1/1 3/1/1\n");

    // settings.txt.
    SeedText("settings", "two-lines", "/games/hardwar/HardWar.RES\n/games/hardwar/HardUp.RES\n");
    SeedText("settings", "crlf", "C:\\HardWar\\HardWar.RES\r\nC:\\HardWar\\HardUp.RES\r\n");
    // A 300-character first line.
    SeedText("settings", "long-first", std::string(300, 'a') + "\nsecond\n");

    // The SHP seeds come last and add to the same Written count.
    ShpSeeds();
    std::printf("moldrake_fuzz_seeds: %d seeds in %s\n", Written, OutDir.c_str());
    return 0;
}
