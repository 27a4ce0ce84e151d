// Records made for the materials a converted model brings: what the MTL file says of them, how
// table entries find their descriptions, and the records and textures planned from them.
#include <gtest/gtest.h>

#include "common/FileUtil.h"
#include "common/Names.h"
#include "obj/NewMaterials.h"
#include "obj/ObjTestSupport.h"
#include "pictures/Png.h"

namespace moldrake {
namespace {

using objtest::ObjTempDir;
using objtest::WriteBytes;
using objtest::WriteText;

// Black, red, green, blue, white (6-bit).
Palette FivePalette() {
    Palette p;
    Diagnostics diag;
    // The five triples take palette indices 0 to 4 in the order given, which is why the tests
    // below expect 1 for red, 3 for blue and 4 for white.
    EXPECT_TRUE(p.Parse(BuildPalette({0, 0, 0, 63, 0, 0, 0, 63, 0, 0, 0, 63, 63, 63, 63}), diag));
    return p;
}

// A square face per material, in the order given.
ObjModel FacesOf(const std::vector<std::string>& materials) {
    std::string text = "mtllib m.mtl\n";
    for (size_t i = 0; i < materials.size(); ++i) {
        // Each square gets its own two units of x, so material i sits at x = 2i to 2i + 1 and no
        // two faces share a vertex.
        const int x = int(i) * 2;
        text += "v " + std::to_string(x) + " 0 0\nv " + std::to_string(x + 1) + " 0 0\nv " + std::to_string(x + 1) +
                " 1 0\nv " + std::to_string(x) + " 1 0\nusemtl " + materials[i] + "\n";
        // OBJ indices count from 1, so with four vertices per square the face of material i uses
        // 4i + 1 to 4i + 4; for i = 1 that is "f 5 6 7 8".
        const int v = int(i) * 4;
        text += "f " + std::to_string(v + 1) + " " + std::to_string(v + 2) + " " + std::to_string(v + 3) + " " +
                std::to_string(v + 4) + "\n";
    }
    ObjModel obj;
    Diagnostics diag;
    // A failed read only records the failure, so the test goes on with whatever model was read.
    EXPECT_TRUE(ReadStandardObj(obj, text.data(), text.size(), diag)) << diag.Error;
    return obj;
}

ShpModel Convert(const ObjModel& obj) {
    ShpModel model;
    Diagnostics diag;
    EXPECT_TRUE(ImportObj(model, obj, 100, diag)) << diag.Error;
    return model;
}

// A picture of four flat colours, one per quadrant: red, green / blue, white.
Bytes QuadrantPng() {
    const RgbaImage picture = MakeRgbaImage(8, 8, [](int x, int y, uint8_t* o) {
        // Quadrant number from the two halves: x = 5, y = 2 gives 0 * 2 + 1 = 1, the green one; 0
        // and 1 are the top row, 2 and 3 the bottom.
        const int q = (y >= 4) * 2 + (x >= 4);
        const uint8_t colours[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
        for (int c = 0; c < 3; ++c) o[c] = colours[q][c];
        o[3] = 255;
    });
    Bytes png;
    Diagnostics diag;
    EXPECT_TRUE(EncodePng(picture.Rgba, 8, 8, 4, png, diag));
    return png;
}

TEST(MtlText, KeepsColourOpacityAndPicture) {
    // Kd 0.5 becomes 128 and a single Kd value fills all three channels; Tr gives opacity 1 -
    // 0.25, d gives it directly; map_Kd options are skipped, a backslash becomes a slash and a
    // relative picture is joined to the given folder while an absolute one is kept.
    const std::vector<SourceMaterial> m = ReadMtlText(
        "# made by hand\n"
        "newmtl Plain\nKd 1.0 0.5 0\n"
        "newmtl Grey\nKd 0.2\nTr 0.25\n"
        "newmtl Glass\nKd 0 0 1\nd 0.5\n"
        "newmtl Skin\nKd 0.8 0.8 0.8\nmap_Kd -s 1 1 1 -clamp on textures\\hull plate.png\n"
        "newmtl Far\nmap_Kd /pictures/far.png\n",
        "models");
    ASSERT_EQ(m.size(), 5u);
    EXPECT_EQ(m[0].Name, "Plain");
    EXPECT_TRUE(m[0].HasColour);
    EXPECT_EQ(std::vector<int>(m[0].Rgb, m[0].Rgb + 3), (std::vector<int>{255, 128, 0}));
    EXPECT_FALSE(m[0].HasTexture());
    EXPECT_EQ(std::vector<int>(m[1].Rgb, m[1].Rgb + 3), (std::vector<int>{51, 51, 51}));
    EXPECT_FLOAT_EQ(m[1].Opacity, 0.75f);
    EXPECT_FLOAT_EQ(m[2].Opacity, 0.5f);
    EXPECT_EQ(m[3].TexturePath, "models/textures/hull plate.png");
    EXPECT_EQ(m[3].TextureName, "hull plate.png");
    EXPECT_EQ(m[4].TexturePath, "/pictures/far.png");
    EXPECT_FALSE(m[4].HasColour);
}

TEST(MtlText, TableEntriesFindTheirMaterials) {
    // Names are compared as the conversion compares them; a material the MTL file lacks gets an
    // empty description; a cut name still finds its own.
    const ObjModel obj = FacesOf({"hull-plate", "Missing", "A_very_long_material_name", "HULL PLATE"});
    std::vector<SourceMaterial> described(2);
    described[0].Name = "Hull Plate";
    described[0].Rgb[0] = 1;
    described[1].Name = "A_very_long_material_name";
    described[1].Rgb[0] = 2;
    const std::vector<SourceMaterial> table = TableMaterials(obj, described);
    const ShpModel model = Convert(obj);
    ASSERT_EQ(table.size(), size_t(model.NumMaterials));
    // Four faces but three entries: "hull-plate" and "HULL PLATE" both match "Hull Plate" and
    // share the first entry, so the entries run hull plate, Missing, the long name.
    ASSERT_EQ(table.size(), 3u);
    EXPECT_EQ(table[0].Rgb[0], 1);
    EXPECT_TRUE(table[1].Name.empty());
    EXPECT_EQ(table[2].Rgb[0], 2);
}

class NewMaterials : public ObjTempDir {
protected:
    // KNOWN sits in a loaded library and OLD in the target library, so materials of those names
    // already have records.
    void SetUp() override {
        ObjTempDir::SetUp();
        res.GamePalette = FivePalette();
        res.MothsLibrary.Records.push_back(MakeMatMaterial("KNOWN", 1));
        res.MothsLibrary.NumRecords = 1;
        target.FormatVersion = 2;
        target.Records.push_back(MakeMatMaterial("OLD", 2));
        target.NumRecords = 1;
    }
    GameResources res;
    MatLibrary target;
};

TEST_F(NewMaterials, OneRecordForEachMaterialInNoLibrary) {
    WriteBytes("quads.png", QuadrantPng());
    WriteText("m.mtl",
              "newmtl Known\nKd 0 0 1\n"
              "newmtl Old\nKd 0 0 1\n"
              "newmtl Red\nKd 0.9 0.1 0.1\n"
              "newmtl Glass\nKd 0.1 0.1 0.9\nd 0.5\n"
              "newmtl Skin\nKd 0.8 0.8 0.8\nmap_Kd quads.png\n"
              "newmtl Skin2\nmap_Kd quads.png\n");
    const ObjModel obj = FacesOf({"Known", "Old", "Red", "Glass", "Skin", "Skin2", "DUMMY", "Bare"});
    const ShpModel model = Convert(obj);
    Diagnostics read;
    // The MTL file named by mtllib is looked up beside "m.obj", here the current folder the
    // fixture works in; its descriptions are then lined up with the model's table.
    const std::vector<SourceMaterial> described = TableMaterials(obj, ReadObjMaterials(obj, "m.obj", read));
    EXPECT_TRUE(read.List.empty());

    NewMaterialsPlan plan;
    Diagnostics diag;
    // The library name given here is what the MaterialCreated warnings quote, and "." is the
    // folder the textures are planned for.
    ASSERT_TRUE(PlanNewMaterials(model, described, res, target, "MOTHS.MAT", ".", TextureOptions(), plan, diag))
        << diag.Error;
    // KNOWN is in a loaded library, OLD in the target, DUMMY is never drawn: no records for them.
    ASSERT_EQ(plan.Records.size(), 5u);
    const char* names[] = {"RED", "GLASS", "SKIN", "SKIN2", "BARE"};
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(TrimName(plan.Records[i].NameText()), names[i]);
    EXPECT_EQ(plan.Records[0].Colour, 1);  // red
    EXPECT_EQ(plan.Records[0].Unknown, 1);
    EXPECT_EQ(plan.Records[0].Transparency, 0);
    EXPECT_EQ(plan.Records[1].Colour, 3);  // blue
    EXPECT_EQ(plan.Records[1].Transparency, 32);
    EXPECT_EQ(plan.Records[1].HasTransparency, 1);
    EXPECT_EQ(plan.Records[4].Colour, 4);  // no description: light grey, nearest white
    EXPECT_EQ(plan.Records[4].SprText(), "");
    // One picture, one texture, named from the first material that uses it.
    EXPECT_EQ(plan.Records[2].SprText(), "SKIN.SPR");
    EXPECT_EQ(plan.Records[3].SprText(), "SKIN.SPR");
    ASSERT_EQ(plan.Textures.size(), 1u);
    SprImage spr;
    Diagnostics loading;
    // The planned texture is loaded back and its pixels are read row by row at width 8: index 7
    // ends the top row, 56 starts the bottom row and 63 ends it.
    ASSERT_TRUE(spr.Load(Bytes(plan.Textures[0].Spr), loading));
    ASSERT_EQ(spr.Width, 8);
    EXPECT_EQ(spr.Pixels[0], 1);        // red, top left
    EXPECT_EQ(spr.Pixels[7], 2);        // green, top right
    EXPECT_EQ(spr.Pixels[8 * 7], 3);    // blue, bottom left
    EXPECT_EQ(spr.Pixels[8 * 8 - 1], 4);  // white, bottom right
    EXPECT_FALSE(spr.HasAlpha());

    size_t created = 0;
    for (const Warning& w : diag.List)
        if (w.Kind == WarningKind::MaterialCreated) {
            ++created;
            EXPECT_NE(w.Text.find("MOTHS.MAT"), std::string::npos) << w.Text;
        }
    EXPECT_EQ(created, 5u);
    EXPECT_FALSE(std::filesystem::exists("SKIN.SPR"));  // planned, not written

    // Only this call puts the planned bytes on disk, under the name the plan chose.
    ASSERT_TRUE(WriteNewTextures(plan, ".", diag));
    Bytes written;
    ASSERT_TRUE(ReadWholeFile("SKIN.SPR", written));
    EXPECT_EQ(written, plan.Textures[0].Spr);
}

TEST_F(NewMaterials, TextureNamesAvoidFilesArchivesAndEachOther) {
    Diagnostics opening;
    ASSERT_TRUE(res.HardWarRes.OpenFromBytes(BuildResArchive({{"HULL_PLA.SPR", {1}}, {"DUMMY.SPR", {1}}}), opening));
    // HULL_PLA.SPR is taken in the archive, so the last letter of the eight-letter stem gives way
    // to a digit.
    EXPECT_EQ(FreeTextureName("Hull Plate", ".", res), "HULL_PL1.SPR");
    WriteText("HULL_PL1.SPR", "taken");
    // The file written on disk now holds 1, so the count moves on to 2.
    EXPECT_EQ(FreeTextureName("hull plate", ".", res), "HULL_PL2.SPR");
    // Names already handed out in the same plan count as taken too, giving 3.
    EXPECT_EQ(FreeTextureName("hull plate", ".", res, {"HULL_PL2.SPR"}), "HULL_PL3.SPR");
    EXPECT_EQ(FreeTextureName("Glass", ".", res), "GLASS.SPR");
    // An empty material name falls back to TEXTURE.
    EXPECT_EQ(FreeTextureName("", ".", res), "TEXTURE.SPR");
}

TEST_F(NewMaterials, APictureThatCannotBeReadLeavesTheRecordWithoutTexture) {
    WriteText("broken.png", "not a picture");
    const ObjModel obj = FacesOf({"Skin", "Lost"});
    std::vector<SourceMaterial> described(2);
    // Skin points at a file that is not a picture and Lost at a file that does not exist; both
    // still get records.
    described[0].TexturePath = "broken.png";
    described[0].TextureName = "broken.png";
    described[1].TexturePath = "nowhere.png";
    NewMaterialsPlan plan;
    Diagnostics diag;
    ASSERT_TRUE(PlanNewMaterials(Convert(obj), described, res, target, "LIB.MAT", ".", TextureOptions(), plan, diag));
    ASSERT_EQ(plan.Records.size(), 2u);
    EXPECT_EQ(plan.Records[0].SprText(), "");
    EXPECT_TRUE(plan.Textures.empty());
    size_t notWritten = 0;
    for (const Warning& w : diag.List)
        if (w.Kind == WarningKind::NotWritten) {
            ++notWritten;
            EXPECT_NE(w.Text.find("gets no texture"), std::string::npos) << w.Text;
        }
    // One warning per material whose picture could not be used.
    EXPECT_EQ(notWritten, 2u);
}

TEST_F(NewMaterials, NothingWithoutAPalette) {
    // With the palette cleared no colour can be matched, so planning a new material fails.
    res.GamePalette.Clear();
    NewMaterialsPlan plan;
    Diagnostics diag;
    EXPECT_FALSE(PlanNewMaterials(Convert(FacesOf({"Red"})), {}, res, target, "LIB.MAT", ".", TextureOptions(), plan,
                                  diag));
    EXPECT_NE(diag.Error.find("HARDWAR.PAL"), std::string::npos) << diag.Error;
    EXPECT_TRUE(plan.Empty());
    // Nothing to make needs no palette.
    Diagnostics none;
    // Known is already in a loaded library, so there is nothing to plan and the cleared palette is
    // never needed.
    EXPECT_TRUE(PlanNewMaterials(Convert(FacesOf({"Known"})), {}, res, target, "LIB.MAT", ".", TextureOptions(), plan,
                                 none));
}

TEST_F(NewMaterials, MadeMaterialsLeaveTheUnknownWarning) {
    ShpModel model;
    Diagnostics diag;
    // Given the resources, the import checks names against the loaded libraries: Red and Blue are
    // found in none, Known is, so one warning counts two names.
    ASSERT_TRUE(ImportObj(model, FacesOf({"Red", "Blue", "Known"}), 100, diag, &res));
    Warnings& warnings = diag.List;
    ASSERT_EQ(warnings.size(), 1u);
    ASSERT_EQ(warnings[0].Count, 2u);
    // Once RED has a record its name, count and line leave the warning while Blue's stay.
    ForgetUnknownMaterials(warnings, {MakeMatMaterial("RED", 1)});
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].Count, 1u);
    EXPECT_EQ(warnings[0].Names, std::vector<std::string>{"Blue"});
    EXPECT_EQ(warnings[0].Lines.size(), 1u);
    // When the last name is forgotten the warning is removed entirely, not left with a count of
    // zero.
    ForgetUnknownMaterials(warnings, {MakeMatMaterial("BLUE", 1)});
    EXPECT_TRUE(warnings.empty());
}

}  // namespace
}  // namespace moldrake
