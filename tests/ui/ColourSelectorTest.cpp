// The colour selector: its grid drawing and click mapping (plain functions, no display needed),
// and the dialog itself.
#include <array>

#include "ui/ColourSelectorDialog.h"
#include "ui/GuiHarness.h"

namespace moldrake::testing {

namespace {

using Grid = ColourSelectorDialog::Grid;
// Side of the square RGB image that RenderGrid returns and that the dialog shows, in pixels; every
// buffer here holds kSize * kSize * 3 bytes.
constexpr int kSize = ColourSelectorDialog::kImageSize;

// A palette of `count` colours, each telling its index apart (6-bit components).
Palette MakePalette(int count) {
    Palette p;
    p.NumColours = uint16_t(count);
    for (int i = 0; i < count; ++i) {
        // The three components stay in 0..63 for up to 256 colours (i / 4 reaches 63 at i = 255),
        // so each is a valid 6-bit value.
        p.Colours.push_back(uint8_t(i % 64));
        p.Colours.push_back(uint8_t(i / 4));
        p.Colours.push_back(uint8_t((i * 7) % 64));
    }
    return p;
}

std::array<int, 3> PixelAt(const std::vector<uint8_t>& rgb, int x, int y) {
    // Row-major, three bytes per pixel: pixel (2, 1) starts at byte (kSize + 2) * 3.
    size_t at = (size_t(y) * kSize + size_t(x)) * 3;
    return {rgb[at], rgb[at + 1], rgb[at + 2]};
}

std::array<int, 3> Expected(const Palette& p, int n) {
    // Multiplying by 4 turns a 6-bit component into the 8-bit value drawn: colour 9, stored as (9,
    // 2, 63), is drawn as (36, 8, 252).
    return {p.Colours[n * 3] * 4, p.Colours[n * 3 + 1] * 4, p.Colours[n * 3 + 2] * 4};
}

const std::array<int, 3> kWhite = {255, 255, 255};
const std::array<int, 3> kBlack = {0, 0, 0};

// Palette components top out at 63 * 4 = 252, so the only exact white pixels are those of the
// selection border.
int CountWhite(const std::vector<uint8_t>& rgb) {
    int white = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) white += PixelAt(rgb, x, y) == kWhite;
    return white;
}

}  // namespace

TEST(ColourGridTest, FullPaletteFillsSixteenBySixteenCellsWithTheSelectionBordered) {
    Palette palette = MakePalette(256);
    Grid grid;
    std::vector<uint8_t> rgb = ColourSelectorDialog::RenderGrid(palette, 0, grid);
    ASSERT_EQ(rgb.size(), size_t(kSize) * kSize * 3);
    EXPECT_EQ(grid.Columns, 16);

    for (int n = 0; n < 256; ++n) {
        // Cells sit 18 pixels apart (16 of colour, 2 of gap) after a 2-pixel margin: cell 17
        // starts at (20, 20) and covers up to (35, 35).
        const int x0 = 2 + 18 * (n % 16), y0 = 2 + 18 * (n / 16);
        ASSERT_EQ(PixelAt(rgb, x0, y0), Expected(palette, n)) << "cell " << n;
        ASSERT_EQ(PixelAt(rgb, x0 + 15, y0 + 15), Expected(palette, n)) << "cell " << n;
    }
    // The white border of colour 0 runs from (1, 1) to (18, 18), one pixel around its cell.
    for (int i = 1; i <= 18; ++i) {
        EXPECT_EQ(PixelAt(rgb, i, 1), kWhite) << i;
        EXPECT_EQ(PixelAt(rgb, i, 18), kWhite) << i;
        EXPECT_EQ(PixelAt(rgb, 1, i), kWhite) << i;
        EXPECT_EQ(PixelAt(rgb, 18, i), kWhite) << i;
    }
    // 324 - 256 = 68 white pixels, which is exactly one ring, so no other cell is bordered.
    EXPECT_EQ(CountWhite(rgb), 18 * 18 - 16 * 16);
    EXPECT_EQ(PixelAt(rgb, 0, 0), kBlack);
    EXPECT_EQ(PixelAt(rgb, 19, 19), kBlack);   // gap between cells
    EXPECT_EQ(PixelAt(rgb, 288, 288), kBlack);  // right of and below the last cell
    EXPECT_EQ(PixelAt(rgb, 289, 100), kBlack);
}

