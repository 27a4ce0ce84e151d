// The offscreen context on Linux: Mesa's EGL on its surfaceless platform, a pbuffer surface.
#include "render/Offscreen.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

namespace moldrake {

namespace {

// eglGetPlatformDisplayEXT is an extension function, so it is looked up by name; a library without
// it yields EGL_NO_DISPLAY, which Create reports as having no surfaceless platform.
EGLDisplay SurfacelessDisplay() {
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) return EGL_NO_DISPLAY;
    return getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
}

}  // namespace

OffscreenContext::~OffscreenContext() { Destroy(); }

// The display is the process's one surfaceless display: every context shares it, so it is never
// terminated (that would end the other contexts too).
void OffscreenContext::Destroy() {
    auto display = static_cast<EGLDisplay>(display_);
    // Before Create has stored a display, display_ is null and there is nothing to release, so
    // only the fields are reset.
    if (display != EGL_NO_DISPLAY && display) {
        // A context current on this thread is unbound first, so the thread is left with no context
        // bound rather than one being destroyed.
        if (eglGetCurrentContext() == static_cast<EGLContext>(context_))
            eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (context_) eglDestroyContext(display, static_cast<EGLContext>(context_));
        if (surface_) eglDestroySurface(display, static_cast<EGLSurface>(surface_));
    }
    display_ = surface_ = context_ = nullptr;
    width_ = height_ = 0;
}

// Destroy runs first, so calling Create again drops the old context; the fail helper records the
// reason and destroys whatever was made so far, leaving the object empty so that MakeCurrent
// returns false.
bool OffscreenContext::Create(int width, int height, Diagnostics& diag) {
    Destroy();
    auto fail = [&](const char* why) {
        diag.Fail(std::string("No offscreen OpenGL context: ") + why + ".");
        Destroy();
        return false;
    };
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192) return fail("the size must be 1 to 8192 pixels a side");

    EGLDisplay display = SurfacelessDisplay();
    if (display == EGL_NO_DISPLAY) return fail("EGL has no surfaceless platform");
    display_ = display;
    EGLint major = 0, minor = 0;
    if (!eglInitialize(display, &major, &minor)) return fail("eglInitialize failed");
    if (!eglBindAPI(EGL_OPENGL_API)) return fail("EGL cannot bind desktop OpenGL");

    // EGL treats these sizes as minimums: a pbuffer-capable desktop OpenGL configuration with at
    // least 8 bits per colour channel and 24 depth bits; only the first match is taken.
    const EGLint configAttributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,
                                       EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8,
                                       EGL_DEPTH_SIZE, 24, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint configs = 0;
    if (!eglChooseConfig(display, configAttributes, &config, 1, &configs) || configs < 1)
        return fail("no EGL configuration with RGB 8 and depth 24");

    const EGLint surfaceAttributes[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    EGLSurface surface = eglCreatePbufferSurface(display, config, surfaceAttributes);
    if (surface == EGL_NO_SURFACE) return fail("eglCreatePbufferSurface failed");
    surface_ = surface;
    // No shared context and no attributes, so EGL's default OpenGL context version is asked for.
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, nullptr);
    if (context == EGL_NO_CONTEXT) return fail("eglCreateContext failed");
    context_ = context;
    width_ = width;
    height_ = height;
    // The size is stored before the context is made current; if that fails, the fail helper clears
    // it again.
    if (!MakeCurrent()) return fail("eglMakeCurrent failed");
    return true;
}

// The pbuffer is bound as both the draw and the read surface.
bool OffscreenContext::MakeCurrent() {
    if (!context_) return false;
    return eglMakeCurrent(static_cast<EGLDisplay>(display_), static_cast<EGLSurface>(surface_),
                          static_cast<EGLSurface>(surface_), static_cast<EGLContext>(context_)) == EGL_TRUE;
}

}  // namespace moldrake
