// What the "Archives" tab shows of a row of the listing (edit/ArchiveListing.h): a caption, and a
// picture (a model drawn upright and framed, a texture with its palette beside it, a palette's
// colours) or the names of a library's records. No toolkit: the page only shows what it is given.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "common/Diagnostics.h"
#include "edit/ArchiveListing.h"
#include "pictures/PreviewPictures.h"
#include "scene/ViewParams.h"

namespace moldrake {

class Document;
class ShpModel;

enum class ArchivePreviewKind { Nothing, Model, Texture, Library, Palette, Other, Unreadable };

struct ArchivePreview {
    ArchivePreviewKind Kind = ArchivePreviewKind::Nothing;
    std::string Caption;  // " " when nothing is selected, so that the line keeps its height
    RgbPicture Picture;   // models, textures and palettes
    std::vector<std::string> Names;  // a library's records: "NAME  (FILE.SPR)", or "NAME" without a texture
};

// Draws `model` as `view` frames it: RGB pixels of view.Width x view.Height, top row first. False
// with the reason when it cannot be drawn.
using ModelDrawer =
    std::function<bool(const ShpModel& model, const ViewParams& view, std::vector<uint8_t>& rgb, Diagnostics& diag)>;

// The preview of `row` (null: nothing selected) in a room of `roomWidth` x `roomHeight` pixels
// (taken as at least 160 x 160): a model fills the room, drawn by `draw` from a three-quarter view
// above and in front; a texture is scaled by whole steps (at most 4) into what the palette beside
// it leaves, never below its own size; a palette's cells are as large as the room lets them be
// (6 to 24 pixels).
ArchivePreview PreviewListingRow(const Document& doc, const ListingRow* row, int roomWidth, int roomHeight,
                                 const ModelDrawer& draw);

// A size in bytes with its digits in groups of three ("1,234,567").
std::string ByteCountText(uint64_t size);

}  // namespace moldrake
