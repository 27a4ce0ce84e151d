// The wireframe: the sides of the surfaces the plain list draws, as lines. Each side goes with the
// triangle of the surface's fan that has it, and shows when the plain list would draw that
// triangle: OpenGL culls no lines, so back faces are culled here, per frame, from where the eye is.
// A side that drawn surfaces share is drawn once a frame, by the first surface that draws it (the
// one the depth test would keep), which halves the lines of a closed model. The edges inside a
// fan are not drawn: a surface shows as the polygon it is. (The plain list drawn in line mode shows
// the same sides, with those inner edges, but costs several times a filled frame.)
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
    static constexpr uint32_t kNoEdge = 0xFFFFFFFFu;
    std::vector<uint32_t> Edges;     // 3 per triangle: edge k joins its corners k and k + 1 (kNoEdge:
                                     // inside the surface)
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
