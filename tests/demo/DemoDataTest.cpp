// The demo data set must be usable as it is: the archives open, the libraries and the palette
// load, every texture decodes, and every model loads with materials the libraries know.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>

#include "common/FileUtil.h"
#include "demo/DemoData.h"
#include "resources/ArchivePaths.h"
#include "resources/GameResources.h"
#include "resources/ResTestSupport.h"
#include "shp/ShpModel.h"

namespace moldrake {
namespace {

// Each test starts with the demo set written into "demo" under the temporary folder, the archive
// paths read back from its settings file, both archives opened with no warnings, and the material
// libraries loaded into Res.
class DemoData : public test::InTempDir {
protected:
    GameResources Res;
    void SetUp() override {
        InTempDir::SetUp();
        ASSERT_TRUE(WriteDemoData("demo", test::Checked()));
        std::string hardWar, hardUp;
        ReadArchivePaths("demo/settings.txt", hardWar, hardUp);
        // The data was written under the relative folder "demo", yet the path recorded in its
        // settings file must be absolute.
        EXPECT_TRUE(std::filesystem::path(hardWar).is_absolute()) << hardWar;
        Diagnostics diag;
        ASSERT_TRUE(Res.OpenArchives(hardWar, hardUp, diag)) << FormatWarning(diag.List.at(0));
        EXPECT_FALSE(diag.HasWarnings());
        Res.LoadLibraries();
    }
};

TEST_F(DemoData, ArchivesLibrariesPaletteAndTextures) {
    for (const std::string& name : DemoFileNames()) EXPECT_TRUE(std::filesystem::exists("demo/" + name)) << name;
    EXPECT_GT(Res.DowntownLibrary.NumRecords, 0);
    EXPECT_GT(Res.MothsLibrary.NumRecords, 0);
    EXPECT_GT(Res.Moths2Library.NumRecords, 0);
    // The game palette must hold exactly 256 colours.
    EXPECT_EQ(Res.GamePalette.NumColours, 256);
    // Archive entry names are stored padded with spaces to eight characters before the dot, so the
    // lookup uses "HARDWAR .PAL". Find gives a positive value when the name is present.
    EXPECT_GT(Res.HardWarRes.Find("HARDWAR .PAL"), 0);
    // The ship is in HardWar.RES as well, the same bytes as the loose file beside it.
    const int ship = Res.HardWarRes.Find("DEMOSHIP.SHP");
    ASSERT_GT(ship, 0);
    Bytes inArchive, loose;
    // Find's result is one more than the zero-based entry index that ReadEntry takes, hence ship -
    // 1.
    ASSERT_TRUE(Res.HardWarRes.ReadEntry(size_t(ship - 1), inArchive, test::Checked()));
    ASSERT_TRUE(ReadWholeFile("demo/DEMOSHIP.SHP", loose));
    EXPECT_EQ(inArchive, loose);

    int textures = 0, ownPalette = 0, alpha = 0;
    for (const MatLibrary* lib : {&Res.DowntownLibrary, &Res.MothsLibrary, &Res.Moths2Library})
        for (const MatMaterial& m : lib->Records) {
            // A record with no texture name is a plain-colour material and has nothing to decode.
            if (m.SprText().empty()) continue;
            SprImage image;
            Diagnostics diag;
            ASSERT_TRUE(Res.LoadSprImage(m.SprText(), image, diag)) << m.SprText() << ": " << diag.Error;
            EXPECT_EQ(image.Width, 64);
            ++textures;
            ownPalette += !image.UsesDefaultPalette;
            alpha += image.HasAlpha();
            // A recognisable picture: several colours, not one flat fill.
            std::set<uint8_t> values(image.Pixels.begin(), image.Pixels.end());
            // At least two distinct pixel values: an image of one value would decode without error
            // yet show nothing.
            EXPECT_GE(values.size(), 2u) << m.SprText();
        }
    // Across the three libraries: at least five textures, at least one carrying its own palette
    // instead of the default one, and at least one with an alpha plane.
    EXPECT_GE(textures, 5);
    EXPECT_GE(ownPalette, 1);
    EXPECT_GE(alpha, 1);
}

// The four demo models together must cover SHP versions 13 to 16 and show, among their surfaces,
// the DUMMY material, a surface whose Unknown field is 0x4004, a library material with
// Transparency 32, a textured surface and a plain-colour one.
TEST_F(DemoData, ModelsLoadAndShowWhatTheyAreFor) {
    std::set<int> versions;
    bool dummy = false, overlapping = false, translucent = false, textured = false, coloured = false;
    for (const char* name : {"DEMOCUBE.SHP", "DEMOSHIP.SHP", "DEMOTOWER.SHP", "DEMOPOD.SHP"}) {
        SCOPED_TRACE(name);
        ShpModel m;
        ASSERT_TRUE(m.Load(std::string("demo/") + name)) << m.ShpLoadError;
        versions.insert(m.Header.Version);
        ASSERT_GT(m.NumSurfaces, 0);
        // Sizes: centred near the origin, 6000 to 16000 units across (clearly visible at the
        // view's starting distance of 59535 units).
        int across = 0;
        for (int a = 0; a < 3; ++a) {
            across = std::max(across, m.Header.BoundingBoxMax[a] - m.Header.BoundingBoxMin[a]);
            // (max + min) / 2 is the box's centre on that axis; for example min -3000 and max 3500
            // give a centre of 250, inside the 1500 allowed.
            EXPECT_LT(std::abs(m.Header.BoundingBoxMax[a] + m.Header.BoundingBoxMin[a]) / 2, 1500);
        }
        EXPECT_GE(across, 6000);
        EXPECT_LE(across, 16000);
        for (const ShpSurface& s : m.Surfaces) {
            // FindMaterialById maps the surface's material id to an entry of the model's own
            // table; a negative result means no entry has that id.
            int entry = m.FindMaterialById(s.Material);
            ASSERT_GE(entry, 0);
            std::string material = m.Materials[size_t(entry)].NameText();
            const MatMaterial* lib = Res.FindMaterial(material);
            ASSERT_NE(lib, nullptr) << material;
            // Material names come back padded with spaces to their full width, so the comparison
            // includes the trailing spaces.
            dummy |= material == "DUMMY          ";
            overlapping |= s.Unknown == 0x4004;
            translucent |= lib->Transparency == 32;
            coloured |= lib->SprText().empty();
            if (s.HasTextureCoords()) {
                textured = true;
                EXPECT_FALSE(lib->SprText().empty()) << material;
                // A textured surface carries two texture coordinates per point.
                EXPECT_EQ(s.TextureCoords.size(), 2u * s.NumPoints);
            }
            ASSERT_GE(s.NumPoints, 3);
            // Counter-clockwise seen from outside: the winding agrees with the stored normal,
            // and every normal is a unit vector scaled by 16384.
            const int16_t* p0 = m.Vertex(s.Indices[0]);
            const int16_t* p1 = m.Vertex(s.Indices[1]);
            const int16_t* p2 = m.Vertex(s.Indices[2]);
            double e1[3], e2[3];
            // e1 and e2 are the edges from the first point to the next two. Their cross product
            // points out of the face when the points run counter-clockwise seen from outside, so
            // its dot product with the stored normal must be positive.
            for (int a = 0; a < 3; ++a) e1[a] = p1[a] - p0[a], e2[a] = p2[a] - p0[a];
            const double cross[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2],
                                     e1[0] * e2[1] - e1[1] * e2[0]};
            EXPECT_GT(cross[0] * s.Normal[0] + cross[1] * s.Normal[1] + cross[2] * s.Normal[2], 0);
            // A unit normal scaled by 16384; the tolerance of 40 covers the rounding of each
            // integer component.
            EXPECT_NEAR(std::hypot(s.Normal[0], s.Normal[1], s.Normal[2]), 16384, 40);
            for (size_t k = 0; k < s.NumPoints; ++k) {
                ASSERT_LT(s.Indices[k], m.NumVertices);
                const int16_t* n = &s.PointNormals[3 * k];
                EXPECT_NEAR(std::hypot(n[0], n[1], n[2]), 16384, 40);
            }
        }
    }
    EXPECT_EQ(versions, (std::set<int>{13, 14, 15, 16}));
    EXPECT_TRUE(dummy);
    EXPECT_TRUE(overlapping);
    EXPECT_TRUE(translucent);
    EXPECT_TRUE(textured);
    EXPECT_TRUE(coloured);
}

// A plain file named blocker sits where the folder must go, so making blocker/demo fails.
// WriteDemoData must then return false and name the folder in its error.
TEST_F(DemoData, FailsCleanlyWhereItCannotWrite) {
    test::InTempDir::Put("blocker", Text("a file where a folder should be"));
    Diagnostics diag;
    EXPECT_FALSE(WriteDemoData("blocker/demo", diag));
    EXPECT_NE(diag.Error.find("The folder blocker/demo cannot be made: "), std::string::npos) << diag.Error;
}

}  // namespace
}  // namespace moldrake
