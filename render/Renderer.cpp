#include "render/Renderer.h"

#include <GL/gl.h>
#include <GL/glu.h>

namespace moldrake {

namespace {

const GLfloat kWhite[4] = {1.0f, 1.0f, 1.0f, 1.0f};
const GLfloat kLightAmbient[4] = {0.1f, 0.1f, 0.1f, 1.0f};
const GLfloat kLightDiffuse[4] = {0.9f, 0.9f, 0.9f, 1.0f};  // also the specular
const GLfloat kBaseColour[4] = {0.0f, 0.0f, 1.0f, 1.0f};    // blue, before any library material
const GLfloat kBoxColour[4] = {1.0f, 0.0f, 0.0f, 1.0f};     // red
const double kDegreesPerSliderStep = 0.01;

}  // namespace

void Renderer::Prepare(const ShpModel& model, const GameResources& resources, bool showZFighting) {
    Lists.Clear();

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
        if (resources.LoadSprImage(material->material->SprText(), TextureImage) && TextureImage.HasPixels())
            material->CreateTexture(TextureImage, resources.GamePalette);
    }

    ShowZFighting = showZFighting;
}

void Renderer::EnsureList(bool textured) {
    if ((textured ? Lists.TexturedList : Lists.PlainList) == 0) Lists.BuildLists(textured, !textured, ShowZFighting);
}

void Renderer::Draw(const ShpModel& model, const ViewParams& view) {
    if (Lists.Model) EnsureList(view.DrawTextured());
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
    gluPerspective(ViewParams::kFieldOfViewDegrees, aspect, ViewParams::kNearPlane, ViewParams::kFarPlane);

    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(0.0, 0.0, view.CameraDistance(), 0.0, 0.0, 0.0, 0.0, 1.0, 0.0);

    glShadeModel(GL_SMOOTH);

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

    glMaterialfv(GL_FRONT, GL_AMBIENT_AND_DIFFUSE, kBaseColour);

    glPushMatrix();
    glRotated(view.Pitch * kDegreesPerSliderStep, 1.0, 0.0, 0.0);
    glRotated(view.SpunYaw() * kDegreesPerSliderStep, 0.0, 1.0, 0.0);
    if (view.Upright) glRotated(90.0, 1.0, 0.0, 0.0);  // the model's -z up: see ViewParams::TurnPoint

    if (view.BackFaces)
        glDisable(GL_CULL_FACE);
    else
        glEnable(GL_CULL_FACE);
    glEnable(GL_NORMALIZE);

    const bool textured = view.DrawTextured();
    if (view.WireFrame) glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    if (textured)
        glEnable(GL_TEXTURE_2D);
    else
        glDisable(GL_TEXTURE_2D);

    const GLuint list = textured ? Lists.TexturedList : Lists.PlainList;
    if (list != 0) glCallList(list);

    if (view.WireFrame) glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);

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

    glPopMatrix();
}

}  // namespace moldrake
