#include "ui/ColourSelectorDialog.h"

#include <fxkeys.h>

#include <algorithm>

#include "ui/PanelHost.h"

namespace moldrake {

// clang-format off
FXDEFMAP(ColourSelectorDialog) ColourSelectorDialogMap[] = {
    FXMAPFUNC(SEL_COMMAND, ColourSelectorDialog::ID_OK, ColourSelectorDialog::onCmdOk),
    FXMAPFUNC(SEL_LEFTBUTTONPRESS, ColourSelectorDialog::ID_PALETTE, ColourSelectorDialog::onPaletteClick),
    FXMAPFUNC(SEL_KEYPRESS, 0, ColourSelectorDialog::onKeyPress),
};
// clang-format on

FXIMPLEMENT(ColourSelectorDialog, FXDialogBox, ColourSelectorDialogMap, ARRAYNUMBER(ColourSelectorDialogMap))

namespace {

// Fills the rectangle from (x0, y0) to (x1, y1), both corners included, clipped to the image.
void FillRect(std::vector<uint8_t>& rgb, int x0, int y0, int x1, int y1, uint8_t r, uint8_t g, uint8_t b) {
    const int size = ColourSelectorDialog::kImageSize;
    if (x0 < 0) x0 = 0;
    if (y0 < 0) y0 = 0;
    if (x1 >= size) x1 = size - 1;
    if (y1 >= size) y1 = size - 1;
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            size_t at = (size_t(y) * size + size_t(x)) * 3;
            rgb[at] = r;
            rgb[at + 1] = g;
            rgb[at + 2] = b;
        }
    }
}

}  // namespace

bool PaletteSwatchColour(const Palette& palette, int index, FXColor& colour) {
    uint8_t rgb[3];
    if (index < 0 || index > 0xFFFF || !palette.Colour(index, rgb)) return false;
    colour = FXRGB(rgb[0] << 2, rgb[1] << 2, rgb[2] << 2);
    return true;
}

std::vector<uint8_t> ColourSelectorDialog::RenderGrid(const Palette& palette, int selected, Grid& grid) {
    const int size = kImageSize;
    std::vector<uint8_t> rgb(size_t(size) * size * 3, 0);
    // Only the colours that are really there: a palette whose colour array is shorter than its
    // count draws the ones it has.
    const int count = std::min<int>(palette.NumColours, int(palette.Colours.size() / 3));
    int column = 0;
    int row = 0;
    for (int n = 0; n < count; ++n) {
        const int x0 = grid.Gap * (column + 1) + grid.CellWidth * column;
        const int y0 = grid.Gap * (row + 1) + grid.CellHeight * row;
        if (n == selected) {
            FillRect(rgb, x0 - 1, y0 - 1, x0 + grid.CellWidth, y0 + grid.CellHeight, 255, 255, 255);
        }
        const uint8_t* c = &palette.Colours[size_t(n) * 3];
        FillRect(rgb, x0, y0, x0 + grid.CellWidth - 1, y0 + grid.CellHeight - 1, uint8_t(c[0] << 2),
                 uint8_t(c[1] << 2), uint8_t(c[2] << 2));

        ++column;
        if (grid.Gap * (column + 1) + grid.CellWidth * column + grid.CellWidth > size) {
            if (row == 0) grid.Columns = n + 1;
            column = 0;
            ++row;
        }
        if (grid.Gap * (row + 1) + grid.CellHeight * row + grid.CellHeight > size) break;
    }
    return rgb;
}

int ColourSelectorDialog::ColourAt(int x, int y, const Grid& grid, int numColours) {
    if (x < 0 || y < 0 || grid.CellWidth <= 0 || grid.CellHeight <= 0) return -1;
    // Not the exact inverse of the layout: each cell answers for its own width plus the gaps
    // counted before it, so the column boundaries drift right by up to a gap.
    const int column = (x - grid.Gap * (x / grid.CellWidth)) / grid.CellWidth;
    if (column >= grid.Columns) return -1;
    const int row = (y - grid.Gap * (y / grid.CellHeight)) / grid.CellHeight;
    const long long n = (long long)row * grid.Columns + column;
    if (n < 0 || n >= numColours) return -1;
    return int(n);
}

