// The demo data set.
//
// HardWar.RES: DOWNTOWN.MAT, MOTHS.MAT, HARDWAR.PAL, CHECKER.SPR, STRIPES.SPR, GRADIENT.SPR
// HardUp.RES:  MOTHS2.MAT, GRILLE.SPR, ARROW.SPR
// Models (all centred near the origin, 7500 to 14000 units across). They are laid out below with
// y up, as OBJ files are, and stored in the model's axes as "Load Obj" maps OBJ's: (x, y, z)
// becomes (x, z, -y), so up is -z and a model exported with "Save Obj" stands upright in other
// 3D tools.
//   DEMOCUBE.SHP  (version 15) a cube with a different texture on every face
//   DEMOSHIP.SHP  (version 16) a textured ship with a translucent canopy and a hidden DUMMY plane
//   DEMOTOWER.SHP (version 14) a stepped tower in plain library colours
//   DEMOPOD.SHP   (version 13) a smooth octagonal pod with overlapping stripes (kind 0x4004)
#include "demo/DemoData.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "common/FileUtil.h"
#include "common/Platform.h"
#include "demo/GameFileBytes.h"
#include "resources/ArchivePaths.h"
#include "shp/ShpBounds.h"
#include "shp/ShpModel.h"

namespace moldrake {

namespace {

// ---------------------------------------------------------------------------------------------
// Palette: 0 black, 1..15 greys, then 16 hues of 15 shades each (dark to light).

constexpr int kTexSize = 64;

enum Hue { Red = 0, Orange = 2, Yellow = 3, Green = 6, Cyan = 8, Sky = 9, Steel = 10, Blue = 11, Violet = 12, Pink = 14 };

uint8_t Grey(int level) { return uint8_t(level <= 0 ? 0 : level >= 15 ? 15 : level); }
uint8_t Shade(int hue, int shade) { return uint8_t(16 + hue * 15 + shade); }

std::vector<uint8_t> DemoPaletteColours() {
    std::vector<uint8_t> c;
    for (int i = 0; i < 16; ++i) {
        uint8_t g = uint8_t(i * 63 / 15);
        c.insert(c.end(), {g, g, g});
    }
    for (int hue = 0; hue < 16; ++hue) {
        for (int shade = 0; shade < 15; ++shade) {
            const double v = std::min(1.0, 0.22 + shade * 0.075);
            const double s = shade < 9 ? 0.85 : 0.85 - (shade - 8) * 0.12;
            const double h = hue * 22.5 / 60.0;
            const int sector = int(h) % 6;
            const double f = h - std::floor(h);
            const double p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
            double r, g, b;
            switch (sector) {
                case 0: r = v, g = t, b = p; break;
                case 1: r = q, g = v, b = p; break;
                case 2: r = p, g = v, b = t; break;
                case 3: r = p, g = q, b = v; break;
                case 4: r = t, g = p, b = v; break;
                default: r = v, g = p, b = q; break;
            }
            for (double x : {r, g, b}) c.push_back(uint8_t(std::lround(x * 63)));
        }
    }
    return c;
}

// ---------------------------------------------------------------------------------------------
// Textures, 64 x 64, top row first.

Bytes Plane(uint8_t (*pixel)(int x, int y)) {
    Bytes p(kTexSize * kTexSize);
    for (int y = 0; y < kTexSize; ++y)
        for (int x = 0; x < kTexSize; ++x) p[size_t(y * kTexSize + x)] = pixel(x, y);
    return p;
}

// Steel-blue and grey squares of 8 pixels with a dark seam: game palette.
Bytes CheckerSpr() {
    return BuildSpr(kTexSize, kTexSize, Plane([](int x, int y) -> uint8_t {
        if (x % 8 == 0 || y % 8 == 0) return Grey(3);
        return ((x / 8) + (y / 8)) % 2 ? Shade(Steel, 10) : Grey(11);
    }));
}

// Yellow and black hazard stripes with its own 4-colour palette.
Bytes StripesSpr() {
    const std::vector<uint8_t> own = {4, 4, 4, 63, 52, 0, 40, 30, 0, 60, 60, 60};
    return BuildSpr(kTexSize, kTexSize, Plane([](int x, int y) -> uint8_t {
        if (y < 3 || y >= kTexSize - 3) return 3;
        int band = ((x + y) / 8) % 2;
        return band ? 1 : ((x + y) % 8 == 0 ? 2 : 0);
    }), own);
}

// Orange from dark (top) to light (bottom), with faint vertical ribs: game palette.
Bytes GradientSpr() {
    return BuildSpr(kTexSize, kTexSize, Plane([](int x, int y) -> uint8_t {
        int shade = y * 15 / kTexSize;
        if (x % 16 == 0 && shade > 0) --shade;
        return Shade(Orange, shade);
    }));
}

// A grey grille; the alpha plane makes the bars solid and the holes faint.
Bytes GrilleSpr() {
    auto bar = [](int x, int y) { return x % 16 < 4 || y % 16 < 4; };
    Bytes pixels(kTexSize * kTexSize), alpha(kTexSize * kTexSize);
    for (int y = 0; y < kTexSize; ++y)
        for (int x = 0; x < kTexSize; ++x) {
            pixels[size_t(y * kTexSize + x)] = bar(x, y) ? Grey(9) : Shade(Green, 7);
            alpha[size_t(y * kTexSize + x)] = bar(x, y) ? 255 : 64;
        }
    return BuildSpr(kTexSize, kTexSize, pixels, std::nullopt, alpha);
}

// A white arrow pointing to the top row on blue, with a red dot in the top-left corner:
// shows which way up and which way round a texture is drawn.
Bytes ArrowSpr() {
    return BuildSpr(kTexSize, kTexSize, Plane([](int x, int y) -> uint8_t {
        const int dx = std::abs(2 * x - (kTexSize - 1));  // twice the distance from the middle
        if ((x - 8) * (x - 8) + (y - 8) * (y - 8) < 20) return Shade(Red, 9);
        if (y >= 8 && y < 30 && dx <= (y - 8) * 2) return Grey(15);  // head
        if (y >= 30 && y < 58 && dx <= 12) return Grey(15);          // shaft
        return Shade(Blue, 6);
    }));
}

// ---------------------------------------------------------------------------------------------
// Libraries.

MatMaterial Material(const std::string& name, uint8_t colour, const std::string& spr = "", uint8_t shininess = 16) {
    MatMaterial m = NewMatMaterial(colour);
    std::memcpy(m.Name, PadMaterialName(name).data(), 15);
    SetSprFile(m, spr);
    m.Shinniness = shininess;
    return m;
}

std::vector<MatMaterial> MothsRecords() {
    MatMaterial canopy = Material("CANOPY", Shade(Cyan, 11), "", 56);
    canopy.Transparency = 32;
    canopy.HasTransparency = 1;
    return {Material("HULL", Shade(Steel, 9), "CHECKER.SPR"), canopy, Material("ENGINE", Grey(8), "STRIPES.SPR"),
            Material("WING", Grey(9), "GRILLE.SPR"), Material("DUMMY", Shade(Pink, 8))};
}

std::vector<MatMaterial> DowntownRecords() {
    // HULL is here too, in red: MOTHS.MAT is searched first, so the ship stays steel blue.
    return {Material("CONCRETE", Shade(Orange, 8), "GRADIENT.SPR"), Material("WALL", Grey(10)),
            Material("ROOF", Shade(Red, 6)), Material("LAMP", Shade(Yellow, 13), "", 64),
            Material("SIGN", Shade(Blue, 6), "ARROW.SPR"), Material("HULL", Shade(Red, 9))};
}

std::vector<MatMaterial> Moths2Records() {
    return {Material("PAINT_RED", Shade(Red, 8), "", 40), Material("PAINT_BLUE", Shade(Blue, 9), "", 40),
            Material("POD", Shade(Violet, 10), "", 48), Material("AIRLOCKDOOR", Grey(6))};
}

// ---------------------------------------------------------------------------------------------
// Models.

struct Vec {
    double x = 0, y = 0, z = 0;
};
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec operator*(Vec a, double k) { return {a.x * k, a.y * k, a.z * k}; }
double Dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec Cross(Vec a, Vec b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
Vec Unit(Vec a) {
    double l = std::sqrt(Dot(a, a));
    return l > 0 ? a * (1 / l) : Vec{0, 0, 1};
}

// Models are laid out below in round numbers and scaled by this on output: the view's camera
// starts about 60000 units away with a 30 degree field of view, where 7000 to 15000 units fill a
// good part of the canvas.
constexpr double kModelScale = 1.5;

// Builds a model surface by surface. Faces are given with a point outside them (or an outward
// direction); the builder winds them counter-clockwise seen from outside, computes the face
// normal and, for textured faces, projects the texture onto the face with its top edge up.
class ModelBuilder {
public:
    ShpModel Model;

    ModelBuilder(uint16_t version, std::vector<std::string> materials) {
        Model.Header.Version = version;
        Model.VertexStride = (version == 13 || version == 14) ? 4 : (version == 15 || version == 16) ? 6 : 3;
        for (size_t i = 0; i < materials.size(); ++i) {
            ShpMaterialRef m;
            std::string padded = PadMaterialName(materials[i]);
            std::memcpy(m.Name, padded.data(), 15);
            m.ID = uint8_t(i + 1);
            Model.Materials.push_back(m);
        }
        Model.NumMaterials = uint16_t(Model.Materials.size());
    }

    uint16_t Vertex(Vec p) {
        p = ModelAxes(p) * kModelScale;
        const int16_t v[3] = {int16_t(std::lround(p.x)), int16_t(std::lround(p.y)), int16_t(std::lround(p.z))};
        const size_t stride = Model.VertexStride;
        for (size_t i = 0; i < Model.NumVertices; ++i)
            if (Model.Vertices[i * stride] == v[0] && Model.Vertices[i * stride + 1] == v[1] &&
                Model.Vertices[i * stride + 2] == v[2])
                return uint16_t(i);
        Model.Vertices.insert(Model.Vertices.end(), v, v + 3);
        Model.Vertices.insert(Model.Vertices.end(), stride - 3, 0);
        return Model.NumVertices++;
    }

    // A flat face: every point normal is the face normal.
    size_t Face(std::vector<Vec> points, Vec outward, int material, bool textured) {
        return Add(points, outward, material, textured, {});
    }
    // A face with its own point normals (smooth shading), given per point before winding.
    size_t SmoothFace(std::vector<Vec> points, Vec outward, int material, std::vector<Vec> normals) {
        return Add(points, outward, material, false, normals);
    }

    // An axis-aligned box; `materials` per face in the order -x, +x, -y, +y, -z, +z.
    void Box(Vec lo, Vec hi, const std::array<int, 6>& materials, bool textured) {
        auto p = [&](int i) { return Vec{i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z}; };
        const int faces[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};
        const Vec out[6] = {{-1, 0, 0}, {1, 0, 0}, {0, -1, 0}, {0, 1, 0}, {0, 0, -1}, {0, 0, 1}};
        for (int f = 0; f < 6; ++f) {
            if (materials[f] == 0) continue;
            Face({p(faces[f][0]), p(faces[f][1]), p(faces[f][2]), p(faces[f][3])}, out[f], materials[f], textured);
        }
    }

    ShpModel Finish() {
        Model.NumSurfaces = uint16_t(Model.Surfaces.size());
        Model.LoadMarker = 0;
        CalculateBoundingBox(Model);
        return Model;
    }

private:
    size_t Add(std::vector<Vec> points, Vec outward, int material, bool textured, std::vector<Vec> normals) {
        Vec n = Unit(Cross(points[1] - points[0], points[2] - points[0]));
        if (Dot(n, outward) < 0) {
            std::reverse(points.begin(), points.end());
            std::reverse(normals.begin(), normals.end());
            n = n * -1;
        }
        ShpSurface s;
        s.Material = uint8_t(material);
        s.NumPoints = uint8_t(points.size());
        s.Flags = textured ? kFlagsTextured : kFlagsPlain;
        const Vec stored = ModelAxes(n);
        for (int a = 0; a < 3; ++a) s.Normal[a] = Fixed(a == 0 ? stored.x : a == 1 ? stored.y : stored.z);
        // Texture axes: right and down as seen from outside, with y (or -z on floors) as up.
        Vec up = std::abs(n.y) > 0.9 ? Vec{0, 0, n.y > 0 ? -1.0 : 1.0} : Vec{0, 1, 0};
        Vec right = Unit(Cross(up, n));
        Vec down = Unit(Cross(n, right)) * -1;
        double uMin = 1e9, uMax = -1e9, vMin = 1e9, vMax = -1e9;
        for (const Vec& p : points) {
            uMin = std::min(uMin, Dot(p, right)), uMax = std::max(uMax, Dot(p, right));
            vMin = std::min(vMin, Dot(p, down)), vMax = std::max(vMax, Dot(p, down));
        }
        for (size_t k = 0; k < points.size(); ++k) {
            s.Indices.push_back(Vertex(points[k]));
            Vec pn = ModelAxes(normals.empty() ? n : Unit(normals[k]));
            s.PointNormals.insert(s.PointNormals.end(), {Fixed(pn.x), Fixed(pn.y), Fixed(pn.z)});
            if (textured) {
                double u = (Dot(points[k], right) - uMin) / std::max(1.0, uMax - uMin);
                double v = (Dot(points[k], down) - vMin) / std::max(1.0, vMax - vMin);
                s.TextureCoords.insert(s.TextureCoords.end(), {Fixed(u), Fixed(v)});
            }
        }
        Model.Surfaces.push_back(std::move(s));
        return Model.Surfaces.size() - 1;
    }
    // From the layout's axes (y up) to the model's (up is -z).
    static Vec ModelAxes(Vec p) { return {p.x, p.z, -p.y}; }
    static int16_t Fixed(double x) { return int16_t(std::lround(std::max(-1.0, std::min(1.0, x)) * 16384)); }
};

// A cube of 7500 units with a different texture on each face.
ShpModel DemoCube() {
    ModelBuilder b(15, {"HULL", "ENGINE", "CONCRETE", "WING", "SIGN"});
    b.Box({-2500, -2500, -2500}, {2500, 2500, 2500}, {3, 2, 4, 1, 1, 5}, true);
    return b.Finish();
}

// A ship 13000 units long along x: textured hull, striped engines, grille wings, a translucent
// canopy, and a DUMMY plane under it that the viewer never draws.
ShpModel DemoShip() {
    enum { Hull = 1, Canopy, Engine, Wing, Dummy };
    ModelBuilder b(16, {"HULL", "CANOPY", "ENGINE", "WING", "DUMMY"});
    b.Box({-3500, -600, -1200}, {3000, 600, 1200}, {Hull, Hull, Hull, Hull, Hull, Hull}, true);
    // Nose: a wedge from the front of the hull to a point at x = 4500.
    const Vec tip{4500, 0, 0};
    const Vec c[4] = {{3000, -600, -1200}, {3000, 600, -1200}, {3000, 600, 1200}, {3000, -600, 1200}};
    for (int i = 0; i < 4; ++i) {
        Vec mid = (c[i] + c[(i + 1) % 4] + tip) * (1.0 / 3);
        b.Face({c[i], c[(i + 1) % 4], tip}, mid - Vec{3000, 0, 0}, Hull, true);
    }
    // Canopy: a translucent wedge on the roof.
    const Vec r0{-1500, 600, -700}, r1{1500, 600, -700}, r2{1500, 600, 700}, r3{-1500, 600, 700};
    const Vec a0{-1000, 1400, 0}, a1{1000, 1400, 0};
    const Vec centre{0, 900, 0};
    b.Face({r1, r2, a1}, Vec{1500, 800, 0} - centre + Vec{1, 0, 0}, Canopy, false);
    b.Face({r3, r0, a0}, Vec{-1500, 800, 0} - centre + Vec{-1, 0, 0}, Canopy, false);
    b.Face({r0, r1, a1, a0}, {0, 0.5, -1}, Canopy, false);
    b.Face({r2, r3, a0, a1}, {0, 0.5, 1}, Canopy, false);
    // Engines at the back, wings on both sides.
    b.Box({-4200, -500, -1900}, {-2800, 300, -1200}, {Engine, Engine, Engine, Engine, Engine, Engine}, true);
    b.Box({-4200, -500, 1200}, {-2800, 300, 1900}, {Engine, Engine, Engine, Engine, Engine, Engine}, true);
    b.Box({-1800, -100, -3800}, {800, 100, -1200}, {Wing, Wing, Wing, Wing, Wing, 0}, true);
    b.Box({-1800, -100, 1200}, {800, 100, 3800}, {Wing, Wing, Wing, Wing, 0, Wing}, true);
    // A collision plane under the ship: named DUMMY, never drawn.
    b.Face({{-4000, -900, -3000}, {4000, -900, -3000}, {4000, -900, 3000}, {-4000, -900, 3000}}, {0, 1, 0}, Dummy,
           false);
    return b.Finish();
}

// A stepped tower 9000 units tall in plain colours.
ShpModel DemoTower() {
    enum { Wall = 1, Roof, Lamp, Red };
    ModelBuilder b(14, {"WALL", "ROOF", "LAMP", "PAINT_RED"});
    b.Box({-3000, -3000, -3000}, {3000, -2000, 3000}, {Wall, Wall, Wall, Roof, Wall, Wall}, false);
    b.Box({-2000, -2000, -2000}, {2000, 500, 2000}, {Wall, Wall, 0, Roof, Wall, Wall}, false);
    b.Box({-1000, 500, -1000}, {1000, 2200, 1000}, {Red, Red, 0, 0, Red, Red}, false);
    // A pyramid roof with a lamp on top.
    const Vec c[4] = {{-1000, 2200, -1000}, {1000, 2200, -1000}, {1000, 2200, 1000}, {-1000, 2200, 1000}};
    const Vec top{0, 2800, 0};
    for (int i = 0; i < 4; ++i) {
        Vec mid = (c[i] + c[(i + 1) % 4]) * 0.5;
        b.Face({c[i], c[(i + 1) % 4], top}, mid - Vec{0, 2200, 0} + Vec{0, 1, 0}, Roof, false);
    }
    b.Box({-200, 2800, -200}, {200, 3000, 200}, {Lamp, Lamp, Lamp, Lamp, Lamp, Lamp}, false);
    return b.Finish();
}

// A smooth octagonal pod 14000 units long along x, with two blue stripes drawn over its sides as
// overlapping surfaces (kind 0x4004, shown only with "View ZFighting Polys"). Returns the indices
// of those surfaces in `overlapping`.
ShpModel DemoPod(std::vector<size_t>& overlapping) {
    enum { Pod = 1, Blue, Door };
    ModelBuilder b(13, {"POD", "PAINT_BLUE", "AIRLOCKDOOR"});
    const int sides = 8;
    const double radius = 1800, half = 3000, nose = 3500;
    auto ring = [&](int i, double x, double r) {
        double a = 2 * M_PI * (i + 0.5) / sides;
        return Vec{x, r * std::cos(a), r * std::sin(a)};
    };
    auto radial = [&](int i) {
        double a = 2 * M_PI * (i + 0.5) / sides;
        return Vec{0, std::cos(a), std::sin(a)};
    };
    for (int i = 0; i < sides; ++i) {
        int j = (i + 1) % sides;
        Vec p[4] = {ring(i, -half, radius), ring(j, -half, radius), ring(j, half, radius), ring(i, half, radius)};
        Vec mid = (p[0] + p[2]) * 0.5;
        std::vector<Vec> normals = {radial(i), radial(j), radial(j), radial(i)};
        b.SmoothFace({p[0], p[1], p[2], p[3]}, mid - Vec{mid.x, 0, 0}, Pod, normals);
        if (i == 1 || i == 5) {
            overlapping.push_back(b.SmoothFace({p[0], p[1], p[2], p[3]}, mid - Vec{mid.x, 0, 0}, Blue, normals));
        }
        // Rounded nose and tail: a cone to a point on each end, normals leaning outwards.
        for (int end : {-1, 1}) {
            Vec apex{end * (half + nose * 0.5), 0, 0};
            Vec q0 = ring(i, end * half, radius), q1 = ring(j, end * half, radius);
            Vec lean{end * 0.6, 0, 0};
            b.SmoothFace({q0, q1, apex}, (q0 + q1) * 0.5 - Vec{end * half, 0, 0} + Vec{end * 1.0, 0, 0}, Pod,
                         {radial(i) + lean, radial(j) + lean, Vec{double(end), 0, 0}});
        }
    }
    // An airlock door on the front of the hull: named AIRLOCKDOOR, never drawn.
    b.Face({ring(7, 800, radius + 20), ring(0, 800, radius + 20), ring(0, -800, radius + 20), ring(7, -800, radius + 20)},
           {0, 1, 0}, Door, false);
    return b.Finish();
}

// The writer writes every kind word as 0; the pod's stripes get theirs back in the file.
// In a version-13 file the kind word is the last field of a surface head (offset 10) and 0x4004
// keeps the generic layout, so setting it changes nothing else.
Bytes WithKindWords(ShpModel& model, const std::vector<size_t>& surfaces, uint16_t kind) {
    Bytes bytes = model.SaveToBytes();
    size_t at = size_t(model.Header.FacesOffset) + 2;
    for (size_t i = 0; i < model.Surfaces.size(); ++i) {
        const ShpSurface& s = model.Surfaces[i];
        if (std::find(surfaces.begin(), surfaces.end(), i) != surfaces.end() && at + 12 <= bytes.size()) {
            bytes[at + 10] = uint8_t(kind);
            bytes[at + 11] = uint8_t(kind >> 8);
            model.Surfaces[i].Unknown = kind;
        }
        at += 12 + size_t(s.NumPoints) * (s.HasTextureCoords() ? 12 : 8);
    }
    return bytes;
}

}  // namespace

std::vector<std::string> DemoFileNames() {
    return {"HardWar.RES", "HardUp.RES", "DEMOCUBE.SHP", "DEMOSHIP.SHP", "DEMOTOWER.SHP", "DEMOPOD.SHP", "settings.txt"};
}

bool WriteDemoData(const std::string& dir, Diagnostics& diag) {
    std::error_code ec;
    std::filesystem::create_directories(FsPath(dir), ec);
    if (ec) return diag.Fail("The folder " + dir + " cannot be made: " + ec.message() + ".");
    const std::filesystem::path root = std::filesystem::absolute(FsPath(dir), ec);
    if (ec) return diag.Fail("The folder " + dir + " cannot be found: " + ec.message() + ".");
    auto write = [&](const std::string& name, const Bytes& bytes) {
        return WriteFileAtomic(PathText(root / FsPath(name)), bytes, diag);
    };

    // The ship is in HardWar.RES too, as the game keeps its models, where the loose copy beside
    // the archives shadows it.
    ShpModel cube = DemoCube(), ship = DemoShip(), tower = DemoTower();
    const Bytes hardWar = BuildResArchive({{"DOWNTOWN.MAT", BuildMatCompact(DowntownRecords())},
                                           {"MOTHS.MAT", BuildMatCompact(MothsRecords())},
                                           {"HARDWAR.PAL", BuildPalette(DemoPaletteColours())},
                                           {"CHECKER.SPR", CheckerSpr()},
                                           {"STRIPES.SPR", StripesSpr()},
                                           {"GRADIENT.SPR", GradientSpr()},
                                           {"DEMOSHIP.SHP", ShpModel(ship).SaveToBytes()}});
    const Bytes hardUp = BuildResArchive({{"MOTHS2.MAT", BuildMatCompact(Moths2Records())},
                                          {"GRILLE.SPR", GrilleSpr()},
                                          {"ARROW.SPR", ArrowSpr()}});
    if (!write("HardWar.RES", hardWar) || !write("HardUp.RES", hardUp)) return false;

    std::vector<size_t> stripes;
    ShpModel pod = DemoPod(stripes);
    for (auto [name, model] : {std::pair{"DEMOCUBE.SHP", &cube}, {"DEMOSHIP.SHP", &ship}, {"DEMOTOWER.SHP", &tower}})
        if (!model->Save(PathText(root / FsPath(name)), diag)) return false;
    if (!write("DEMOPOD.SHP", WithKindWords(pod, stripes, 0x4004))) return false;

    return WriteArchivePaths(PathText(root / "settings.txt"), PathText(root / "HardWar.RES"),
                             PathText(root / "HardUp.RES"), diag);
}

}  // namespace moldrake
