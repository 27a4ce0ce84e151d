// "Save glTF" and "Load glTF": the asset the export builds (read back with tinygltf), the round
// trip through both containers, glTF files as other tools write them, and the refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "common/FileUtil.h"
#include "gltf/Gltf.h"
#include "gltf/TinyGltfConfig.h"
#include "obj/ObjTestSupport.h"
#include "pictures/Png.h"
#include "scene/SceneRules.h"

namespace moldrake::objtest {
namespace {

Bytes Chars(const std::string& text) { return Bytes(text.begin(), text.end()); }

// The warnings as the user reads them.
std::vector<std::string> Said(const Diagnostics& diag) {
    std::vector<std::string> said;
    for (const Warning& w : diag.List) said.push_back(FormatWarning(w));
    return said;
}

class GltfTest : public ObjTempDir {};

// Steel (textured, with an alpha plane), glass (translucent), DUMMY; "LOST" is in no library.
GameResources SampleResources() {
    GameResources res;
    MatMaterial steel = MakeMatMaterial("DARK STEEL", 1, "STEEL.SPR");
    MatMaterial glass = MakeMatMaterial("GLASS", 2);
    glass.Transparency = 32;
    res.MothsLibrary = Library({steel, glass, MakeMatMaterial("DUMMY", 1)});
    res.GamePalette.Parse(BuildPalette({0, 0, 0, 63, 32, 0, 0, 16, 63}), test::Checked());
    WriteBytes("STEEL.SPR", BuildSpr(2, 1, Bytes{1, 2}, std::nullopt, Bytes{255, 64}));
    return res;
}

// Surfaces: a textured quad, a glass triangle, a second quad of steel, a DUMMY triangle, a
// pentagon of a material no library holds, and a triangle whose material is in no table entry.
// Vertices 6 and 7 lie at the same place.
ShpModel SampleModel() {
    ModelBuilder b;
    b.Vertex(150, -25, -200).Vertex(300, 0, 0).Vertex(300, 300, 0).Vertex(0, 300, 0);
    b.Vertex(0, 0, 500).Vertex(100, 100, 100).Vertex(50, 50, 50).Vertex(50, 50, 50);
    b.Material("DARK STEEL", 3).Material("glass", 4).Material("DUMMY", 5).Material("LOST", 6);
    const std::vector<int16_t> up = {0, 0, -16384, 0, 0, -16384, 0, 0, -16384, 0, 0, -16384, 0, 0, -16384};
    b.Surface(3, {0, 1, 2, 3}, {up.begin(), up.begin() + 12}, {8192, 12288, 16384, 0, 0, 16384, 0, 0});
    b.Surface(4, {0, 2, 4}, {0, 0, 16384, 11585, 0, 11585, 0, 16384, 0});
    b.Surface(3, {3, 2, 1, 0}, {up.begin(), up.begin() + 12});
    b.Surface(5, {5, 6, 7}, {});
    b.Surface(6, {0, 1, 2, 3, 4}, up);
    b.Surface(9, {4, 5, 6}, {});
    return b.Model;
}

tinygltf::Model Parse(const GltfFile& file, const std::string& folder = "") {
    tinygltf::TinyGLTF loader;
    loader.SetImageLoader([](tinygltf::Image*, const int, std::string*, std::string*, int, int, const unsigned char*,
                             int, void*) { return true; },
                          nullptr);
    tinygltf::Model g;
    std::string err, warn;
    const bool ok = file.Name.size() > 4 && file.Name.substr(file.Name.size() - 4) == ".glb"
                        ? loader.LoadBinaryFromMemory(&g, &err, &warn, file.Data.data(), unsigned(file.Data.size()))
                        : loader.LoadASCIIFromString(&g, &err, &warn, reinterpret_cast<const char*>(file.Data.data()),
                                                     unsigned(file.Data.size()), folder);
    EXPECT_TRUE(ok) << err;
    return g;
}

// The float values of an accessor (tightly packed floats, as the export writes them).
std::vector<float> Floats(const tinygltf::Model& g, int accessor) {
    const tinygltf::Accessor& a = g.accessors[size_t(accessor)];
    const tinygltf::BufferView& v = g.bufferViews[size_t(a.bufferView)];
    const int n = a.type == TINYGLTF_TYPE_VEC3 ? 3 : 2;
    std::vector<float> out(a.count * size_t(n));
    std::memcpy(out.data(), g.buffers[0].data.data() + v.byteOffset + a.byteOffset, out.size() * 4);
    return out;
}

const tinygltf::Material* MaterialNamed(const tinygltf::Model& g, const std::string& name) {
    for (const auto& m : g.materials)
        if (m.name == name) return &m;
    return nullptr;
}

TEST_F(GltfTest, ExportHoldsTheModelAsTheViewShowsIt) {
    const GameResources res = SampleResources();
    std::vector<GltfFile> files;
    Diagnostics diag;
    ASSERT_TRUE(BuildGltf(SampleModel(), res, 100, GltfContainer::Binary, "ship", files, diag)) << diag.Error;
    const Warnings warnings = diag.List;
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].Name, "ship.glb");
    const tinygltf::Model g = Parse(files[0]);

