// What the viewer draws, decided without OpenGL: material colours, passes, hidden surfaces.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "resources/MatLibrary.h"
#include "resources/Palette.h"
#include "shp/ShpModel.h"

namespace moldrake {

struct GlColours {
    float diffuse[4] = {0, 0, 0, 1};
    float ambient[4] = {0, 0, 0, 0};
    float specularLevel = 0;
};

// Colours of a library record with the game palette (indices beyond the palette are black).
GlColours ComputeGlColours(const MatMaterial& record, const Palette& palette);

// "DUMMY" and "AIRLOCKDOOR" surfaces are never drawn.
bool IsHiddenMaterialName(const std::string& name);
// Surfaces whose kind word has bit 2 set are drawn only while overlapping polygons are shown.
inline bool HiddenAsZFighting(uint16_t kindWord, bool showZFighting) {
    return !showZFighting && (kindWord & 4) != 0;
}
// A diffuse alpha strictly between 0 and 1 belongs to the translucent pass.
inline bool IsTranslucentAlpha(float alpha) { return alpha > 0.0f && alpha < 1.0f; }

// The points of surface s that can be drawn: positions k whose index names a vertex.
// A surface with fewer than three such points is not drawn (empty result).
std::vector<int> DrawablePoints(const ShpModel& model, const ShpSurface& s);

}  // namespace moldrake
