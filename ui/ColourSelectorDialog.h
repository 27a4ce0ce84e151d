// "Select Colour": picks a colour index of the game palette by clicking on a grid of cells.
//
// The grid is drawn by the dialog itself into one 290 x 290 RGB image; the selected cell gets a
// white border, and a swatch under the grid shows the chosen colour with its number. The dialog
// takes the size of what it holds, so the whole grid shows whatever the font. The drawing and the mapping of a click back to a palette index are plain static
// functions (no toolkit, no display needed), the dialog only shows their result.
#pragma once

#include <fx.h>

#include <cstdint>
#include <vector>

#include "resources/Palette.h"

namespace moldrake {

// The colour of palette index `index` as the window shows it (components shifted left by 2);
// false (and `colour` unchanged) when the palette has no such colour.
bool PaletteSwatchColour(const Palette& palette, int index, FXColor& colour);

class ColourSelectorDialog : public FXDialogBox {
    FXDECLARE(ColourSelectorDialog)

public:
    static constexpr int kImageSize = 290;  // the grid image is kImageSize x kImageSize pixels

    // Geometry of the grid, in pixels, and the cells per row found by the first drawing.
    struct Grid {
        int Columns = 100;  // until a drawing has filled a whole first row
        int Gap = 2;
        int CellWidth = 16;
        int CellHeight = 16;
    };

    // Draws the palette's cells into a kImageSize x kImageSize x 3 buffer (red, green, blue per
    // pixel, rows top to bottom), the cell of `selected` with a white border. Sets grid.Columns
    // to the number of cells in the first row once that row is full.
    static std::vector<uint8_t> RenderGrid(const Palette& palette, int selected, Grid& grid);

    // The palette index a press at (x, y) of the image answers to, or -1 when it answers to no
    // colour (right of the columns, below the rows, past the last palette entry).
    static int ColourAt(int x, int y, const Grid& grid, int numColours);

    enum {
        ID_PALETTE = FXDialogBox::ID_LAST + 1,  // the place after the base's last stays free
        ID_OK,
        ID_LAST
    };

    // `palette` is the game palette, not owned; `initialColour` is taken as it is (no range check).
    ColourSelectorDialog(FXWindow* owner, const Palette& palette, int initialColour);
    ~ColourSelectorDialog() override;

    long onCmdOk(FXObject*, FXSelector, void*);
    long onPaletteClick(FXObject*, FXSelector, void*);
    // The keyboard: the arrow keys move the choice a cell (Up and Down a row), Home and End to the
    // first and the last colour; Enter chooses as "OK" does (Escape cancels, as in every dialog).
    long onKeyPress(FXObject*, FXSelector, void*);

    // Draws the grid for the current selection and shows it in the image view, and the chosen
    // colour in the swatch.
    void Render();

    // The swatch of the chosen colour (the window's background when the palette has no such
    // colour) and its label, "Colour 12".
    FXFrame* ChosenSwatch() const { return swatch_; }
    FXLabel* ChosenLabel() const { return swatchLabel_; }

    FXImage* Image = nullptr;  // owned
    FXImageView* ImageView = nullptr;
    Grid Layout;
    const Palette* GamePalette = nullptr;  // not owned
    int Selected = 0;                      // read by the caller after "OK"

protected:
    ColourSelectorDialog() {}

private:
    FXFrame* swatch_ = nullptr;
    FXLabel* swatchLabel_ = nullptr;
};

}  // namespace moldrake