    // One material per table entry, named as in the MTL file, plus the one for "no entry".
    std::vector<std::string> names;
    for (const auto& m : g.materials) names.push_back(m.name);
    EXPECT_EQ(names, (std::vector<std::string>{"DARK-STEEL", "glass", "DUMMY", "LOST", "NoMaterial"}));
    const tinygltf::Material& steel = *MaterialNamed(g, "DARK-STEEL");
    EXPECT_EQ(steel.alphaMode, "OPAQUE");
    EXPECT_EQ(steel.pbrMetallicRoughness.baseColorFactor, (std::vector<double>{1, 1, 1, 1}));
    ASSERT_EQ(steel.pbrMetallicRoughness.baseColorTexture.index, 0);
    const tinygltf::Material& glass = *MaterialNamed(g, "glass");
    EXPECT_EQ(glass.alphaMode, "BLEND");
    EXPECT_TRUE(glass.doubleSided);
    // Palette colour 2 (0, 16, 63) / 64 made linear; the view's alpha 1 - 32 / 64.
    EXPECT_NEAR(glass.pbrMetallicRoughness.baseColorFactor[1], std::pow((0.25 + 0.055) / 1.055, 2.4), 1e-9);
    EXPECT_EQ(glass.pbrMetallicRoughness.baseColorFactor[3], 0.5);
    EXPECT_EQ(MaterialNamed(g, "LOST")->pbrMetallicRoughness.baseColorFactor[0], double(0.8f));

