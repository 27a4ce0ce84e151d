// The wireframe: the edges of the triangle fans the plain list draws, as lines: each surface's
// sides and the diagonals from its first point, which show how the surface is cut into triangles.
// Each edge goes with the triangles of the fan that have it, and shows when the plain list would
// draw one of them: OpenGL culls no lines, so back faces are culled here, per frame, from where the
// eye is. An edge that drawn triangles share is drawn once a frame, by the first triangle that
// draws it (the one the depth test would keep), which halves the lines of a closed model. (The
// plain list drawn in line mode shows the same edges but costs several times a filled frame.)
#pragma once

#include <GL/gl.h>

#include <cstdint>
#include <vector>

#include "render/Scene.h"
#include "scene/ViewParams.h"

namespace moldrake {

class WireFrameLines {
public:
    // Collects the triangles of both passes of the plain list, with the material changes between
    // them. No OpenGL call: the lines are sent at each Draw.
    void Build(const SceneLists& lists, bool showZFighting);
    void Clear();
    bool Built() const { return IsBuilt; }
    // Draws the lines seen from `eye` (model units) into the current context, applying the
    // materials and the translucent pass's state as the plain list does. Back faces are culled in
    // the opaque pass unless `showBackFaces`; the translucent pass culls nothing.
    void Draw(const Point3& eye, bool showBackFaces);
    // The lines the last Draw sent.
    size_t LinesDrawn() const { return Drawn; }

private:
    struct Run {
        const GlMaterial* Material = nullptr;  // applied first; nullptr keeps the current one
        bool Translucent = false;
        uint32_t First = 0, End = 0;  // triangles
    };
    // The corners of every drawn surface, as the plain list has them.
    std::vector<GLshort> Positions;  // 3 per corner
    std::vector<GLshort> Normals;    // 3 per corner
    std::vector<GLuint> Corners;     // 3 per triangle
    std::vector<uint32_t> Edges;     // 3 per triangle: edge k joins its corners k and k + 1
    std::vector<double> Planes;      // 4 per triangle: n and n . p; the front side has n . eye > n . p
    std::vector<Run> Runs;
    std::vector<uint32_t> EdgeStamps;  // the pass that last drew each edge
    uint32_t Stamp = 0;
    std::vector<GLuint> Lines;  // one frame's line corners, reused
    size_t Drawn = 0;
    bool IsBuilt = false;

    uint32_t NextStamp();
};

}  // namespace moldrake
