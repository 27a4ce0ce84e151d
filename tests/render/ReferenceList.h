// A list compiled the plain way, to compare the renderer's drawing with: every surface its own
// primitive of per-point calls (a triangle fan, or a polygon), a material call wherever the
// material changes, in the two passes of the renderer's lists.
#pragma once

#include <GL/gl.h>

#include "render/Scene.h"
#include "scene/SceneRules.h"

namespace moldrake::testing {

inline GLuint CompileReferenceList(const SceneLists& lists, const ShpModel& model, bool textured, GLenum primitive) {
    GLuint list = glGenLists(1);
    glNewList(list, GL_COMPILE);
    for (bool translucentPass : {false, true}) {
        if (translucentPass) {
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
            glDisable(GL_CULL_FACE);
        }
        const GlMaterial* applied = nullptr;
        for (const ShpSurface& s : model.Surfaces) {
            SurfaceMaterial entry = ResolveSurfaceMaterial(model, s.Material);
            const GlMaterial* material = entry.HasEntry && !entry.Hidden ? lists.FindGlMaterial(entry.Name) : nullptr;
            SurfaceAction action =
                ChooseSurfaceAction(s, entry, material ? &material->colours : nullptr, translucentPass, true);
            std::vector<int> points = DrawablePoints(model, s);
            if (action == SurfaceAction::Skip || points.empty()) continue;
            if (action == SurfaceAction::DrawWithMaterial && material != applied) {
                material->ApplyGlMaterial(textured);
                applied = material;
            }
            glBegin(primitive);
            for (int k : points) {
                int16_t normal[3];
                float uv[2];
                PointNormal(s, k, normal);
                glNormal3sv(normal);
                if (textured && s.HasTextureCoords()) {
                    PointTexCoord(s, k, uv);
                    glTexCoord2f(uv[0], uv[1]);
                }
                glVertex3sv(model.Vertex(s.Indices[size_t(k)]));
            }
            glEnd();
        }
        if (translucentPass) {
            glEnable(GL_CULL_FACE);
            glDisable(GL_BLEND);
            glDepthMask(GL_TRUE);
        }
    }
    glEndList();
    return list;
}

}  // namespace moldrake::testing