TEST(ColourGridTest, ClicksMapToCellsWithTheDriftOfTheGaps) {
    Grid grid;
    grid.Columns = 16;
    struct Case {
        int X, Y, Colour;
    };
    // Column boundaries do not fall on the cells' first pixels: x = 126 lies in cell 6's gap yet
    // maps to 7, and cell 15 only answers from x = 274 on.
    const Case cases[] = {
        {20, 2, 1},      {2, 20, 16},     {0, 0, 0},       {17, 17, 0},
        {272, 0, 14},  // the first pixels of cell 15 answer to the cell on their left
        {273, 0, 14},    {274, 0, 15},    {289, 289, 255}, {287, 287, 255},
        {126, 0, 7},     {145, 0, 7},     {146, 0, 8},     {0, 145, 7 * 16},
        {300, 0, -1},  // right of the sixteen columns
        {0, 300, -1},  // below the sixteen rows: past the last colour
        {-1, 5, -1},
    };
    for (const Case& c : cases) {
        // ColourAt returns row * Columns + column, or -1 when the point is outside the grid or
        // that index reaches the colour count given.
        EXPECT_EQ(ColourSelectorDialog::ColourAt(c.X, c.Y, grid, 256), c.Colour) << "(" << c.X << ", " << c.Y << ")";
    }
}

TEST(ColourGridTest, ShortPaletteKeepsItsColumnsAndIgnoresClicksPastItsEnd) {
    Palette palette = MakePalette(10);
    Grid grid;
    std::vector<uint8_t> rgb = ColourSelectorDialog::RenderGrid(palette, 3, grid);
    // With fewer colours than fit in a row, the grid keeps its default column count, so every
    // colour stays in row 0.
    EXPECT_EQ(grid.Columns, 100);  // the first row never filled up
    EXPECT_EQ(PixelAt(rgb, 2 + 18 * 9, 2), Expected(palette, 9));
    EXPECT_EQ(PixelAt(rgb, 2 + 18 * 10, 2), kBlack);
    EXPECT_EQ(PixelAt(rgb, 2, 20), kBlack);  // one row only
    // Cell 3 starts at x = 56, so (55, 1) is the top-left corner of its border.
    EXPECT_EQ(PixelAt(rgb, 2 + 18 * 3 - 1, 1), kWhite);

    // The width of the grid does not limit a click by itself; only an index past the last colour
    // gives -1.
    EXPECT_EQ(ColourSelectorDialog::ColourAt(2 + 18 * 3 + 5, 5, grid, 10), 3);
    EXPECT_EQ(ColourSelectorDialog::ColourAt(250, 5, grid, 10), -1);  // would be colour 13
    EXPECT_EQ(ColourSelectorDialog::ColourAt(2, 20, grid, 10), -1);   // row 1: colour 100
}

TEST(ColourGridTest, SelectionOutsideThePaletteDrawsNoBorderAndEmptyPaletteIsBlack) {
    Palette palette = MakePalette(256);
    // Each selection, whether past the colour count or negative, draws no border at all.
    for (int selected : {300, 256, -1}) {
        Grid grid;
        EXPECT_EQ(CountWhite(ColourSelectorDialog::RenderGrid(palette, selected, grid)), 0) << selected;
    }
    Palette empty;
    Grid grid;
    std::vector<uint8_t> rgb = ColourSelectorDialog::RenderGrid(empty, 0, grid);
    EXPECT_EQ(rgb, std::vector<uint8_t>(size_t(kSize) * kSize * 3, 0));
    EXPECT_EQ(grid.Columns, 100);

    // A count above the colours that are there draws only those.
    Palette forged = MakePalette(3);
    // The count claims more colours than Colours holds; rendering stops at the three present.
    forged.NumColours = 256;
    rgb = ColourSelectorDialog::RenderGrid(forged, 0, grid);
    EXPECT_EQ(PixelAt(rgb, 2 + 18 * 2, 2), Expected(forged, 2));
    EXPECT_EQ(PixelAt(rgb, 2 + 18 * 3, 2), kBlack);
}

