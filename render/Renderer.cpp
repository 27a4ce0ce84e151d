#include "render/Renderer.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <vector>

#include "scene/Camera.h"

namespace moldrake {

namespace {

const GLfloat kWhite[4] = {1.0f, 1.0f, 1.0f, 1.0f};
const GLfloat kLightAmbient[4] = {0.1f, 0.1f, 0.1f, 1.0f};
const GLfloat kLightDiffuse[4] = {0.9f, 0.9f, 0.9f, 1.0f};  // also the specular
const GLfloat kBaseColour[4] = {0.0f, 0.0f, 1.0f, 1.0f};    // blue, before any library material
const GLfloat kBoxColour[4] = {1.0f, 0.0f, 0.0f, 1.0f};     // red

}  // namespace

void Renderer::Prepare(const ShpModel& model, const GameResources& resources, bool showZFighting) {
    Lists.Clear();
    Wire.Clear();
    PreparedResources = &resources;
    PickerReady = false;

    DowntownTable.Library = &resources.DowntownLibrary;
    MothsTable.Library = &resources.MothsLibrary;
    Moths2Table.Library = &resources.Moths2Library;
    for (GlMaterialTable* table : {&DowntownTable, &MothsTable, &Moths2Table}) {
        table->GamePalette = &resources.GamePalette;
        table->Textures = &Textures;
        table->BuildTable();
    }

    Lists.Tables = {&MothsTable, &DowntownTable, &Moths2Table};
    Lists.Model = &model;

    for (const GlMaterial* material : Lists.CollectUsedMaterials()) {
        if (material->material->SprText().size() < 2) continue;
        // A texture this context already has for the name is kept: nothing to read or convert.
        if (material->textureEntry && material->textureEntry->texture != 0) continue;
        Diagnostics unused;  // a texture that does not load draws in the material's colour
        if (resources.LoadSprImage(material->material->SprText(), TextureImage, unused) && TextureImage.HasPixels())
            material->CreateTexture(TextureImage, resources.GamePalette);
    }

    ShowZFighting = showZFighting;
}

SurfaceHit Renderer::Pick(const ViewParams& view, int x, int y) {
    if (!Lists.Model || !PreparedResources) return {};
    if (!PickerReady) {
        Picker = SurfacePicker(*Lists.Model, *PreparedResources, ShowZFighting);
        PickerReady = true;
    }
    SurfaceHit hit = Picker.Pick(view, x, y);
    // A model that lost surfaces since the lists were made: what it no longer has is not offered.
    if (hit.Surface >= 0 && size_t(hit.Surface) >= Lists.Model->Surfaces.size()) hit = {};
    return hit;
}

void Renderer::EnsureList(bool textured) {
    if ((textured ? Lists.TexturedList : Lists.PlainList) == 0) Lists.BuildLists(textured, !textured, ShowZFighting);
}

namespace {

// The cleared frame at the view's size, seen through the view's camera.
void SetUpFrame(const ViewParams& view, const ViewCamera& camera) {
    const int width = view.Width;
    const int height = view.Height;
    const double aspect = height > 0 ? double(width) / double(height) : 1.0;

    glViewport(0, 0, width, height);
    glClearColor(kWhite[0], kWhite[1], kWhite[2], kWhite[3]);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_DITHER);

    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(ViewParams::kFieldOfViewDegrees, aspect, ViewParams::kNearPlane, view.FarPlane());

    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(0.0, 0.0, camera.Distance(), 0.0, 0.0, 0.0, 0.0, 1.0, 0.0);
}

// The scene's two lights, set after the camera.
void SetUpLights(const ShpModel& model) {
    // Light 1 is placed after the camera, so it stays fixed in the scene while the model turns.
    const GLfloat light1Position[4] = {15.0f, 1.75f * float(model.Header.BoundingBoxMax[1]), 5.0f, 1.0f};
    glLightfv(GL_LIGHT1, GL_POSITION, light1Position);
    glLightfv(GL_LIGHT1, GL_AMBIENT, kLightAmbient);
    glLightfv(GL_LIGHT1, GL_DIFFUSE, kLightDiffuse);
    glLightfv(GL_LIGHT1, GL_SPECULAR, kLightDiffuse);
    glEnable(GL_LIGHT1);
    // Light 0 keeps OpenGL's default position: a directional light from the viewer.
    glLightfv(GL_LIGHT0, GL_AMBIENT, kLightAmbient);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, kLightDiffuse);
    glLightfv(GL_LIGHT0, GL_SPECULAR, kLightDiffuse);
    glEnable(GL_LIGHT0);
    glEnable(GL_LIGHTING);
}

}  // namespace

