#include "render/WireFrame.h"

#include <algorithm>

namespace moldrake {

void WireFrameLines::Clear() {
    Positions.clear();
    Normals.clear();
    Corners.clear();
    Edges.clear();
    Planes.clear();
    Runs.clear();
    EdgeStamps.clear();
    Stamp = 0;
    Drawn = 0;
    IsBuilt = false;
}

namespace {

// Numbers for keys in the high bits and places in the low 32 bits, sorted: the place of each
// gets the number of its key among the distinct keys, and the count of distinct keys is returned.
uint32_t NumberByKey(std::vector<uint64_t>& keyed, std::vector<uint32_t>& numbers) {
    std::sort(keyed.begin(), keyed.end());
    uint32_t count = 0;
    for (size_t i = 0; i < keyed.size(); ++i) {
        if (i == 0 || (keyed[i] >> 32) != (keyed[i - 1] >> 32)) ++count;
        numbers[keyed[i] & 0xFFFFFFFFu] = count - 1;
    }
    return count;
}

}  // namespace

void WireFrameLines::Build(const SceneLists& lists, bool showZFighting) {
    Clear();
    IsBuilt = true;
    if (!lists.Model) return;
    const ShpModel& model = *lists.Model;
    // A corner is its vertex with its normal: alike corners become one line end, which the lines
    // meeting there share (and OpenGL shades once).
    std::vector<int16_t> cornerData;  // vertex number and normal, 4 per corner
    std::vector<GLuint> corners;      // 3 per triangle, numbered as met
    std::vector<uint64_t> edgeKeys;   // the vertex numbers of the ends, smaller first

    for (bool translucent : {false, true}) {
        lists.VisitPass(translucent, showZFighting, [&](const ShpSurface& s, const std::vector<int>& points,
                                                        const GlMaterial* apply) {
            const uint32_t triangles = uint32_t(corners.size() / 3);
            if (apply || Runs.empty() || Runs.back().Translucent != translucent)
                Runs.push_back({apply, translucent, triangles, triangles});
            const GLuint first = GLuint(cornerData.size() / 4);
            for (int k : points) {
                int16_t normal[3];
                PointNormal(s, k, normal);
                const uint16_t vertex = s.Indices[size_t(k)];
                cornerData.insert(cornerData.end(), {int16_t(vertex), normal[0], normal[1], normal[2]});
            }
            for (GLuint k = 1; k + 1 < GLuint(points.size()); ++k) {
                const GLuint c[3] = {first, first + k, first + k + 1};
                int64_t p[3][3];
                for (int i = 0; i < 3; ++i) {
                    const int16_t* v = model.Vertex(uint16_t(cornerData[4 * size_t(c[i])]));
                    for (int a = 0; a < 3; ++a) p[i][a] = v[a];
                }
                const int64_t e1[3] = {p[1][0] - p[0][0], p[1][1] - p[0][1], p[1][2] - p[0][2]};
                const int64_t e2[3] = {p[2][0] - p[0][0], p[2][1] - p[0][1], p[2][2] - p[0][2]};
                const int64_t n[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2],
                                      e1[0] * e2[1] - e1[1] * e2[0]};
                // Exact: every term is well within a double's integers.
                Planes.insert(Planes.end(), {double(n[0]), double(n[1]), double(n[2]),
                                             double(n[0] * p[0][0] + n[1] * p[0][1] + n[2] * p[0][2])});
                // Every edge of the fan: the surface's sides and the diagonals from its first
                // point (a diagonal, shared by two triangles of the fan, is one edge).
                for (int e = 0; e < 3; ++e) {
                    uint64_t a = uint16_t(cornerData[4 * size_t(c[e])]);
                    uint64_t b = uint16_t(cornerData[4 * size_t(c[(e + 1) % 3])]);
                    if (b < a) std::swap(a, b);
                    edgeKeys.push_back((a << 48) | (b << 32) | uint64_t(corners.size()));
                    corners.push_back(c[e]);
                }
            }
            Runs.back().End = uint32_t(corners.size() / 3);
        });
    }

    // Alike corners: sorted by vertex number and normal, 16 bits each.
    const size_t cornerCount = cornerData.size() / 4;
    std::vector<std::pair<uint64_t, uint32_t>> order(cornerCount);
    for (size_t c = 0; c < cornerCount; ++c) {
        uint64_t key = 0;
        for (int i = 0; i < 4; ++i) key = key << 16 | uint16_t(cornerData[4 * c + size_t(i)]);
        order[c] = {key, uint32_t(c)};
    }
    std::sort(order.begin(), order.end());
    std::vector<GLuint> vertexOfCorner(cornerCount);
    for (size_t i = 0; i < cornerCount; ++i) {
        if (i == 0 || order[i].first != order[i - 1].first) {
            const int16_t* d = &cornerData[4 * size_t(order[i].second)];
            const int16_t* v = model.Vertex(uint16_t(d[0]));
            Positions.insert(Positions.end(), v, v + 3);
            Normals.insert(Normals.end(), d + 1, d + 4);
        }
        vertexOfCorner[order[i].second] = GLuint(Positions.size() / 3 - 1);
    }
    Corners.resize(corners.size());
    for (size_t i = 0; i < corners.size(); ++i) Corners[i] = vertexOfCorner[corners[i]];

    Edges.resize(corners.size());
    EdgeStamps.assign(NumberByKey(edgeKeys, Edges), 0);
}

uint32_t WireFrameLines::NextStamp() {
    if (++Stamp == 0) {  // wrapped: forget every old stamp
        std::fill(EdgeStamps.begin(), EdgeStamps.end(), 0);
        Stamp = 1;
    }
    return Stamp;
}

void WireFrameLines::Draw(const Point3& eye, bool showBackFaces) {
    Drawn = 0;
    if (Runs.empty()) return;
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glVertexPointer(3, GL_SHORT, 0, Positions.data());
    glNormalPointer(GL_SHORT, 0, Normals.data());

    bool translucent = false;
    uint32_t stamp = NextStamp();
    for (const Run& run : Runs) {
        if (run.Translucent && !translucent) {
            BeginTranslucentPass();
            translucent = true;
        }
        if (run.Material) run.Material->ApplyGlMaterial(false);
        const bool cull = !translucent && !showBackFaces;
        Lines.clear();
        for (uint32_t t = run.First; t < run.End; ++t) {
            const double* plane = &Planes[4 * size_t(t)];
            // A triangle seen edge-on has no area on the screen: OpenGL culls it too.
            if (cull && plane[0] * eye.X + plane[1] * eye.Y + plane[2] * eye.Z <= plane[3]) continue;
            for (size_t e = 3 * size_t(t); e < 3 * size_t(t) + 3; ++e) {
                uint32_t& last = EdgeStamps[Edges[e]];
                if (last == stamp) continue;
                last = stamp;
                Lines.push_back(Corners[e]);
                Lines.push_back(Corners[e % 3 == 2 ? e - 2 : e + 1]);
            }
        }
        if (!Lines.empty()) glDrawElements(GL_LINES, GLsizei(Lines.size()), GL_UNSIGNED_INT, Lines.data());
        Drawn += Lines.size() / 2;
    }
    if (translucent) EndTranslucentPass();
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
}

}  // namespace moldrake