using ColourSelectorTest = GuiTest;

namespace {

long Click(ColourSelectorDialog& dialog, int x, int y) {
    FXEvent event;
    event.type = SEL_LEFTBUTTONPRESS;
    event.win_x = x;
    event.win_y = y;
    // A press on the image view, as the toolkit would deliver it, with the window coordinates that
    // the dialog maps to a colour.
    return dialog.handle(dialog.ImageView, FXSEL(SEL_LEFTBUTTONPRESS, ColourSelectorDialog::ID_PALETTE), &event);
}

// The dialog's image against a fresh rendering of the same selection.
void ExpectImageShows(ColourSelectorDialog& dialog, const Palette& palette, int selected) {
    Grid grid;
    std::vector<uint8_t> rgb = ColourSelectorDialog::RenderGrid(palette, selected, grid);
    ASSERT_NE(dialog.Image, nullptr);
    ASSERT_EQ(dialog.Image->getWidth(), kSize);
    ASSERT_EQ(dialog.Image->getHeight(), kSize);
    ASSERT_EQ(dialog.ImageView->getImage(), dialog.Image);
    // Mismatches are counted, not asserted pixel by pixel, so a wrong image gives one failure
    // instead of thousands.
    int differ = 0;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            std::array<int, 3> p = PixelAt(rgb, x, y);
            differ += dialog.Image->getPixel(x, y) != FXRGB(p[0], p[1], p[2]);
        }
    }
    EXPECT_EQ(differ, 0);
}

}  // namespace

TEST_F(ColourSelectorTest, IsBuiltAsTheSelectColourDialog) {
    // The dialog's own message IDs follow straight after the base dialog's.
    EXPECT_EQ(ColourSelectorDialog::ID_PALETTE, FXDialogBox::ID_LAST + 1);
    EXPECT_EQ(ColourSelectorDialog::ID_OK, FXDialogBox::ID_LAST + 2);
    OpenWindow();
    Resources().GamePalette = MakePalette(256);
    ColourSelectorDialog dialog(Window, Resources().GamePalette, 12);
    EXPECT_STREQ(dialog.getTitle().text(), "Select Colour");
    EXPECT_EQ(dialog.Selected, 12);
    EXPECT_EQ(dialog.Layout.Columns, 16);
    EXPECT_EQ(dialog.Layout.Gap, 2);
    EXPECT_EQ(dialog.Layout.CellWidth, 16);
    EXPECT_EQ(dialog.Layout.CellHeight, 16);
    ExpectImageShows(dialog, Resources().GamePalette, 12);

    // The buttons, in order, after the image view's row and the swatch's.
    FXWindow* buttonRow = dialog.ImageView->getNext()->getNext();
    ASSERT_NE(buttonRow, nullptr);
    // The OK button is the first child of the button row and Cancel comes right after it.
    auto* ok = dynamic_cast<FXButton*>(buttonRow->getFirst());
    ASSERT_NE(ok, nullptr);
    auto* cancel = dynamic_cast<FXButton*>(ok->getNext());
    ASSERT_NE(cancel, nullptr);
    EXPECT_STREQ(ok->getText().text(), "OK");
    EXPECT_EQ(ok->getSelector(), FXSelector(ColourSelectorDialog::ID_OK));
    EXPECT_STREQ(cancel->getText().text(), "Cancel");
    EXPECT_EQ(cancel->getSelector(), FXSelector(FXDialogBox::ID_CANCEL));

    // Shown, the view holds every cell (the last ends at pixel 287) without scroll bars, which
    // would hide cells and shift the clicks.
    dialog.create();
    dialog.show(PLACEMENT_OWNER);
    Refresh();
    EXPECT_FALSE(dialog.ImageView->verticalScrollBar()->shown());
    EXPECT_FALSE(dialog.ImageView->horizontalScrollBar()->shown());
    // The last cell ends at pixel 287, so a viewport of 288 shows the whole grid.
    EXPECT_GE(dialog.ImageView->getViewportWidth(), 288);
    EXPECT_GE(dialog.ImageView->getViewportHeight(), 288);
    EXPECT_EQ(dialog.ImageView->getXPosition(), 0);
    EXPECT_EQ(dialog.ImageView->getYPosition(), 0);
    dialog.hide();
}

