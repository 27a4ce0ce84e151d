// The 3d view's drawing: DrawScene with its camera and lights, the resize handler and the
// rebuild of the model's display lists (PrepareScene).
#include "app/GLTestWindow.h"

#include <GL/glu.h>
#include <GL/glx.h>  // after the toolkit's headers: Xlib's macros would clash with them

namespace moldrake {

namespace {

const GLfloat kWhite[4] = {1.0f, 1.0f, 1.0f, 1.0f};
const GLfloat kLightAmbient[4] = {0.1f, 0.1f, 0.1f, 1.0f};
const GLfloat kLightDiffuse[4] = {0.9f, 0.9f, 0.9f, 1.0f};  // also the specular
const GLfloat kBaseColour[4] = {0.0f, 0.0f, 1.0f, 1.0f};    // blue, before any library material
const GLfloat kBoxColour[4] = {1.0f, 0.0f, 0.0f, 1.0f};     // red

const double kFieldOfView = 30.0;
const double kNearPlane = 10.0;
const double kFarPlane = 100000.0;
const double kDistancePerZoomStep = 35.0;
const double kYawStepsPerDegree = 100.0;
const double kDegreesPerSliderStep = 0.01;
const double kYawHalfRange = 18000.0;

bool CanvasReady(FXGLCanvas* canvas) { return canvas && canvas->id(); }

}  // namespace

void GLTestWindow::DrawScene() {
    if (!TabBook || TabBook->getCurrent() != 0) return;
    if (!CanvasReady(Canvas)) return;

    if (!SceneValid && Canvas->makeCurrent()) {
        PrepareScene();
        Canvas->makeNonCurrent();
    }

    const int width = Canvas->getWidth();
    const int height = Canvas->getHeight();
    const double aspect = height > 0 ? double(width) / double(height) : 1.0;

    if (!Canvas->makeCurrent()) return;

    glViewport(0, 0, width, height);
    glClearColor(kWhite[0], kWhite[1], kWhite[2], kWhite[3]);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_DITHER);

    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(kFieldOfView, aspect, kNearPlane, kFarPlane);

    FXint zoomLow = 0, zoomHigh = 0;
    ZoomSlider->getRange(zoomLow, zoomHigh);
    const double distance = double(zoomHigh - ZoomSlider->getValue() + 1) * kDistancePerZoomStep;
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(0.0, 0.0, distance, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0);

    glShadeModel(GL_SMOOTH);

    // Light 1 is placed after the camera, so it stays fixed in the scene while the model turns.
    const GLfloat light1Position[4] = {15.0f, 1.75f * float(Model.Header.BoundingBoxMax[1]), 5.0f, 1.0f};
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

    // The spin accumulated since the last draw turns the yaw slider.
    double yaw = YawSlider->getValue() + SpinAngle * kYawStepsPerDegree;
    while (yaw >= kYawHalfRange) yaw -= 2 * kYawHalfRange;
    while (yaw < -kYawHalfRange) yaw += 2 * kYawHalfRange;
    YawSlider->setValue(static_cast<FXint>(yaw));  // truncated toward zero; the slider clamps
    SpinAngle = 0.0;

    glRotated(PitchSlider->getValue() * kDegreesPerSliderStep, 1.0, 0.0, 0.0);
    glRotated(YawSlider->getValue() * kDegreesPerSliderStep, 0.0, 1.0, 0.0);

    if (BackFacesCheck->getCheck())
        glDisable(GL_CULL_FACE);
    else
        glEnable(GL_CULL_FACE);
    glEnable(GL_NORMALIZE);

    const bool wireFrame = WireFrameCheck->getCheck() != FALSE;
    const bool textured = TexturedCheck->getCheck() != FALSE && !wireFrame;
    if (wireFrame) glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    if (textured)
        glEnable(GL_TEXTURE_2D);
    else
        glDisable(GL_TEXTURE_2D);

    const GLuint list = textured ? Lists.TexturedList : Lists.PlainList;
    if (list != 0) glCallList(list);

    if (wireFrame) glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);

    glMaterialfv(GL_FRONT, GL_AMBIENT_AND_DIFFUSE, kBoxColour);
    if (ShowBoundsCheck->getCheck()) {
        const int32_t* lo = Model.Header.BoundingBoxMin;
        const int32_t* hi = Model.Header.BoundingBoxMax;
        glDisable(GL_CULL_FACE);
        // The box is red: the last texture the textured list bound must not tint it.
        glDisable(GL_TEXTURE_2D);
        glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
        DrawBox(float(lo[0]), float(lo[1]), float(lo[2]), float(hi[0]), float(hi[1]), float(hi[2]));
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    }

    glPopMatrix();

    if (GlVisual && GlVisual->isDoubleBuffer()) Canvas->swapBuffers();
    Canvas->makeNonCurrent();
}

long GLTestWindow::onCanvasConfigure(FXObject*, FXSelector, void*) {
    if (CanvasReady(Canvas) && Canvas->makeCurrent()) {
        glViewport(0, 0, Canvas->getWidth(), Canvas->getHeight());
        Canvas->makeNonCurrent();
    }
    return 1;
}

void GLTestWindow::PrepareScene() {
    if (SceneValid) return;
    // Display lists and textures belong to the canvas context; without one, the rebuild waits
    // for the next draw.
    if (glXGetCurrentContext() == nullptr) return;
    SceneValid = true;

    Lists.Clear();

    DowntownTable.Library = &Resources.DowntownLibrary;
    MothsTable.Library = &Resources.MothsLibrary;
    Moths2Table.Library = &Resources.Moths2Library;
    for (GlMaterialTable* table : {&DowntownTable, &MothsTable, &Moths2Table}) {
        table->GamePalette = &Resources.GamePalette;
        table->BuildTable();
    }

    Lists.Tables = {&MothsTable, &DowntownTable, &Moths2Table};
    Lists.Model = &Model;

    for (const GlMaterial* material : Lists.CollectUsedMaterials()) {
        if (material->material->SprText().size() < 2) continue;
        if (Resources.LoadSprImage(material->material->SprText(), TextureImage) && TextureImage.HasPixels()) material->CreateTexture(TextureImage, Resources.GamePalette);
    }

    Lists.BuildLists(true, true, ZFightingCheck && ZFightingCheck->getCheck());
}

}  // namespace moldrake
