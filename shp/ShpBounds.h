// The bounding box of a model, computed from its vertices (the rule of "&Calculate").
#pragma once

#include "shp/ShpModel.h"

namespace moldrake {

// Recomputes Header.BoundingBoxMin/Max from the first three words (x, y, z) of every vertex.
// The box starts at min 32767 and max -32767 on each axis (so a coordinate of -32768 never
// becomes a maximum); extra vertex words are ignored. A model without vertices is left as it
// is and false is returned. Only whole vertices present in Vertices are read.
bool CalculateBoundingBox(ShpModel& model);

}  // namespace moldrake