    // The texture: the SPR as an RGBA PNG (its alpha plane kept), embedded in the .glb.
    ASSERT_EQ(g.images.size(), 1u);
    EXPECT_EQ(g.images[0].mimeType, "image/png");
    const tinygltf::BufferView& png = g.bufferViews[size_t(g.images[0].bufferView)];
    const uint8_t* bytes = g.buffers[0].data.data() + png.byteOffset;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes + 1), 3), "PNG");
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
    ASSERT_TRUE(DecodePng(bytes, png.byteLength, rgba, width, height, diag)) << diag.Error;
    EXPECT_EQ(width, 2);
    EXPECT_EQ(height, 1);
    EXPECT_EQ(rgba, (std::vector<uint8_t>{252, 128, 0, 255, 0, 64, 252, 64}));

    // Two nodes: what the view draws, and the DUMMY surface apart, unseen in any viewer: its
    // material fully transparent (its colour kept), its node invisible where KHR_node_visibility
    // is known. Only that node and that material.
    ASSERT_EQ(g.nodes.size(), 2u);
    EXPECT_EQ(g.nodes[1].name, kHiddenNodeName);
    ASSERT_EQ(g.meshes[size_t(g.nodes[1].mesh)].primitives.size(), 1u);
    EXPECT_EQ(g.meshes[size_t(g.nodes[1].mesh)].primitives[0].material, 2);
    const tinygltf::Material& hiddenMaterial = g.materials[2];
    EXPECT_EQ(hiddenMaterial.alphaMode, "BLEND");
    EXPECT_EQ(hiddenMaterial.pbrMetallicRoughness.baseColorFactor[3], 0.0);
    const std::vector<double>& hiddenColour = hiddenMaterial.pbrMetallicRoughness.baseColorFactor;
    EXPECT_GT(hiddenColour[0] + hiddenColour[1] + hiddenColour[2], 0.0) << "the colour is kept";
    ASSERT_EQ(g.nodes[1].extensions.count("KHR_node_visibility"), 1u);
    const tinygltf::Value& visibility = g.nodes[1].extensions.at("KHR_node_visibility");
    ASSERT_TRUE(visibility.Has("visible"));
    EXPECT_FALSE(visibility.Get("visible").Get<bool>());
    EXPECT_TRUE(g.nodes[0].extensions.empty());
    EXPECT_EQ(g.extensionsUsed, std::vector<std::string>{"KHR_node_visibility"});
    EXPECT_TRUE(g.extensionsRequired.empty()) << "viewers without it still open the file";

    // The steel primitive: two quads as fans, per-corner attributes, 16-bit indices.
    const tinygltf::Primitive& p = g.meshes[size_t(g.nodes[0].mesh)].primitives[0];
    EXPECT_EQ(p.material, 0);
    const tinygltf::Accessor& indices = g.accessors[size_t(p.indices)];
    EXPECT_EQ(indices.componentType, TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT);
    EXPECT_EQ(indices.count, 12u);
    const std::vector<float> positions = Floats(g, p.attributes.at("POSITION"));
    ASSERT_EQ(positions.size(), 24u);
    // SHP (150, -25, -200) at scale 100 is (1.5, 2, -0.25) with y up, as "Save Obj" writes it.
    EXPECT_EQ(std::vector<float>(positions.begin(), positions.begin() + 3), (std::vector<float>{1.5f, 2, -0.25f}));
    const std::vector<float> coords = Floats(g, p.attributes.at("TEXCOORD_0"));
    // (8192, 12288) counts from the top row, as glTF does.
    EXPECT_EQ(std::vector<float>(coords.begin(), coords.begin() + 4), (std::vector<float>{0.5f, 0.75f, 1, 0}));
    const std::vector<float> normals = Floats(g, p.attributes.at("NORMAL"));
    EXPECT_EQ(std::vector<float>(normals.begin(), normals.begin() + 3), (std::vector<float>{0, 1, 0}));

    // The DUMMY triangle had zero normals: they become its face normal, with a warning.
    const auto& dummy = g.meshes[size_t(g.nodes[1].mesh)].primitives[0];
    const std::vector<float> hiddenNormals = Floats(g, dummy.attributes.at("NORMAL"));
    EXPECT_NEAR(std::hypot(hiddenNormals[0], hiddenNormals[1], hiddenNormals[2]), 1.0, 1e-6);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(FormatWarning(warnings[0]), "6 zero point normals were written as the surface's normal.");
}

// Every model field the round trip promises, compared field by field.
void ExpectSameModel(const ShpModel& a, const ShpModel& b) {
    ASSERT_EQ(a.NumVertices, b.NumVertices);
    for (size_t i = 0; i < a.NumVertices; ++i)
        for (size_t w = 0; w < 3; ++w) EXPECT_EQ(a.Vertex(i)[w], b.Vertex(i)[w]) << "vertex " << i;
    ASSERT_EQ(a.NumSurfaces, b.NumSurfaces);
    for (size_t j = 0; j < a.NumSurfaces; ++j) {
        const ShpSurface &x = a.Surfaces[j], &y = b.Surfaces[j];
        EXPECT_EQ(x.Indices, y.Indices) << "surface " << j;
        EXPECT_EQ(x.PointNormals, y.PointNormals) << "surface " << j;
        EXPECT_EQ(x.Flags, y.Flags) << "surface " << j;
        EXPECT_EQ(x.TextureCoords, y.TextureCoords) << "surface " << j;
        EXPECT_EQ(ResolveSurfaceMaterial(a, x.Material).Name, ResolveSurfaceMaterial(b, y.Material).Name);
    }
}

