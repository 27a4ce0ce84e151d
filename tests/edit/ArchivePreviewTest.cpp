// The preview of the "Archives" tab without any window: what each kind of row shows.
#include "edit/ArchivePreview.h"

#include <gtest/gtest.h>

#include "edit/DemoArchivesFixture.h"
#include "edit/Edits.h"

namespace moldrake {
namespace {

// Libraries are loaded so that a library preview can name each record's texture. Preview lists the
// archives and previews the first row with the given name, adding a failure when none matches.
class ArchivePreviewTest : public DemoArchivesTest {
protected:
    void SetUp() override {
        DemoArchivesTest::SetUp();
        Doc.LoadLibraries();
    }
    ArchivePreview Preview(const std::string& name, int roomWidth = 300, int roomHeight = 200) {
        // rows_ keeps the listing alive while the preview reads the row it points to.
        rows_ = ListArchives(Doc, Dir.string());
        for (const ListingRow& row : rows_)
            if (row.Name == name) return PreviewListingRow(Doc, &row, roomWidth, roomHeight, Draw);
        ADD_FAILURE() << name << " is not listed";
        return ArchivePreview();
    }
    void Put(const std::string& name, Bytes data) {
        ResChange change;
        change.Name = name;
        change.Data = std::move(data);
        // Adds to archive 0 (HardWar.RES) as a pending change; a failed ASSERT ends only this
        // helper, not the test.
        ASSERT_TRUE(Doc.Apply(ArchiveChangeEdit(0, std::move(change), "Add " + name)));
    }

