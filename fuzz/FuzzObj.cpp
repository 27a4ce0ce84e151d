// OBJ text as "Load Obj" meets it: the reader, the copy written as "temp.obj", the conversion to
// a model, then "Save Obj" and "&Save SHP As..." of what was converted.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "obj/ObjInterchange.h"
#include "obj/ObjModel.h"
#include "obj/ObjStandardReader.h"
#include "shp/ShpModel.h"

using namespace moldrake;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The first byte picks the "Scale: " text (bits 0-2) and the reader (bit 3: the narrow one);
    // the rest is the file.
    static const char* const kScales[] = {"100", "1", "0.001", "65536", "-3", "1e30", "abc", "0"};
    std::string scaleText = size > 0 ? kScales[data[0] % 8] : "100";
    const bool narrow = size > 0 && (data[0] & 8) != 0;
    std::string text(reinterpret_cast<const char*>(data) + (size > 0 ? 1 : 0), size > 0 ? size - 1 : 0);

    ObjModel obj;
    ObjFile file;
    Diagnostics reading;
    if (narrow) {
        file.ReadText(obj, text);
    } else if (!ReadStandardObj(obj, text.data(), text.size(), reading)) {
        FUZZ_CHECK(!reading.Error.empty());
        return 0;
    }
    file.WriteText(obj);  // temp.obj

    float scale = 0;
    Diagnostics diag;
    if (!ReadObjScale(scaleText, scale, diag)) return 0;
    ShpModel model;
    if (!ImportObj(model, obj, scale, diag)) {
        FUZZ_CHECK(!diag.Error.empty() && !diag.HasWarnings());
        FUZZ_CHECK(model.NumSurfaces == 0 && model.NumVertices == 0);  // untouched
        return 0;
    }
    FUZZ_CHECK(model.Surfaces.size() == model.NumSurfaces);
    FUZZ_CHECK(model.Vertices.size() == size_t(model.NumVertices) * model.VertexStride);
    for (const ShpSurface& s : model.Surfaces) {
        FUZZ_CHECK(s.NumPoints >= 3 && s.NumPoints <= kMaxSurfaceCorners && s.Indices.size() == s.NumPoints);
        for (uint16_t index : s.Indices) FUZZ_CHECK(index < model.NumVertices);
    }
    for (const Warning& w : diag.List) FUZZ_CHECK(w.Count > 0 && !FormatWarning(w).empty());

    ObjModel exported;
    ExportObj(model, exported, scale);
    file.WriteText(exported);

    Bytes saved = model.SaveToBytes();
    ShpModel reloaded;
    FUZZ_CHECK(reloaded.LoadFromBytes(saved));
    FUZZ_CHECK(reloaded.NumSurfaces == model.NumSurfaces && reloaded.NumVertices == model.NumVertices);
    return 0;
}