TEST_F(GltfTest, RoundTripKeepsVerticesSurfacesMaterialsCoordinatesAndNormals) {
    const GameResources res = SampleResources();
    ShpModel model = SampleModel();
    model.Surfaces.pop_back();  // the surface without a table entry comes back under "NoMaterial"
    --model.NumSurfaces;
    for (ShpSurface& s : model.Surfaces)  // zero normals go out as face normals (see above)
        if (s.PointNormals[0] == 0 && s.PointNormals[1] == 0 && s.PointNormals[2] == 0)
            for (size_t c = 0; c < s.NumPoints; ++c) s.PointNormals[c * 3 + 1] = 16384;
    model.Materials[3].Name[1] = '\xC9';  // a byte above 127: Latin-1 in the file's UTF-8
    // Vertices that no surface uses keep their numbers and places: 1 (its surfaces now use a copy,
    // 8) and 9.
    const size_t stride = model.VertexStride;
    model.Vertices.insert(model.Vertices.end(), model.Vertices.begin() + long(stride),
                          model.Vertices.begin() + long(2 * stride));
    model.Vertices.insert(model.Vertices.end(), stride, 0);
    model.Vertices[9 * stride] = -500, model.Vertices[9 * stride + 1] = 20, model.Vertices[9 * stride + 2] = 7;
    model.Vertices[stride] = 33, model.Vertices[stride + 1] = -44, model.Vertices[stride + 2] = 55;
    model.NumVertices = 10;
    for (ShpSurface& s : model.Surfaces)
        for (uint16_t& i : s.Indices) i = i == 1 ? 8 : i;
    ImportExportSettings options;
    options.ScaleText = "40";
    for (const char* path : {"out/ship.glb", "out/ship.gltf"}) {
        SCOPED_TRACE(path);
        std::filesystem::create_directory("out");
        ASSERT_TRUE(SaveGltfFiles(model, res, options, path, test::Checked()));
        ShpModel back;
        Diagnostics diag;
        ASSERT_TRUE(LoadGltfFile(path, options, back, diag)) << diag.Error;
        // Only the DUMMY triangle, whose vertices 6 and 7 lie at one place, is remarked on.
        EXPECT_EQ(Said(diag), std::vector<std::string>{
                                "1 face has fewer than 3 distinct corners and was converted as it stands."});
        ExpectSameModel(model, back);
        std::vector<std::string> table;
        for (const auto& m : back.Materials) table.push_back(m.NameText());
        EXPECT_EQ(table, (std::vector<std::string>{PadMaterialName("DARK STEEL"), PadMaterialName("glass"),
                                                   PadMaterialName("DUMMY"), PadMaterialName("L\xC9ST")}));
        std::filesystem::remove_all("out");
    }
}

TEST_F(GltfTest, SeparateFilesSitBesideTheGltf) {
    std::filesystem::create_directory("out");
    Diagnostics diag;
    ASSERT_TRUE(SaveGltfFiles(SampleModel(), SampleResources(), {}, "out/ship.gltf", diag)) << diag.Error;
    EXPECT_TRUE(Exists("out/ship.bin"));
    EXPECT_TRUE(Exists("out/STEEL.png"));
    Bytes text;
    ASSERT_TRUE(ReadWholeFile("out/ship.gltf", text));
    const tinygltf::Model g = Parse({"ship.gltf", text}, "out");
    EXPECT_EQ(g.buffers[0].uri, "ship.bin");
    EXPECT_EQ(g.images[0].uri, "STEEL.png");

    // The buffer file beside it cut short, or gone: a sentence that names it.
    Bytes bin;
    ASSERT_TRUE(ReadWholeFile("out/ship.bin", bin));
    WriteBytes("out/ship.bin", Bytes(bin.begin(), bin.begin() + 8));
    ShpModel back;
    Diagnostics cut, gone;
    EXPECT_FALSE(LoadGltfFile("out/ship.gltf", {}, back, cut));
    EXPECT_EQ(cut.Error, "its buffer file ship.bin holds 8 bytes, not the " + std::to_string(bin.size()) +
                             " its buffer says.");
    std::filesystem::remove("out/ship.bin");
    EXPECT_FALSE(LoadGltfFile("out/ship.gltf", {}, back, gone));
    EXPECT_EQ(gone.Error, "it needs the file ship.bin, which is not beside it.");

    // A save that cannot be written says so.
    Diagnostics missing;
    EXPECT_FALSE(SaveGltfFiles(SampleModel(), SampleResources(), {}, "missing/ship.glb", missing));
    EXPECT_EQ(missing.Error.rfind("The file missing/ship.glb could not be written: ", 0), 0u) << missing.Error;
}

