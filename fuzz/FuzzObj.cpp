// OBJ text as "Load Obj" meets it: the reader, the copy written as "temp.obj", the conversion to
// a model, then "Save Obj" and "&Save SHP As..." of what was converted.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "obj/ObjInterchange.h"
#include "obj/ObjModel.h"
#include "shp/ShpModel.h"

using namespace moldrake;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The first byte picks the "Scale: " text; the rest is the file.
    static const char* const kScales[] = {"100", "1", "0.001", "65536", "-3", "1e30", "abc", "0"};
    std::string scaleText = size > 0 ? kScales[data[0] % 8] : "100";
    std::string text(reinterpret_cast<const char*>(data) + (size > 0 ? 1 : 0), size > 0 ? size - 1 : 0);

    ObjModel obj;
    ObjFile file;
    file.ReadText(obj, text);
    file.WriteText(obj);  // temp.obj

    float scale = 0;
    std::string error;
    if (!ReadObjScale(scaleText, scale, &error)) return 0;
    ShpModel model;
    if (!ImportObj(model, obj, scale, &error)) {
        FUZZ_CHECK(!error.empty());
        FUZZ_CHECK(model.NumSurfaces == 0 && model.NumVertices == 0);  // untouched
        return 0;
    }
    FUZZ_CHECK(model.Surfaces.size() == model.NumSurfaces);
    FUZZ_CHECK(model.Vertices.size() == size_t(model.NumVertices) * model.VertexStride);
    for (const ShpSurface& s : model.Surfaces)
        for (uint16_t index : s.Indices) FUZZ_CHECK(index < model.NumVertices);

    ObjModel exported;
    ExportObj(model, exported, scale);
    file.WriteText(exported);

    Bytes saved = model.SaveToBytes();
    ShpModel reloaded;
    FUZZ_CHECK(reloaded.LoadFromBytes(saved));
    FUZZ_CHECK(reloaded.NumSurfaces == model.NumSurfaces && reloaded.NumVertices == model.NumVertices);
    return 0;
}
