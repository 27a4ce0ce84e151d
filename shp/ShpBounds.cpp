/*
 * Rewrites the header's bounding box from the vertex coordinates, scanning only as many vertices
 * as both NumVertices and the words actually held in Vertices allow.
 */
#include "shp/ShpBounds.h"

#include <algorithm>

namespace moldrake {

bool CalculateBoundingBox(ShpModel& model) {
    if (model.NumVertices == 0) return false;

    int32_t minimum[3] = {32767, 32767, 32767};
    int32_t maximum[3] = {-32767, -32767, -32767};

    const size_t stride = model.VertexStride;
    // A vertex counts only when its three coordinates are really there.
    size_t present = 0;
    if (stride >= 3) present = model.Vertices.size() / stride;
    else if (model.Vertices.size() >= 3) present = (model.Vertices.size() - 3) / std::max<size_t>(stride, 1) + 1;
    const size_t count = std::min<size_t>(model.NumVertices, present);

    for (size_t i = 0; i < count; ++i) {
        const int16_t* w = &model.Vertices[i * stride];
        for (int axis = 0; axis < 3; ++axis) {
            if (w[axis] > maximum[axis]) maximum[axis] = w[axis];
            if (w[axis] < minimum[axis]) minimum[axis] = w[axis];
        }
    }

    for (int axis = 0; axis < 3; ++axis) {
        model.Header.BoundingBoxMin[axis] = minimum[axis];
        model.Header.BoundingBoxMax[axis] = maximum[axis];
    }
    return true;
}

}  // namespace moldrake
