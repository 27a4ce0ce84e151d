/*
 * Turns one listing row into what the Archives tab shows. PreviewListingRow reads the row's bytes
 * through ReadListingRow, raises the room to at least kLeastRoom, and then picks a helper by the
 * row's Kind. Each helper parses the bytes with its resource's own reader and fills the same
 * ArchivePreview. A parse failure goes through Unreadable, which sets the kind and a caption built
 * from the parser's reason. Rows of any other kind get only their size, written by ByteCountText.
 */
#include "edit/ArchivePreview.h"

#include <algorithm>
#include <cstdio>

#include "common/Diagnostics.h"
#include "common/Names.h"
#include "edit/Document.h"
#include "resources/MatLibrary.h"
#include "scene/Framing.h"
#include "shp/ShpModel.h"

namespace moldrake {

namespace {

// The fill between the texture and its palette in SideBySide.
const uint8_t kBackground[3] = {255, 255, 255};
constexpr int kPaletteCell = 6;    // beside a texture
// PreviewPalette clamps its cell size to this and kPaletteCell.
constexpr int kPaletteLarge = 24;  // the largest cell of a palette on its own
// PreviewListingRow raises each side of the room to this, so the sums below never work on a tiny
// or negative room.
constexpr int kLeastRoom = 160;

// Fits the captions' one pattern: a name and three numbers. Text past 511 characters is cut off by
// snprintf.
std::string Printed(const char* format, const std::string& name, int a, int b, int c) {
    char text[512];
    std::snprintf(text, sizeof text, format, name.c_str(), a, b, c);
    return text;
}

// `why`: a sentence about the resource ("It is too short ...").
void Unreadable(ArchivePreview& preview, const ListingRow& row, const std::string& why) {
    preview.Kind = ArchivePreviewKind::Unreadable;
    preview.Caption = row.Name + " is not a readable " + row.Type + ": " + Clause(why) + ".";
}

void PreviewModel(ArchivePreview& preview, const ListingRow& row, const Bytes& bytes, int roomWidth, int roomHeight,
                  const ModelDrawer& draw) {
    ShpModel model;
    Diagnostics read;
    if (!model.LoadFromBytes(bytes, read)) return Unreadable(preview, row, read.Error);
    // Upright, from a three-quarter view above and in front, framed: as thumbnails show it.
    ViewParams view;
    view.Width = roomWidth;
    view.Height = roomHeight;
    view = UprightView(model, view);
    RgbPicture picture;
    picture.Width = view.Width;
    picture.Height = view.Height;
    Diagnostics drawn;
    // An empty drawer is handled like a failed draw, so the preview is still produced without a
    // renderer.
    if (!draw || !draw(model, view, picture.Rgb, drawn)) {
        preview.Kind = ArchivePreviewKind::Unreadable;
        preview.Caption = row.Name + ": the model could not be drawn (" + Clause(drawn.Error) + ")";
        return;
    }
    preview.Kind = ArchivePreviewKind::Model;
    preview.Picture = std::move(picture);
    preview.Caption = Printed("%s: %d vertices, %d surfaces, %d materials", row.Name, int(model.NumVertices),
                              int(model.NumSurfaces), int(model.NumMaterials));
}

void PreviewTexture(ArchivePreview& preview, const ListingRow& row, const Bytes& bytes, const Palette& game,
                    int roomWidth, int roomHeight) {
    SprImage image;
    Diagnostics read;
    if (!image.Load(bytes, read)) return Unreadable(preview, row, read.Error);
    const Palette& palette = TexturePalette(image, game);
    const RgbPicture colours = PalettePicture(palette, kPaletteCell);
    // Whole steps up to four, into the room the palette leaves; never smaller than the image.
    const int width = std::max(roomWidth - colours.Width - 8, image.Width);
    const int height = std::max(roomHeight, image.Height);
    preview.Picture = SideBySide(SprPicture(image, palette, width, height, 4), colours, 8, kBackground);
    preview.Kind = ArchivePreviewKind::Texture;
    preview.Caption = row.Name + ": " + std::to_string(image.Width) + " x " + std::to_string(image.Height) + ", " +
                      (image.OwnPalette.NumColours > 0 ? "its own palette" : "the game palette") + ", " +
                      (image.HasAlpha() ? "with an alpha plane (over the checkerboard)" : "no alpha plane");
}

void PreviewLibrary(ArchivePreview& preview, const ListingRow& row, const Bytes& bytes) {
    MatLibrary library;
    Diagnostics read;
    if (!library.Parse(bytes, read)) return Unreadable(preview, row, read.Error);
    // Counts only the records that were both declared and read, so the loop never indexes past
    // Records.
    const size_t count = std::min<size_t>(library.NumRecords, library.Records.size());
    for (size_t i = 0; i < count; ++i) {
        const MatMaterial& record = library.Records[i];
        const std::string spr = record.SprText();
        preview.Names.push_back(TrimName(record.NameText()) + (spr.empty() ? "" : "  (" + spr + ")"));
    }
    preview.Kind = ArchivePreviewKind::Library;
    preview.Caption = row.Name + ": " + std::to_string(count) + (count == 1 ? " record" : " records");
}

void PreviewPalette(ArchivePreview& preview, const ListingRow& row, const Bytes& bytes, int roomWidth,
                    int roomHeight) {
    Palette palette;
    Diagnostics read;
    if (!palette.Parse(bytes, read)) return Unreadable(preview, row, read.Error);
    // Cells as large as the room lets them be, within reason.
    const int rows = (int(palette.NumColours) + 15) / 16;
    const int cell = std::clamp(std::min((roomWidth - 1) / 16, (roomHeight - 1) / std::max(rows, 1)) - 1,
                                kPaletteCell, kPaletteLarge);
    preview.Picture = PalettePicture(palette, cell);
    preview.Kind = ArchivePreviewKind::Palette;
    preview.Caption = row.Name + ": " + std::to_string(palette.NumColours) + " colours";
}

}  // namespace

std::string ByteCountText(uint64_t size) {
    // Digits in groups of three: sizes are compared at a glance.
    std::string digits = std::to_string(size), text;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes before each digit whose count of digits to its right is a multiple of
        // three. For 1234567 (7 digits) that is before index 1 and index 4, giving "1,234,567".
        if (i > 0 && (digits.size() - i) % 3 == 0) text += ',';
        text += digits[i];
    }
    return text;
}