// Whatever the font, the dialog holds the whole grid (its bottom row too) and, under it, a swatch
// of the chosen colour with its number, which follows the clicks.
TEST_F(ColourSelectorTest, TheWholeGridAndASwatchOfTheChosenColourShowWithAnyFont) {
    OpenWindow();
    Resources().GamePalette = MakePalette(256);
    FXFont* normal = App()->getNormalFont();
    // Size 0 keeps the toolkit's font; 160 gives a 16-point font (size / 10).
    for (int size : {0, 160}) {  // the toolkit's font, and a large one
        SCOPED_TRACE(size);
        FXFont* large = nullptr;
        if (size) {
            large = new FXFont(App(), "helvetica", size / 10);
            large->create();
            App()->setNormalFont(large);
        }
        {
            // The dialog lives in its own block, so it is destroyed before the font is put back
            // and the large font deleted.
            ColourSelectorDialog dialog(Window, Resources().GamePalette, 12);
            dialog.create();
            dialog.show(PLACEMENT_OWNER);
            Refresh();
            EXPECT_GE(dialog.ImageView->getViewportWidth(), kSize);
            EXPECT_GE(dialog.ImageView->getViewportHeight(), kSize) << "the bottom row is cut";
            EXPECT_FALSE(dialog.ImageView->verticalScrollBar()->shown());
            FXFrame* swatch = dialog.ChosenSwatch();
            ASSERT_NE(swatch, nullptr);
            EXPECT_TRUE(swatch->shown());
            EXPECT_GT(swatch->getWidth(), 8);
            EXPECT_GT(swatch->getHeight(), 8);
            // Inside the dialog, below the grid.
            FXint x = 0, y = 0;
            // Translates the swatch's origin into the dialog's coordinates, so y is measured from
            // the dialog's top.
            swatch->translateCoordinatesTo(x, y, &dialog, 0, 0);
            EXPECT_GE(y, dialog.ImageView->getY() + kSize);
            EXPECT_LE(y + swatch->getHeight(), dialog.getHeight());
            const Palette& p = Resources().GamePalette;
            // Colour 12 starts at component 12 * 3 = 36 of the palette.
            EXPECT_EQ(swatch->getBackColor(), FXRGB(p.Colours[36] * 4, p.Colours[37] * 4, p.Colours[38] * 4));
            EXPECT_STREQ(dialog.ChosenLabel()->getText().text(), "Colour 12");
            Click(dialog, 20, 2);
            EXPECT_EQ(swatch->getBackColor(), FXRGB(p.Colours[3] * 4, p.Colours[4] * 4, p.Colours[5] * 4));
            EXPECT_STREQ(dialog.ChosenLabel()->getText().text(), "Colour 1");
            dialog.hide();
        }
        // The previous font is restored before the large one is deleted, so the application never
        // keeps a deleted font as its normal font.
        App()->setNormalFont(normal);
        delete large;
    }
}

TEST_F(ColourSelectorTest, ClicksChangeTheSelectionAndRedrawTheImage) {
    OpenWindow();
    Resources().GamePalette = MakePalette(256);
    ColourSelectorDialog dialog(Window, Resources().GamePalette, 0);
    dialog.create();
    // A nonzero id shows that create() also made the image on the display side.
    EXPECT_EQ(dialog.Image->id() != 0, true);

    Click(dialog, 20, 2);
    EXPECT_EQ(dialog.Selected, 1);
    ExpectImageShows(dialog, Resources().GamePalette, 1);
    // Colour 0 has lost its border: the pixel at (1, 1) is background again.
    EXPECT_EQ(dialog.Image->getPixel(1, 1), FXRGB(0, 0, 0));
    // Cell 1 starts at x = 20, so its border runs from x = 19.
    EXPECT_EQ(dialog.Image->getPixel(19, 1), FXRGB(255, 255, 255));

    // x = 272 is cell 15's first pixel but still answers to 14, as in the grid test.
    Click(dialog, 272, 0);
    EXPECT_EQ(dialog.Selected, 14);
    Click(dialog, 300, 10);  // right of the columns: nothing happens
    EXPECT_EQ(dialog.Selected, 14);
    Click(dialog, 289, 289);
    EXPECT_EQ(dialog.Selected, 255);
    ExpectImageShows(dialog, Resources().GamePalette, 255);
}

