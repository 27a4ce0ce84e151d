// Saves on a full disk: every writer of the program, stopped half way by a real write() error
// (a file-size limit, see FileSizeLimit.h), reports false with a reason and leaves the file that
// was there as it was, with nothing left beside it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/FileSizeLimit.h"
#include "common/FileUtil.h"
#include "demo/GameFileBytes.h"
#include "obj/ObjInterchange.h"
#include "obj/ObjModel.h"
#include "pictures/Bmp.h"
#include "pictures/SprExport.h"
#include "resources/ArchivePaths.h"
#include "resources/GameResources.h"
#include "resources/ResTestSupport.h"
#include "resources/ResWriter.h"
#include "shp/ShpModel.h"

namespace moldrake {
namespace {

using test::FileSizeLimit;

// Every save below writes more than 40 bytes, so the limit stops each one part way. Each old file
// is 9 bytes, and it is put before any limit is set.
constexpr size_t kLimit = 40;  // smaller than every file written below, larger than the old files

// 40 vertices of stride 6 give 240 values, and there are five identical textured triangles. The
// material name is HULL padded with spaces to 15 characters, and it names HULL.SPR through the
// library.
ShpModel SomeModel() {
    ShpModel m;
    m.Header.Version = 16;
    m.VertexStride = 6;
    m.NumVertices = 40;
    m.Vertices.assign(40 * 6, 7);
    ShpSurface s;
    s.NumPoints = 3;
    s.Flags = kFlagsTextured;
    s.Indices = {0, 1, 2};
    s.PointNormals.assign(9, 0);
    s.TextureCoords.assign(6, 100);
    m.Surfaces.assign(5, s);
    m.NumSurfaces = 5;
    ShpMaterialRef ref;
    std::snprintf(ref.Name, sizeof ref.Name, "%-15s", "HULL");
    m.Materials = {ref};
    m.NumMaterials = 1;
    return m;
}

// The game data of a "Save Obj" with BMP conversion: HULL names HULL.SPR, a loose file here.
GameResources SomeResources() {
    GameResources res;
    Diagnostics diag;
    // The palette has 16 colours, colour i being (i, 2i, 3i), which is 48 bytes.
    EXPECT_TRUE(res.MothsLibrary.Parse(BuildMatCompact({MakeMatMaterial("HULL", 3, "HULL.SPR")}), diag));
    std::vector<uint8_t> colours;
    for (int i = 0; i < 16; ++i) colours.insert(colours.end(), {uint8_t(i), uint8_t(i * 2), uint8_t(i * 3)});
    EXPECT_TRUE(res.GamePalette.Parse(BuildPalette(colours), diag)) << diag.Error;
    return res;
}

// What labels the trace, and File is a name relative to the test's directory. Save writes that
// file and reports whether it succeeded.
struct SaveCase {
    const char* What;
    const char* File;
    std::function<bool(const std::string& path, Diagnostics& diag)> Save;
};

// Each lambda builds its input anew, so one case can be saved twice in a test.
std::vector<SaveCase> Cases() {
    return {
        {"SHP model", "ship.shp",
         [](const std::string& path, Diagnostics& diag) { return SomeModel().Save(path, diag); }},
        {"MAT library", "MOTHS.MAT",
         [](const std::string& path, Diagnostics& diag) {
             MatLibrary library;
             library.Parse(BuildMatCompact({MakeMatMaterial("HULL", 3, "HULL.SPR"), MakeMatMaterial("WING", 4)}), diag);
             return library.Save(path, diag);
         }},
        {"OBJ file", "ship.obj",
         [](const std::string& path, Diagnostics& diag) {
             ObjModel obj;
             ExportObj(SomeModel(), obj, 100.0f);
             return ObjFile().Write(obj, path, diag);
         }},
        {"MTL file", "ship.obj.mtl",
         [](const std::string& path, Diagnostics& diag) {
             return WriteMtl(path, SomeModel(), SomeResources(), false, 0.5, false, diag);
         }},
        {"BMP image", "HULL.BMP",
         [](const std::string& path, Diagnostics& diag) {
             const Bytes pixels(8 * 8, 5);
             return WriteBmp(path, 8, 8, pixels.data(), nullptr, 0, 16, diag);
         }},
        {"BMP converted from an SPR image", "HULL.BMP",
         [](const std::string& path, Diagnostics& diag) {
             // HULL.SPR is the loose file that SetUp puts in the directory. Only Written counts as
             // success.
             return ConvertSprToBmp(SomeResources(), "HULL.SPR", path, diag) == BmpConversion::Written;
         }},
        {"generated file (a gallery's)", "0001.js",
         [](const std::string& path, Diagnostics& diag) {
             // 120 bytes, three times the limit.
             return WriteGeneratedFile(path, std::string(kLimit * 3, 'x'), diag);
         }},
        {"RES archive written as a copy", "COPY.RES",
         [](const std::string& path, Diagnostics& diag) {
             ResArchive archive;
             ResWriteReport report;
             // Opening SRC.RES comes first. If it fails, && returns false without writing.
             return archive.Open("SRC.RES", diag) &&
                    WriteResArchive(archive, {{ResChangeKind::Put, "NEW.SPR", Bytes(64, 1)}}, path, report, diag);
         }},
        {"new RES archive", "NEW.RES",
         [](const std::string& path, Diagnostics& diag) {
             ResWriteReport report;
             return CreateResArchive(path, {{ResChangeKind::Put, "NEW.SPR", Bytes(64, 1)}}, report, diag);
         }},
        {"archive paths", "settings.txt",
         [](const std::string& path, Diagnostics& diag) {
             return WriteArchivePaths(path, "/games/hardwar/HardWar.RES", "/games/hardwar/HardUp.RES", diag);
         }},
    };
}

class SaveFaults : public test::InTempDir {
protected:
    void SetUp() override {
        InTempDir::SetUp();
        // The source image that the SPR conversions read, and the archive that the copy case
        // opens.
        Put("HULL.SPR", BuildSpr(8, 8, Bytes(64, 2)));
        Put("SRC.RES", BuildResArchive({{"OLD.SPR", Bytes(30, 2)}}));
    }
    // A sorted list, so two listings compare equal regardless of directory order.
    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(Dir)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(SaveFaults, AFullDiskKeepsTheOldFileAndSaysWhy) {
    const Bytes old = Text("old file\n");
    for (const SaveCase& c : Cases()) {
        SCOPED_TRACE(c.What);
        // The old file is put before any limit is set, while nothing is limited.
        Put(c.File, old);
        const std::vector<std::string> before = Files();
        Diagnostics diag;
        bool saved;
        {
            // The inner scope lifts the limit again before the checks and the second save run.
            FileSizeLimit full(kLimit);
            MOLDRAKE_REQUIRE_FILE_SIZE_LIMIT(full);
            saved = c.Save(c.File, diag);
        }
        EXPECT_FALSE(saved);
        // EFBIG, from the real write, in a sentence that names the file.
        EXPECT_NE(diag.Error.find("too large"), std::string::npos) << diag.Error;
        EXPECT_NE(diag.Error.find(c.File), std::string::npos) << diag.Error;
        EXPECT_EQ(Get(c.File), old);
        // The listing matches the one before, so no partial or temporary file was left.
        EXPECT_EQ(Files(), before);  // no temporary file left beside it

        // With room again the same save goes through (the case can save at all).
        Diagnostics again;
        // Without the limit the same save succeeds, which ties the failure to the limit. The file
        // is then removed because two cases share HULL.BMP.
        EXPECT_TRUE(c.Save(c.File, again)) << again.Error;
        EXPECT_GT(Get(c.File).size(), kLimit);
        std::filesystem::remove(c.File);
    }
}

TEST_F(SaveFaults, AFullDiskLeavesNoFileWhereThereWasNone) {
    for (const SaveCase& c : Cases()) {
        SCOPED_TRACE(c.What);
        const std::vector<std::string> before = Files();
        Diagnostics diag;
        // Made anew in each pass and restored when the pass ends.
        FileSizeLimit full(kLimit);
        MOLDRAKE_REQUIRE_FILE_SIZE_LIMIT(full);
        EXPECT_FALSE(c.Save(c.File, diag));
        EXPECT_FALSE(diag.Ok());
        // With no old file, a stopped save must not leave even an empty or partial file.
        EXPECT_FALSE(std::filesystem::exists(c.File));
        EXPECT_EQ(Files(), before);
    }
}

// The whole "Save Obj" over an earlier export: MTL, BMP and OBJ all stop, all three old files
// stay, and the result names what could not be written.
TEST_F(SaveFaults, SaveObjOnAFullDiskKeepsTheEarlierExport) {
    const Bytes oldObj = Text("old obj\n"), oldMtl = Text("old mtl\n"), oldBmp = Text("old bmp\n");
    Put("ship.obj", oldObj);
    Put("ship.obj.mtl", oldMtl);
    Put("HULL.BMP", oldBmp);
    const std::vector<std::string> before = Files();
    ImportExportSettings options;
    options.ConvertSprs = true;
    Diagnostics diag;
    bool saved;
    {
        FileSizeLimit full(kLimit);
        MOLDRAKE_REQUIRE_FILE_SIZE_LIMIT(full);
        // One call writes the MTL, the converted BMP and the OBJ.
        saved = SaveObjFiles(SomeModel(), SomeResources(), options, "ship.obj", diag);
    }
    EXPECT_FALSE(saved);
    EXPECT_NE(diag.Error.find("ship.obj.mtl could not be written"), std::string::npos) << diag.Error;
    EXPECT_NE(diag.Error.find("ship.obj could not be written"), std::string::npos) << diag.Error;
    // The BMP that could not be written is a single NotWritten warning naming its SPR, not part of
    // the error.
    ASSERT_EQ(diag.List.size(), 1u);
    EXPECT_EQ(diag.List[0].Kind, WarningKind::NotWritten);
    EXPECT_NE(FormatWarning(diag.List[0]).find("HULL.SPR"), std::string::npos) << FormatWarning(diag.List[0]);
    EXPECT_EQ(Get("ship.obj"), oldObj);
    EXPECT_EQ(Get("ship.obj.mtl"), oldMtl);
    EXPECT_EQ(Get("HULL.BMP"), oldBmp);
    EXPECT_EQ(Files(), before);

    Diagnostics again;
    // With room again, all three files are written without warnings.
    ASSERT_TRUE(SaveObjFiles(SomeModel(), SomeResources(), options, "ship.obj", again)) << again.Error;
    EXPECT_FALSE(again.HasWarnings());
    const Bytes bmp = Get("HULL.BMP");
    // The size is checked before the first two bytes are read. A BMP file starts with "BM".
    ASSERT_GE(bmp.size(), 2u);
    EXPECT_EQ(bmp[0], 'B');
    EXPECT_EQ(bmp[1], 'M');
}

}  // namespace
}  // namespace moldrake
