// SHP bytes as "&Load SHP" meets them: the reader, then everything a loaded model goes through
// without the window (writer, bounding box, viewer rules, the model check and its repairs, OBJ
// export).
#include <cstddef>
#include <cstdint>

#include "check/ModelCheck.h"
#include "check/ModelFix.h"
#include "fuzz/FuzzSupport.h"
#include "obj/ObjInterchange.h"
#include "obj/ObjModel.h"
#include "scene/SceneRules.h"
#include "shp/ShpBounds.h"
#include "shp/ShpModel.h"

using namespace moldrake;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Bytes bytes(data, data + size);
    ShpModel model;
    if (!model.LoadFromBytes(bytes)) {
        FUZZ_CHECK(model.NumSurfaces == 0 && model.NumVertices == 0);  // a refusal keeps the old (empty) model
        return 0;
    }
    FUZZ_CHECK(model.Surfaces.size() == model.NumSurfaces);
    FUZZ_CHECK(model.Materials.size() == model.NumMaterials);
    FUZZ_CHECK(model.Vertices.size() >= size_t(model.NumVertices) * model.VertexStride);

    // What the viewer does with every surface of a loaded model.
    for (const ShpSurface& s : model.Surfaces) {
        SurfaceMaterial entry = ResolveSurfaceMaterial(model, s.Material);
        for (bool pass : {false, true}) ChooseSurfaceAction(s, entry, nullptr, pass, false);
        for (int k : DrawablePoints(model, s)) {
            int16_t normal[3];
            float uv[2];
            PointNormal(s, k, normal);
            PointTexCoord(s, k, uv);
            FUZZ_CHECK(k >= 0 && size_t(s.Indices[size_t(k)]) < model.NumVertices);
        }
    }

    // The model check, and its repairs on a copy (on models of a few thousand points: a split
    // costs the cube of a surface's points), which leave a model the writer writes and the
    // reader reads back.
    const std::vector<Problem> problems = CheckModel(model, CheckContext{});
    for (const Problem& p : problems) FUZZ_CHECK(FindProblemKind(p.Code) && !p.Text.empty());
    size_t points = 0;
    for (const ShpSurface& s : model.Surfaces) points += s.Indices.size();
    if (points <= 4096) {
        ShpModel fixed = model;
        FixOptions all;
        for (const ProblemKind& kind : ProblemKinds())
            if (kind.Fixable) all.Only.push_back(kind.Code);
        FixModel(fixed, CheckContext{}, all);
        FUZZ_CHECK(fixed.Surfaces.size() == fixed.NumSurfaces);
        ShpModel back;
        FUZZ_CHECK(back.LoadFromBytes(fixed.SaveToBytes()));
    }

    // "Save Obj" of the model as loaded.
    ObjModel obj;
    ExportObj(model, obj, 100.0f);
    ObjFile().WriteText(obj);

    // "&Calculate", then "&Save SHP As...": what the writer lays out must load back.
    ShpModel copy = model;
    CalculateBoundingBox(copy);
    Bytes saved = copy.SaveToBytes();
    ShpModel reloaded;
    FUZZ_CHECK(reloaded.LoadFromBytes(saved));
    FUZZ_CHECK(reloaded.NumSurfaces == copy.NumSurfaces);
    FUZZ_CHECK(reloaded.NumVertices == copy.NumVertices);
    FUZZ_CHECK(reloaded.NumMaterials == copy.NumMaterials);
    // A second save of what was saved is the same file.
    FUZZ_CHECK(reloaded.SaveToBytes() == saved);
    return 0;
}