void Renderer::Draw(const ShpModel& model, const ViewParams& view) {
    if (view.WireFrame && !Wire.Built())
        Wire.Build(Lists, ShowZFighting);
    else if (!view.WireFrame && Lists.Model)
        EnsureList(view.DrawTextured());
    const ViewCamera camera(view);
    SetUpFrame(view, camera);
    glShadeModel(GL_SMOOTH);
    SetUpLights(model);

    glMaterialfv(GL_FRONT, GL_AMBIENT_AND_DIFFUSE, kBaseColour);

    glPushMatrix();
    // The model turned about the view's centre as the camera says (upright when asked, the yaw, the
    // pitch): what picking, panning and the wireframe's culling compute is what is drawn.
    double turn[16];
    camera.TurnMatrix(turn);
    glMultMatrixd(turn);

    if (view.BackFaces)
        glDisable(GL_CULL_FACE);
    else
        glEnable(GL_CULL_FACE);
    glEnable(GL_NORMALIZE);

    const bool textured = view.DrawTextured();
    if (textured)
        glEnable(GL_TEXTURE_2D);
    else
        glDisable(GL_TEXTURE_2D);

    if (view.WireFrame) {
        Wire.Draw(camera.Eye(), view.BackFaces);
    } else {
        const GLuint list = textured ? Lists.TexturedList : Lists.PlainList;
        if (list != 0) glCallList(list);
    }

    glMaterialfv(GL_FRONT, GL_AMBIENT_AND_DIFFUSE, kBoxColour);
    if (view.ShowBounds) {
        const int32_t* lo = model.Header.BoundingBoxMin;
        const int32_t* hi = model.Header.BoundingBoxMax;
        glDisable(GL_CULL_FACE);
        // The box is red: the last texture the textured list bound must not tint it.
        glDisable(GL_TEXTURE_2D);
        glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
        DrawBox(float(lo[0]), float(lo[1]), float(lo[2]), float(hi[0]), float(hi[1]), float(hi[2]));
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    }

    if (view.Selection.Highlight) DrawSelection(model, view);

    glPopMatrix();
    if (view.SelectBox.Shown) DrawSelectBox(view);
}

void Renderer::DrawSelectBox(const ViewParams& view) const {
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_LINE_BIT | GL_TRANSFORM_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // Window pixels, y from the top; a line through pixel centres.
    glOrtho(0, view.Width, view.Height, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    const ViewBox& box = view.SelectBox;
    for (const auto& [width, colour] : {std::pair{3.0f, kSelectionRim}, {1.0f, kSelectionOutline}}) {
        glLineWidth(width);
        glColor3fv(colour);
        glBegin(GL_LINE_LOOP);
        glVertex2f(box.X0 + 0.5f, box.Y0 + 0.5f);
        glVertex2f(box.X1 + 0.5f, box.Y0 + 0.5f);
        glVertex2f(box.X1 + 0.5f, box.Y1 + 0.5f);
        glVertex2f(box.X0 + 0.5f, box.Y1 + 0.5f);
        glEnd();
    }
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glPopAttrib();
}

void Renderer::DrawSelection(const ShpModel& model, const ViewParams& view) const {
    const ViewSelection& selection = view.Selection;
    std::vector<int> surfaces = selection.Surfaces;
    surfaces.push_back(selection.Surface);
    surfaces.erase(std::remove_if(surfaces.begin(), surfaces.end(),
                                  [&](int s) { return s < 0 || size_t(s) >= model.Surfaces.size(); }),
                   surfaces.end());
    const size_t vertex = size_t(selection.Vertex);
    const bool marked = selection.Vertex >= 0 && vertex < model.NumVertices && model.VertexStride >= 3 &&
                        (vertex + 1) * model.VertexStride <= model.Vertices.size();
    if (surfaces.empty() && !marked) return;

    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_DEPTH_BUFFER_BIT | GL_COLOR_BUFFER_BIT | GL_LINE_BIT |
                 GL_POINT_BIT | GL_POLYGON_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    std::vector<int> points;
    auto emit = [&](const ShpSurface& s, GLenum mode) {
        glBegin(mode);
        for (int k : points) glVertex3sv(model.Vertex(s.Indices[size_t(k)]));
        glEnd();
    };
    // The faces tinted where they are drawn: depth-tested against the model (pulled a little
    // towards the camera so that each wins over its own face) and culled as the face is.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -2.0f);
    glColor4fv(kSelectionTint);
    for (int index : surfaces) {
        const ShpSurface& s = model.Surfaces[size_t(index)];
        DrawablePoints(model, s, points);
        const SurfaceMaterial entry = ResolveSurfaceMaterial(model, s.Material);
        const GlMaterial* material = entry.HasEntry && !entry.Hidden ? Lists.FindGlMaterial(entry.Name) : nullptr;
        const DrawnSides sides = SurfaceDrawnSides(s, entry, material ? &material->colours : nullptr, ShowZFighting,
                                                   view.BackFaces);
        if (points.empty() || sides == DrawnSides::None) continue;
        if (sides == DrawnSides::Both)
            glDisable(GL_CULL_FACE);
        else
            glEnable(GL_CULL_FACE);
        emit(s, GL_TRIANGLE_FAN);
    }
    glDisable(GL_BLEND);
    // The outlines over everything, hidden parts too: a bright line on a dark rim reads on any
    // colour. All rims first, so that no rim crosses another surface's bright line.
    glDisable(GL_DEPTH_TEST);
    for (const auto& [width, colour] : {std::pair{4.0f, kSelectionRim}, {2.0f, kSelectionOutline}}) {
        glLineWidth(width);
        glColor3fv(colour);
        for (int index : surfaces) {
            const ShpSurface& s = model.Surfaces[size_t(index)];
            DrawablePoints(model, s, points);
            if (!points.empty()) emit(s, GL_LINE_LOOP);
        }
    }
    if (marked) {
        for (const auto& [size, colour] : {std::pair{9.0f, kSelectionRim}, {5.0f, kSelectionVertex}}) {
            glPointSize(size);
            glColor3fv(colour);
            glBegin(GL_POINTS);
            glVertex3sv(model.Vertex(vertex));
            glEnd();
        }
    }
    glPopAttrib();
}

}  // namespace moldrake