TEST_F(ColourSelectorTest, ColourOutsideThePaletteIsKeptAndTenColoursStayInOneRow) {
    OpenWindow();
    Resources().GamePalette = MakePalette(10);
    // Colour 300 lies past the ten colours, yet the dialog keeps it as the selection instead of
    // clamping it.
    ColourSelectorDialog dialog(Window, Resources().GamePalette, 300);
    EXPECT_EQ(dialog.Selected, 300);
    EXPECT_STREQ(dialog.ChosenLabel()->getText().text(), "Colour 300 (not in the palette)");
    // With no palette entry to show, the swatch takes the application's base colour.
    EXPECT_EQ(dialog.ChosenSwatch()->getBackColor(), App()->getBaseColor());
    EXPECT_EQ(dialog.Layout.Columns, 100);
    ExpectImageShows(dialog, Resources().GamePalette, 300);

    Click(dialog, 250, 5);
    EXPECT_EQ(dialog.Selected, 300);
    // Cell 3 starts at x = 2 + 18 * 3 = 56.
    Click(dialog, 2 + 18 * 3, 2);
    EXPECT_EQ(dialog.Selected, 3);
}

// Presses a button of a running dialog from the event loop: sends `id` as SEL_COMMAND.
class ButtonPresser : public FXObject {
    FXDECLARE(ButtonPresser)

public:
    enum { ID_PRESS = 1 };
    ButtonPresser(FXDialogBox* dialog, FXSelector id) : Dialog(dialog), Id(id) {}
    // Sends the dialog the same SEL_COMMAND that pressing a button with that selector sends.
    long onPress(FXObject*, FXSelector, void*) {
        Dialog->handle(this, FXSEL(SEL_COMMAND, Id), nullptr);
        return 1;
    }
    FXDialogBox* Dialog = nullptr;
    FXSelector Id = 0;

protected:
    // FXIMPLEMENT's class record builds objects through this default constructor.
    ButtonPresser() {}
};

// Maps the timer's SEL_TIMEOUT with ID_PRESS to onPress.
FXDEFMAP(ButtonPresser) ButtonPresserMap[] = {
    FXMAPFUNC(SEL_TIMEOUT, ButtonPresser::ID_PRESS, ButtonPresser::onPress),
};
FXIMPLEMENT(ButtonPresser, FXObject, ButtonPresserMap, ARRAYNUMBER(ButtonPresserMap))

TEST_F(ColourSelectorTest, OkAndCancelEndTheToolkitsModalRun) {
    // The real modal loop, ended from the event loop as a person would end it.
    OpenWindow();
    Resources().GamePalette = MakePalette(256);
    // Both IDs are cast because they belong to different enums, and a braced list needs a single
    // element type.
    for (FXSelector button : {FXSelector(ColourSelectorDialog::ID_OK), FXSelector(FXDialogBox::ID_CANCEL)}) {
        ColourSelectorDialog dialog(Window, Resources().GamePalette, 5);
        dialog.create();
        ButtonPresser presser(&dialog, button);
        // The 50 ms timer fires inside execute()'s modal loop, which has to be running for the
        // press to end it.
        App()->addTimeout(&presser, ButtonPresser::ID_PRESS, 50);
        const FXuint result = dialog.execute(PLACEMENT_OWNER);
        // OK ends the run with a nonzero result and Cancel with zero; neither changes the
        // selection, since no cell was clicked.
        EXPECT_EQ(result != 0, button == FXSelector(ColourSelectorDialog::ID_OK)) << button;
        EXPECT_FALSE(dialog.shown());
        EXPECT_EQ(dialog.Selected, 5);
    }
}

}  // namespace moldrake::testing