// A glTF as other tools write it: one buffer, accessors packed by the builder.
class ForeignGltf {
public:
    tinygltf::Model G;

    ForeignGltf() {
        G.asset.version = "2.0";
        G.buffers.resize(1);
        G.scenes.resize(1);
        G.defaultScene = 0;
    }
    template <typename T>
    int Accessor(const std::vector<T>& values, int componentType, int type, size_t count) {
        auto& data = G.buffers[0].data;
        while (data.size() % 4) data.push_back(0);
        tinygltf::BufferView view;
        view.buffer = 0;
        view.byteOffset = data.size();
        view.byteLength = values.size() * sizeof(T);
        const uint8_t* p = reinterpret_cast<const uint8_t*>(values.data());
        data.insert(data.end(), p, p + view.byteLength);
        G.bufferViews.push_back(view);
        tinygltf::Accessor a;
        a.bufferView = int(G.bufferViews.size() - 1);
        a.componentType = componentType;
        a.type = type;
        a.count = count;
        G.accessors.push_back(a);
        return int(G.accessors.size() - 1);
    }
    int Positions(const std::vector<float>& xyz) {
        return Accessor(xyz, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, xyz.size() / 3);
    }
    int Material(const std::string& name) {
        tinygltf::Material m;
        m.name = name;
        G.materials.push_back(m);
        return int(G.materials.size() - 1);
    }
    // A mesh of the given primitives under a new root node; returns the node.
    int Node(std::vector<tinygltf::Primitive> primitives) {
        tinygltf::Mesh mesh;
        mesh.primitives = std::move(primitives);
        G.meshes.push_back(mesh);
        tinygltf::Node node;
        node.mesh = int(G.meshes.size() - 1);
        G.nodes.push_back(node);
        G.scenes[0].nodes.push_back(int(G.nodes.size() - 1));
        return int(G.nodes.size() - 1);
    }
    Bytes Glb() const {
        std::ostringstream out;
        tinygltf::TinyGLTF().WriteGltfSceneToStream(&G, out, false, true);
        const std::string s = out.str();
        return Bytes(s.begin(), s.end());
    }
};

tinygltf::Primitive Primitive(int positions, int indices, int material, int mode = TINYGLTF_MODE_TRIANGLES) {
    tinygltf::Primitive p;
    p.attributes["POSITION"] = positions;
    p.indices = indices;
    p.material = material;
    p.mode = mode;
    return p;
}

// A unit square in the glTF x-y plane: four positions.
const std::vector<float> kSquare = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0};

bool Import(const Bytes& data, ShpModel& model, Diagnostics& diag) {
    ObjModel obj;
    return GltfToObj(data.data(), data.size(), "", obj, diag) && ImportObj(model, obj, 100, diag);
}

