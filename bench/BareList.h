// The least a display-list viewer can do with a model: every face one triangle fan of 16-bit
// normals and vertices in one list, drawn with the 3d view's camera, lights and culling. The
// benchmarks compare the view against it (in the same canvas, or as a whole bare program).
#pragma once

#include <GL/gl.h>
#include <GL/glu.h>

#include <cstdint>
#include <vector>

namespace moldrake::bench {

struct BareMesh {
    std::vector<GLshort> Normals;        // 3 per corner
    std::vector<GLshort> Positions;      // 3 per corner
    std::vector<uint32_t> FaceStart{0};  // face f: corners FaceStart[f] .. FaceStart[f + 1] - 1
    float LightY = 0;                    // light 1's height, as the view places it
};

// Compiles the mesh into `list` (made when 0).
inline void CompileBareList(const BareMesh& mesh, GLuint& list) {
    if (list == 0) list = glGenLists(1);
    glNewList(list, GL_COMPILE);
    for (size_t f = 0; f + 1 < mesh.FaceStart.size(); ++f) {
        glBegin(GL_TRIANGLE_FAN);
        for (uint32_t c = mesh.FaceStart[f]; c < mesh.FaceStart[f + 1]; ++c) {
            glNormal3sv(&mesh.Normals[3 * c]);
            glVertex3sv(&mesh.Positions[3 * c]);
        }
        glEnd();
    }
    glEndList();
}

// One frame of the list at `distance` with the view's starting pitch and yaw; the caller swaps.
inline void DrawBareFrame(GLuint list, float lightY, int width, int height, double distance) {
    static const GLfloat ambient[] = {0.1f, 0.1f, 0.1f, 1}, light[] = {0.9f, 0.9f, 0.9f, 1};
    static const GLfloat blue[] = {0, 0, 1, 1};
    const GLfloat lightPosition[] = {15, lightY, 5, 1};
    glViewport(0, 0, width, height);
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_DITHER);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(30.0, height > 0 ? double(width) / height : 1.0, 10.0, 100000.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(0, 0, distance, 0, 0, 0, 0, 1, 0);
    glShadeModel(GL_SMOOTH);
    glLightfv(GL_LIGHT1, GL_POSITION, lightPosition);
    for (GLenum l : {GL_LIGHT1, GL_LIGHT0}) {
        glLightfv(l, GL_AMBIENT, ambient);
        glLightfv(l, GL_DIFFUSE, light);
        glLightfv(l, GL_SPECULAR, light);
        glEnable(l);
    }
    glEnable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glMaterialfv(GL_FRONT, GL_AMBIENT_AND_DIFFUSE, blue);
    glPushMatrix();
    glRotated(10.0, 1, 0, 0);
    glRotated(10.0, 0, 1, 0);
    glEnable(GL_CULL_FACE);
    glEnable(GL_NORMALIZE);
    glCallList(list);
    glPopMatrix();
    glFinish();
}

}  // namespace moldrake::bench