ArchivePreview PreviewListingRow(const Document& doc, const ListingRow* row, int roomWidth, int roomHeight,
                                 const ModelDrawer& draw) {
    ArchivePreview preview;
    // With no row there is nothing to read, and the caption is one space so its line keeps its
    // height.
    if (!row) {
        preview.Caption = " ";
        return preview;
    }
    Bytes bytes;
    Diagnostics read;
    // The bytes are read before the room is touched: a row that cannot be read shows only the
    // reader's reason, whatever its kind.
    if (!ReadListingRow(doc, *row, bytes, read)) {
        preview.Kind = ArchivePreviewKind::Unreadable;
        preview.Caption = Sentence(read.Error);
        return preview;
    }
    roomWidth = std::max(roomWidth, kLeastRoom);
    roomHeight = std::max(roomHeight, kLeastRoom);
    switch (row->Kind) {
        case ResourceKind::Model:
            PreviewModel(preview, *row, bytes, roomWidth, roomHeight, draw);
            break;
        case ResourceKind::Texture:
            PreviewTexture(preview, *row, bytes, doc.Resources().GamePalette, roomWidth, roomHeight);
            break;
        case ResourceKind::Library:
            PreviewLibrary(preview, *row, bytes);
            break;
        case ResourceKind::Palette:
            PreviewPalette(preview, *row, bytes, roomWidth, roomHeight);
            break;
        case ResourceKind::Other:
            preview.Kind = ArchivePreviewKind::Other;
            preview.Caption = row->Name + ": " + ByteCountText(bytes.size()) + " bytes (no preview for this type)";
            break;
    }
    return preview;
}

}  // namespace moldrake