TEST_F(GltfTest, ImportsWhatOtherToolsWrite) {
    ForeignGltf f;
    const int square = f.Positions(kSquare);
    const int top = f.Material("TOP"), side = f.Material("side-paint");
    const int quad = f.Accessor(std::vector<uint8_t>{0, 1, 2, 0, 2, 3}, TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE,
                                TINYGLTF_TYPE_SCALAR, 6);
    const int strip = f.Accessor(std::vector<uint16_t>{0, 1, 3, 2}, TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT,
                                 TINYGLTF_TYPE_SCALAR, 4);
    tinygltf::Primitive withCoords = Primitive(square, quad, top);
    withCoords.attributes["TEXCOORD_0"] = f.Accessor(std::vector<float>{0, 0, 1, 0, 1, 1, 0.5f, 0.25f},
                                                     TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC2, 4);
    tinygltf::Primitive lines = Primitive(square, -1, top, TINYGLTF_MODE_LINE);
    const int first = f.Node({withCoords, Primitive(square, strip, side, TINYGLTF_MODE_TRIANGLE_STRIP), lines});
    // Moved by 2 along x and mirrored in z: still the same place for z = 0, winding turned.
    f.G.nodes[size_t(first)].translation = {2, 0, 0};
    f.G.nodes[size_t(first)].scale = {1, 1, -1};
    // A child node, turned a quarter round x: the square stands in the x-z plane.
    const int fan = f.Node({Primitive(square, -1, top, TINYGLTF_MODE_TRIANGLE_FAN)});
    f.G.scenes[0].nodes.pop_back();
    f.G.nodes[size_t(first)].children = {fan};
    f.G.nodes[size_t(fan)].rotation = {std::sqrt(0.5), 0, 0, std::sqrt(0.5)};

    ShpModel model;
    Diagnostics diag;
    ASSERT_TRUE(Import(f.Glb(), model, diag)) << diag.Error;
    // Two triangles each for the indexed square, the strip and the fan; the lines are left out.
    EXPECT_EQ(model.NumSurfaces, 6);
    EXPECT_EQ(Said(diag), (std::vector<std::string>{"left out: primitives of points or lines (1)"}));
    EXPECT_EQ(diag.List[0].Kind, WarningKind::LeftOut);
    EXPECT_EQ(diag.List[0].Count, 1u);
    // The first node's square (4 places) and the turned one (2 of its places are shared).
    EXPECT_EQ(model.NumVertices, 6);
    std::vector<std::string> table;
    for (const auto& m : model.Materials) table.push_back(m.NameText());
    EXPECT_EQ(table, (std::vector<std::string>{PadMaterialName("TOP"), PadMaterialName("side paint")}));
    const std::vector<std::string> expected = {"TOP", "TOP", "side paint", "side paint", "TOP", "TOP"};
    for (size_t j = 0; j < 6; ++j)
        EXPECT_EQ(ResolveSurfaceMaterial(model, model.Surfaces[j].Material).Name, PadMaterialName(expected[j]));

    // glTF (1, 1, 0) moved to (3, 1, 0) is SHP (300, 0, -100); the turned square's (1, 1, 0)
    // is glTF (3, 0, -1) after both nodes, SHP (300, -100, 0).
    auto hasVertex = [&](int16_t x, int16_t y, int16_t z) {
        for (size_t i = 0; i < model.NumVertices; ++i)
            if (model.Vertex(i)[0] == x && model.Vertex(i)[1] == y && model.Vertex(i)[2] == z) return true;
        return false;
    };
    EXPECT_TRUE(hasVertex(300, 0, -100));
    EXPECT_TRUE(hasVertex(300, -100, 0));
    // The mirror turns the winding: the first triangle (0, 1, 2) comes back as (0, 2, 1).
    const ShpSurface& s = model.Surfaces[0];
    EXPECT_EQ(s.Flags, kFlagsTextured);
    EXPECT_EQ(s.TextureCoords, (std::vector<int16_t>{0, 0, 16384, 16384, 16384, 0}));
    EXPECT_EQ(model.Vertex(s.Indices[1])[0], 300);
    EXPECT_EQ(model.Vertex(s.Indices[1])[2], -100);
    // No texture coordinates at all: plain surfaces.
    EXPECT_EQ(model.Surfaces[2].Flags, kFlagsPlain);
}