ColourSelectorDialog::ColourSelectorDialog(FXWindow* owner, const Palette& palette, int initialColour)
    : FXDialogBox(owner, "Select Colour", DECOR_TITLE | DECOR_BORDER, 0, 0, 0, 0, 10, 10, 10, 10, 4, 4) {
    Selected = initialColour;
    Layout = Grid();
    GamePalette = &palette;

    auto* frame = new FXVerticalFrame(this, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4);
    // The image sits at the view's top-left corner, so the view's coordinates are the image's.
    // The view is as big as the image, and the dialog as big as its content: no scroll bars, which
    // would hide whole cells, and no row cut off below.
    ImageView = new FXImageView(frame, nullptr, this, ID_PALETTE,
                                LAYOUT_FIX_WIDTH | LAYOUT_FIX_HEIGHT | IMAGEVIEW_LEFT | IMAGEVIEW_TOP |
                                    HSCROLLER_NEVER | VSCROLLER_NEVER,
                                0, 0, kImageSize, kImageSize);

    auto* chosen = new FXHorizontalFrame(frame, LAYOUT_FILL_X, 0, 0, 0, 0, 4, 4, 0, 0, 8, 0);
    swatch_ = new FXFrame(chosen, FRAME_LINE | LAYOUT_FIX_WIDTH | LAYOUT_FIX_HEIGHT | LAYOUT_CENTER_Y, 0, 0, 48, 20);
    swatchLabel_ = new FXLabel(chosen, "", nullptr, JUSTIFY_LEFT | LAYOUT_CENTER_Y);
    Render();

    auto* buttons = new FXHorizontalFrame(frame, LAYOUT_FILL_X, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4);
    auto* ok = new FXButton(buttons, "OK", nullptr, this, ID_OK,
                            FRAME_RAISED | FRAME_THICK | BUTTON_INITIAL | BUTTON_DEFAULT | LAYOUT_CENTER_X |
                                LAYOUT_CENTER_Y,
                            0, 0, 0, 0, 20, 20, 3, 3);
    ok->setFocus();
    new FXButton(buttons, "Cancel", nullptr, this, FXDialogBox::ID_CANCEL,
                 FRAME_RAISED | FRAME_THICK | LAYOUT_CENTER_X | LAYOUT_CENTER_Y, 0, 0, 0, 0, 20, 20, 3, 3);
}

ColourSelectorDialog::~ColourSelectorDialog() {
    // The view forgets the image before it goes; the view itself goes with the widget tree.
    if (ImageView) ImageView->setImage(nullptr);
    delete Image;
    Image = nullptr;
}

void ColourSelectorDialog::Render() {
    std::vector<uint8_t> rgb = RenderGrid(*GamePalette, Selected, Layout);
    // IMAGE_KEEP keeps the pixels on the client side, where they can be read back.
    auto* image = new FXImage(getApp(), nullptr, IMAGE_KEEP | IMAGE_OWNED, kImageSize, kImageSize);
    FXColor* pixels = image->getData();
    for (size_t i = 0, n = size_t(kImageSize) * kImageSize; i < n; ++i) {
        pixels[i] = FXRGB(rgb[i * 3], rgb[i * 3 + 1], rgb[i * 3 + 2]);
    }
    ImageView->setImage(image);
    delete Image;
    Image = image;
    if (getApp()->getDisplay()) Image->create();  // else the view creates it with itself

    FXColor colour = getApp()->getBaseColor();
    const bool inPalette = PaletteSwatchColour(*GamePalette, Selected, colour);
    swatch_->setBackColor(colour);
    swatchLabel_->setText(FormatText(inPalette ? "Colour %d" : "Colour %d (not in the palette)", Selected));
}

long ColourSelectorDialog::onCmdOk(FXObject* sender, FXSelector, void* ptr) {
    return FXDialogBox::onCmdAccept(sender, FXSEL(SEL_COMMAND, FXDialogBox::ID_ACCEPT), ptr);
}

long ColourSelectorDialog::onKeyPress(FXObject* sender, FXSelector sel, void* ptr) {
    const auto* event = static_cast<const FXEvent*>(ptr);
    const int count = GamePalette ? GamePalette->NumColours : 0;
    const int columns = std::max(1, Layout.Columns);
    int step = 0;
    switch (event ? event->code : 0) {
        case KEY_Left: case KEY_KP_Left: step = -1; break;
        case KEY_Right: case KEY_KP_Right: step = 1; break;
        case KEY_Up: case KEY_KP_Up: step = -columns; break;
        case KEY_Down: case KEY_KP_Down: step = columns; break;
        case KEY_Home: case KEY_KP_Home: step = -count; break;
        case KEY_End: case KEY_KP_End: step = count; break;
        case KEY_Return: case KEY_KP_Enter: {
            // Enter on "Cancel" cancels; anywhere else it chooses.
            FXWindow* focus = getFocus();
            while (focus && focus->getFocus()) focus = focus->getFocus();
            auto* button = dynamic_cast<FXButton*>(focus);
            if (button && button->getSelector() == FXDialogBox::ID_CANCEL) break;
            return handle(this, FXSEL(SEL_COMMAND, ID_OK), nullptr);
        }
        default: break;
    }
    if (step == 0 || count == 0) return FXDialogBox::onKeyPress(sender, sel, ptr);
    // A colour outside the palette (typed in the field) starts from the nearest end.
    const int from = std::clamp(Selected, 0, count - 1);
    const int to = step == -count ? 0 : step == count ? count - 1 : from + step;
    if (to >= 0 && to < count) {
        Selected = to;
        Render();
        ImageView->update();
    }
    return 1;
}

long ColourSelectorDialog::onPaletteClick(FXObject*, FXSelector, void* ptr) {
    const auto* event = static_cast<const FXEvent*>(ptr);
    if (!event || !GamePalette) return 1;
    // Position in the image: the view's scroll position is 0 unless something scrolled it.
    const int x = event->win_x - ImageView->getXPosition();
    const int y = event->win_y - ImageView->getYPosition();
    const int n = ColourAt(x, y, Layout, GamePalette->NumColours);
    if (n < 0) return 1;
    Selected = n;
    Render();
    ImageView->update();
    return 1;
}

}  // namespace moldrake
