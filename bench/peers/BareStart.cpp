// A bare FOX window (800 x 600, one double-buffered GL canvas) that draws one frame and exits:
// the peer of Moldrake's start in the process benchmark. With --model FILE.obj it first loads the
// OBJ with tinyobjloader, turns it into 16-bit vertices and normals in the SHP axes (scale 100)
// and compiles it into one display list (bench/BareList.h) before that frame.
#include <fx.h>
#include <fx3d.h>
#include <tiny_obj_loader.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "bench/BareList.h"

namespace {

using moldrake::bench::BareMesh;

GLshort Word(double x) { return GLshort(std::clamp<long>(std::lround(x), -32768, 32767)); }

// Reads without triangulating, so each face keeps its corner count, and stores a position and a
// normal for every corner in turn; no corner is shared between faces. Returns false only when
// tinyobjloader fails, and its warnings and errors are dropped.
bool LoadMesh(const char* path, BareMesh& mesh) {
    tinyobj::attrib_t attrib;
    std::vector<tinyobj::shape_t> shapes;
    std::vector<tinyobj::material_t> materials;
    std::string warn, err;
    if (!tinyobj::LoadObj(&attrib, &shapes, &materials, &warn, &err, path, nullptr, false)) return false;
    const std::vector<float>& v = attrib.vertices;
    const std::vector<float>& n = attrib.normals;
    GLshort maxY = -32768;
    for (const tinyobj::shape_t& shape : shapes) {
        size_t corner = 0;
        for (unsigned char count : shape.mesh.num_face_vertices) {
            for (unsigned c = 0; c < count; ++c, ++corner) {
                const tinyobj::index_t& index = shape.mesh.indices[corner];
                const size_t p = 3 * size_t(index.vertex_index);
                // Swaps the OBJ's y and z and negates the new z, at scale 100: the OBJ vertex (1,
                // 2, 3) becomes (100, 300, -200). maxY follows the y after the swap.
                const GLshort xyz[3] = {Word(100 * v[p]), Word(100 * v[p + 2]), Word(-100 * v[p + 1])};
                maxY = std::max(maxY, xyz[1]);
                mesh.Positions.insert(mesh.Positions.end(), xyz, xyz + 3);
                double nx = 0, ny = 0, nz = 0;
                // A corner without a normal keeps (0, 0, 0), and the zero length below leaves it
                // at zero rather than dividing by it.
                if (index.normal_index >= 0) {
                    const size_t q = 3 * size_t(index.normal_index);
                    nx = n[q], ny = n[q + 2], nz = -n[q + 1];
                }
                const double length = std::sqrt(nx * nx + ny * ny + nz * nz);
                // Scales to length 16384: (0, 3, 4) gives (0, 9830, 13107).
                const double k = length > 0 ? 16384.0 / length : 0.0;
                mesh.Normals.insert(mesh.Normals.end(), {Word(nx * k), Word(ny * k), Word(nz * k)});
            }
            // The corner count so far, so face f spans corners FaceStart[f - 1] (0 for the first)
            // up to FaceStart[f].
            mesh.FaceStart.push_back(uint32_t(mesh.Positions.size() / 3));
        }
    }
    mesh.LightY = 1.75f * maxY;
    return true;
}

class BareWindow : public FXMainWindow {
    FXDECLARE(BareWindow)
public:
    // The ids continue after the base window's own, and the map below sends the canvas's paint to
    // onPaint.
    enum { ID_CANVAS = FXMainWindow::ID_LAST, ID_LAST };

    BareWindow(FXApp* app, const char* model)
        : FXMainWindow(app, "bare", nullptr, nullptr, DECOR_ALL, 0, 0, 800, 600), Model(model) {
        Visual = new FXGLVisual(app, VISUAL_DOUBLEBUFFER);
        Canvas = new FXGLCanvas(this, Visual, this, ID_CANVAS, LAYOUT_FILL_X | LAYOUT_FILL_Y);
    }
    ~BareWindow() override { delete Visual; }

    void create() override {
        FXMainWindow::create();
        show(PLACEMENT_SCREEN);
    }

    long onPaint(FXObject*, FXSelector, void*) {
        // Drawn stops later paints from drawing or exiting again. If the context cannot be made
        // current nothing is marked, and a later paint tries again.
        if (Drawn || !Canvas->makeCurrent()) return 1;
        Drawn = true;
        BareMesh mesh;
        // Without --model the mesh stays empty, and that empty list is compiled and drawn. The
        // exit code given here is what app.run returns.
        if (Model && !LoadMesh(Model, mesh)) {
            std::fprintf(stderr, "cannot load %s\n", Model);
            getApp()->exit(1);
            return 1;
        }
        GLuint list = 0;
        moldrake::bench::CompileBareList(mesh, list);
        moldrake::bench::DrawBareFrame(list, mesh.LightY, Canvas->getWidth(), Canvas->getHeight(), 59535.0);
        Canvas->swapBuffers();
        Canvas->makeNonCurrent();
        getApp()->exit(0);
        return 1;
    }

protected:
    // FXIMPLEMENT needs a constructor without arguments.
    BareWindow() = default;

private:
    const char* Model = nullptr;
    FXGLVisual* Visual = nullptr;
    FXGLCanvas* Canvas = nullptr;
    bool Drawn = false;
};

FXDEFMAP(BareWindow) BareWindowMap[] = {FXMAPFUNC(SEL_PAINT, BareWindow::ID_CANVAS, BareWindow::onPaint)};
FXIMPLEMENT(BareWindow, FXMainWindow, BareWindowMap, ARRAYNUMBER(BareWindowMap))

}  // namespace

int main(int argc, char** argv) {
    const char* model = nullptr;
    // Accepts no arguments or exactly "--model FILE"; anything else prints the usage and returns
    // 2.
    if (argc == 3 && std::strcmp(argv[1], "--model") == 0) model = argv[2];
    else if (argc != 1) {
        std::fprintf(stderr, "usage: moldrake_bare_start [--model FILE.obj]\n");
        return 2;
    }
    // FOX sees only the program name, never --model.
    int fxArgc = 1;
    FXApp app("bare", "moldrake-bench");
    app.init(fxArgc, argv);
    new BareWindow(&app, model);
    app.create();
    return app.run();
}