TEST_F(GltfTest, RefusesWhatItCannotImportAndSaysWhy) {
    auto base = [] {
        ForeignGltf f;
        f.Node({Primitive(f.Positions(kSquare), -1, f.Material("A"), TINYGLTF_MODE_TRIANGLE_FAN)});
        return f;
    };
    struct Case {
        const char* name;
        std::function<Bytes()> make;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"not glTF", [] { return Bytes{'h', 'e', 'l', 'l', 'o'}; },
         "it is not a glTF file: it is neither a binary glTF nor JSON text"},
        {"broken JSON", [] { return Chars("{\"asset\": {\"version\": \"2.0\"},\n \"nodes\": [}"); },
         "it is not a glTF file: its JSON text is broken at line 2, column 12"},
        {"JSON that is no object", [] { return Chars("[1, 2, 3]"); }, "it is not a glTF file: its JSON text is not an object"},
        {"no asset", [] { return Chars("{\"nodes\": []}"); }, "it is not a glTF file: it has no \"asset\" object"},
        {"no accessor type", [&] {
             ForeignGltf f = base();
             std::ostringstream out;
             tinygltf::TinyGLTF().WriteGltfSceneToStream(&f.G, out, false, false);
             nlohmann::json json = nlohmann::json::parse(out.str());
             json["accessors"][0].erase("type");
             return Chars(json.dump());
         },
         "it is a damaged glTF file: the property \"type\" is missing"},
        {"GLB length", [&] { Bytes b = base().Glb(); b.push_back(0); return b; }, "says it is"},
        {"draco",
         [&] {
             ForeignGltf f = base();
             f.G.extensionsRequired = {"KHR_draco_mesh_compression"};
             f.G.extensionsUsed = f.G.extensionsRequired;
             return f.Glb();
         },
         "KHR_draco_mesh_compression"},
        {"no positions",
         [&] {
             ForeignGltf f = base();
             f.G.meshes[0].primitives[0].attributes.clear();
             f.G.meshes[0].primitives[0].attributes["NORMAL"] = 0;
             return f.Glb();
         },
         "has no positions"},
        {"accessor past its view",
         [&] {
             ForeignGltf f = base();
             f.G.accessors[0].count = 5;
             return f.Glb();
         },
         "runs past the end"},
        {"index beyond the vertices",
         [&] {
             ForeignGltf f = base();
             f.G.meshes[0].primitives[0].indices = f.Accessor(std::vector<uint16_t>{0, 1, 9, 0},
                 TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT, TINYGLTF_TYPE_SCALAR, 3);
             return f.Glb();
         },
         "index 9 names no vertex"},
        {"node cycle",
         [&] {
             ForeignGltf f = base();
             f.G.nodes[0].children = {0};
             return f.Glb();
         },
         "do not form a tree"},
        {"external buffer without a folder",
         [&] {
             ForeignGltf f = base();
             f.G.buffers[0].uri = "data.bin";
             std::ostringstream out;
             tinygltf::TinyGLTF().WriteGltfSceneToStream(&f.G, out, false, false);
             std::string s = out.str();
             // Point the buffer at a file instead of the data URI.
             const size_t at = s.find("data:application");
             s.replace(at, s.find('"', at) - at, "data.bin");
             return Bytes(s.begin(), s.end());
         },
         "data.bin"},
        {"nothing to import",
         [] {
             ForeignGltf f;
             f.G.buffers.clear();
             f.G.nodes.resize(1);
             f.G.nodes[0].name = "empty";
             f.G.scenes[0].nodes = {0};
             return f.Glb();
         },
         "no triangles"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShpModel model;
        Diagnostics diag;
        EXPECT_FALSE(Import(c.make(), model, diag));
        EXPECT_FALSE(diag.Error.empty());
        EXPECT_NE(diag.Error.find(c.reason), std::string::npos) << diag.Error;
        EXPECT_EQ(model.NumVertices, 0);
    }
}

TEST_F(GltfTest, MaterialNamesFollowTheObjRule) {
    ForeignGltf f;
    const int square = f.Positions(kSquare);
    f.Node({Primitive(square, -1, f.Material("a-very-long-material-name"), TINYGLTF_MODE_TRIANGLE_FAN),
            Primitive(square, -1, f.Material("A VERY LONG MATERIAL"), TINYGLTF_MODE_TRIANGLE_FAN)});
    ShpModel fromGltf;
    Diagnostics diag;
    ASSERT_TRUE(Import(f.Glb(), fromGltf, diag)) << diag.Error;

    ShpModel fromObj;
    ObjModel obj;
    obj.Positions = kSquare;
    for (const char* name : {"a-very-long-material-name", "A VERY LONG MATERIAL"}) {
        ObjGroup group;
        group.MaterialName = name;
        group.Faces.push_back({{{1, -1, -1}, {2, -1, -1}, {3, -1, -1}}, 0});
        obj.Groups.push_back(group);
    }
    ASSERT_TRUE(ImportObj(fromObj, obj, 100, diag)) << diag.Error;
    ASSERT_EQ(fromGltf.NumMaterials, fromObj.NumMaterials);
    for (size_t i = 0; i < fromObj.NumMaterials; ++i)
        EXPECT_EQ(fromGltf.Materials[i].NameText(), fromObj.Materials[i].NameText());
}

}  // namespace
}  // namespace moldrake::objtest