    // Draws every model as a grey picture of the view's size; `drawable` false: fails.
    ModelDrawer Draw = [this](const ShpModel& model, const ViewParams& view, std::vector<uint8_t>& rgb,
                              Diagnostics& diag) {
        // The surface count is recorded before the drawable_ check, so it is set even when drawing
        // fails. When it succeeds, every pixel is grey 128 in a buffer of Width × Height × 3
        // bytes.
        drawn_ = model.NumSurfaces;
        if (!drawable_) return diag.Fail("No context.");
        rgb.assign(size_t(view.Width) * size_t(view.Height) * 3, 128);
        return true;
    };
    bool drawable_ = true;
    int drawn_ = -1;
    std::vector<ListingRow> rows_;
};

TEST_F(ArchivePreviewTest, EachKindShowsACaptionAndAPictureOrNames) {
    // No row: the Nothing kind, a caption of one space and no picture.
    const ArchivePreview nothing = PreviewListingRow(Doc, nullptr, 300, 200, Draw);
    EXPECT_EQ(nothing.Kind, ArchivePreviewKind::Nothing);
    EXPECT_EQ(nothing.Caption, " ");
    EXPECT_TRUE(nothing.Picture.Empty());

    // A model: drawn into the whole room (at least 160 pixels a side).
    ArchivePreview ship = Preview("DEMOSHIP.SHP", 300, 100);
    // The room is 300 by 100, but the picture is raised to the 160-pixel minimum height while
    // keeping the full width of 300.
    ASSERT_EQ(ship.Kind, ArchivePreviewKind::Model) << ship.Caption;
    EXPECT_GT(drawn_, 0);
    EXPECT_EQ(ship.Picture.Width, 300);
    EXPECT_EQ(ship.Picture.Height, 160);
    EXPECT_EQ(ship.Caption.rfind("DEMOSHIP.SHP: ", 0), 0u);
    EXPECT_NE(ship.Caption.find(std::to_string(drawn_) + " surfaces"), std::string::npos) << ship.Caption;
    drawable_ = false;
    ship = Preview("DEMOSHIP.SHP");
    EXPECT_EQ(ship.Kind, ArchivePreviewKind::Unreadable);
    // The drawer's "No context." appears in the caption in lower case, without its full stop, and
    // no picture is kept.
    EXPECT_EQ(ship.Caption, "DEMOSHIP.SHP: the model could not be drawn (no context)");
    EXPECT_TRUE(ship.Picture.Empty());

    // A texture: scaled by whole steps, at most four, with its palette beside it.
    SprImage checker;
    ASSERT_TRUE(Doc.Resources().LoadSprImage("CHECKER.SPR", checker, test::Checked()));
    // A 1000 by 1000 room would allow a larger scale, but it stops at four. The width is 4 × the
    // texture width, an 8-pixel gap and the palette picture; the height is the larger of the
    // scaled texture and the palette picture.
    const ArchivePreview texture = Preview("CHECKER.SPR", 1000, 1000);
    ASSERT_EQ(texture.Kind, ArchivePreviewKind::Texture);
    EXPECT_EQ(texture.Caption, "CHECKER.SPR: " + std::to_string(checker.Width) + " x " +
                                   std::to_string(checker.Height) + ", the game palette, no alpha plane");
    EXPECT_EQ(texture.Picture.Height, std::max(4 * checker.Height, PalettePicture(Doc.Resources().GamePalette, 6).Height));
    EXPECT_EQ(texture.Picture.Width, 4 * checker.Width + 8 + PalettePicture(Doc.Resources().GamePalette, 6).Width);
    EXPECT_NE(Preview("GRILLE.SPR").Caption.find("with an alpha plane"), std::string::npos);

    // A library: the names of its records, their textures beside them.
    const ArchivePreview moths = Preview("MOTHS.MAT");
    // A library preview gives one name per record and no picture. Each name shows the record's
    // name and, in brackets, its texture.
    ASSERT_EQ(moths.Kind, ArchivePreviewKind::Library);
    const MatLibrary& library = Doc.Resources().MothsLibrary;
    ASSERT_EQ(moths.Names.size(), size_t(library.NumRecords));
    EXPECT_EQ(moths.Names[0], "HULL  (CHECKER.SPR)");
    EXPECT_EQ(moths.Caption, "MOTHS.MAT: " + std::to_string(library.NumRecords) + " records");
    EXPECT_TRUE(moths.Picture.Empty());

    // A palette: 16 cells a row, as large as the room lets them be.
    const ArchivePreview palette = Preview("HARDWAR.PAL", 1000, 1000);
    ASSERT_EQ(palette.Kind, ArchivePreviewKind::Palette);
    // With a 1000-pixel room, cells stay at 25 steps, 16 × 25 + 1 = 401, so their size has an
    // upper limit. A 10 by 10 room is taken as 160 and gives 16 × 9 + 1 = 145.
    EXPECT_EQ(palette.Picture.Width, 16 * 25 + 1) << "the largest cells";
    EXPECT_EQ(Preview("HARDWAR.PAL", 10, 10).Picture.Width, 16 * 9 + 1) << "a room of 160: cells of 8";
    EXPECT_EQ(palette.Caption, "HARDWAR.PAL: 256 colours");
}

TEST_F(ArchivePreviewTest, OtherFilesAndBrokenOnesAreSaidInTheCaption) {
    Put("NOTES.TXT", Bytes(12345, 'x'));
    Put("BROKEN.SPR", Bytes{1, 2, 3});
    const ArchivePreview notes = Preview("NOTES.TXT");
    EXPECT_EQ(notes.Kind, ArchivePreviewKind::Other);
    // The size is written with commas between thousands: 12345 becomes "12,345".
    EXPECT_EQ(notes.Caption, "NOTES.TXT: 12,345 bytes (no preview for this type)");
    const ArchivePreview broken = Preview("BROKEN.SPR");
    EXPECT_EQ(broken.Kind, ArchivePreviewKind::Unreadable);
    // Three bytes are no readable SPR texture; the caption starts with the name and the reader's
    // reason follows it.
    EXPECT_EQ(broken.Caption.rfind("BROKEN.SPR is not a readable SPR texture: ", 0), 0u) << broken.Caption;
    EXPECT_TRUE(broken.Picture.Empty());
    EXPECT_EQ(ByteCountText(999), "999");
    EXPECT_EQ(ByteCountText(1000000), "1,000,000");
}

}  // namespace
}  // namespace moldrake
