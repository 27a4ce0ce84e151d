// The offscreen context on Windows: a window that is never shown gives WGL a device context with
// one plain pixel format; the picture is drawn into a framebuffer object of the asked size (the
// window's own buffer may be smaller than the picture and is never seen).
#include "render/Offscreen.h"

#include <windows.h>
#include <GL/gl.h>
#include <GL/glext.h>

namespace moldrake {

namespace {

// Every offscreen window is made from this one class name.
const wchar_t kWindowClass[] = L"MoldrakeOffscreen";

// The registration runs once per process through the function-local static; its result is kept, so
// a failure is not retried, and a class already registered under the name counts as success.
bool RegisterWindowClass() {
    static const bool registered = [] {
        WNDCLASSW wc {};
        // CS_OWNDC gives each window a device context of its own, so the one Create gets and sets
        // the pixel format on stays the same until ReleaseDC.
        wc.style = CS_OWNDC;
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = kWindowClass;
        return RegisterClassW(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
    }();
    return registered;
}

// Framebuffer object entry points from EXT_framebuffer_object, which opengl32 does not export;
// Create, MakeCurrent and Destroy each load them afresh while their context is current.
struct FramebufferCalls {
    PFNGLGENFRAMEBUFFERSEXTPROC GenFramebuffers = nullptr;
    PFNGLBINDFRAMEBUFFEREXTPROC BindFramebuffer = nullptr;
    PFNGLDELETEFRAMEBUFFERSEXTPROC DeleteFramebuffers = nullptr;
    PFNGLGENRENDERBUFFERSEXTPROC GenRenderbuffers = nullptr;
    PFNGLBINDRENDERBUFFEREXTPROC BindRenderbuffer = nullptr;
    PFNGLDELETERENDERBUFFERSEXTPROC DeleteRenderbuffers = nullptr;
    PFNGLRENDERBUFFERSTORAGEEXTPROC RenderbufferStorage = nullptr;
    PFNGLFRAMEBUFFERRENDERBUFFEREXTPROC FramebufferRenderbuffer = nullptr;
    PFNGLCHECKFRAMEBUFFERSTATUSEXTPROC CheckFramebufferStatus = nullptr;

    // Loaded from the current context; false when the driver has no framebuffer objects.
    bool Load() {
        auto get = [](const char* name) { return reinterpret_cast<void*>(wglGetProcAddress(name)); };
        GenFramebuffers = reinterpret_cast<PFNGLGENFRAMEBUFFERSEXTPROC>(get("glGenFramebuffersEXT"));
        BindFramebuffer = reinterpret_cast<PFNGLBINDFRAMEBUFFEREXTPROC>(get("glBindFramebufferEXT"));
        DeleteFramebuffers = reinterpret_cast<PFNGLDELETEFRAMEBUFFERSEXTPROC>(get("glDeleteFramebuffersEXT"));
        GenRenderbuffers = reinterpret_cast<PFNGLGENRENDERBUFFERSEXTPROC>(get("glGenRenderbuffersEXT"));
        BindRenderbuffer = reinterpret_cast<PFNGLBINDRENDERBUFFEREXTPROC>(get("glBindRenderbufferEXT"));
        DeleteRenderbuffers = reinterpret_cast<PFNGLDELETERENDERBUFFERSEXTPROC>(get("glDeleteRenderbuffersEXT"));
        RenderbufferStorage = reinterpret_cast<PFNGLRENDERBUFFERSTORAGEEXTPROC>(get("glRenderbufferStorageEXT"));
        FramebufferRenderbuffer =
            reinterpret_cast<PFNGLFRAMEBUFFERRENDERBUFFEREXTPROC>(get("glFramebufferRenderbufferEXT"));
        CheckFramebufferStatus =
            reinterpret_cast<PFNGLCHECKFRAMEBUFFERSTATUSEXTPROC>(get("glCheckFramebufferStatusEXT"));
        // Any one of the nine missing makes the whole set unusable.
        return GenFramebuffers && BindFramebuffer && DeleteFramebuffers && GenRenderbuffers && BindRenderbuffer &&
               DeleteRenderbuffers && RenderbufferStorage && FramebufferRenderbuffer && CheckFramebufferStatus;
    }
};

}  // namespace

OffscreenContext::~OffscreenContext() { Destroy(); }

void OffscreenContext::Destroy() {
    auto window = static_cast<HWND>(display_);
    auto dc = static_cast<HDC>(surface_);
    auto context = static_cast<HGLRC>(context_);
    // GL objects can only be deleted with their context current, so the context is made current
    // again before the framebuffer and its two renderbuffers are deleted.
    if (context && wglMakeCurrent(dc, context)) {
        FramebufferCalls gl;
        // buffers_[0] is nonzero only after GenFramebuffers ran; the colour and depth
        // renderbuffers sit next to it in the array, so one call deletes both.
        if (buffers_[0] && gl.Load()) {
            gl.BindFramebuffer(GL_FRAMEBUFFER_EXT, 0);
            gl.DeleteFramebuffers(1, &buffers_[0]);
            gl.DeleteRenderbuffers(2, &buffers_[1]);
        }
    }
    if (context) {
        if (wglGetCurrentContext() == context) wglMakeCurrent(nullptr, nullptr);
        wglDeleteContext(context);
    }
    // The device context is released before its window is destroyed.
    if (dc) ReleaseDC(window, dc);
    if (window) DestroyWindow(window);
    display_ = surface_ = context_ = nullptr;
    buffers_[0] = buffers_[1] = buffers_[2] = 0;
    width_ = height_ = 0;
}

bool OffscreenContext::Create(int width, int height, Diagnostics& diag) {
    Destroy();
    auto fail = [&](const char* why) {
        diag.Fail(std::string("No offscreen OpenGL context: ") + why + ".");
        Destroy();
        return false;
    };
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192) return fail("the size must be 1 to 8192 pixels a side");
    if (!RegisterWindowClass()) return fail("the window class could not be registered");
    // A 16 by 16 popup window that is never shown: it exists only to give WGL a device context, as
    // the drawing goes into the framebuffer object.
    HWND window = CreateWindowExW(0, kWindowClass, L"", WS_POPUP | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, 0, 0, 16, 16,
                                  nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!window) return fail("no window for WGL");
    display_ = window;
    HDC dc = GetDC(window);
    if (!dc) return fail("the window has no device context");
    surface_ = dc;

    PIXELFORMATDESCRIPTOR wanted {};
    wanted.nSize = sizeof wanted;
    wanted.nVersion = 1;
    wanted.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL;
    wanted.iPixelType = PFD_TYPE_RGBA;
    wanted.cColorBits = 24;
    wanted.cDepthBits = 24;
    wanted.iLayerType = PFD_MAIN_PLANE;
    // ChoosePixelFormat returns the closest format it has, 0 when none; a pixel format can be set
    // only once per window, which holds here as each Create makes a new window.
    const int format = ChoosePixelFormat(dc, &wanted);
    if (format == 0 || !SetPixelFormat(dc, format, &wanted)) return fail("no pixel format with RGB and depth");
    HGLRC context = wglCreateContext(dc);
    if (!context) return fail("wglCreateContext failed");
    context_ = context;
    // The context must be current before wglGetProcAddress can give the framebuffer calls.
    if (!wglMakeCurrent(dc, context)) return fail("wglMakeCurrent failed");

    FramebufferCalls gl;
    if (!gl.Load()) return fail("the driver has no framebuffer objects");
    // buffers_[1] becomes the RGBA8 colour buffer and buffers_[2] the 24-bit depth buffer, both at
    // the asked size, attached to the framebuffer in buffers_[0].
    gl.GenFramebuffers(1, &buffers_[0]);
    gl.GenRenderbuffers(2, &buffers_[1]);
    gl.BindFramebuffer(GL_FRAMEBUFFER_EXT, buffers_[0]);
    gl.BindRenderbuffer(GL_RENDERBUFFER_EXT, buffers_[1]);
    gl.RenderbufferStorage(GL_RENDERBUFFER_EXT, GL_RGBA8, width, height);
    gl.FramebufferRenderbuffer(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_RENDERBUFFER_EXT, buffers_[1]);
    gl.BindRenderbuffer(GL_RENDERBUFFER_EXT, buffers_[2]);
    gl.RenderbufferStorage(GL_RENDERBUFFER_EXT, GL_DEPTH_COMPONENT24, width, height);
    gl.FramebufferRenderbuffer(GL_FRAMEBUFFER_EXT, GL_DEPTH_ATTACHMENT_EXT, GL_RENDERBUFFER_EXT, buffers_[2]);
    // An incomplete framebuffer fails Create, and the fail helper's Destroy deletes the buffers
    // made so far.
    if (gl.CheckFramebufferStatus(GL_FRAMEBUFFER_EXT) != GL_FRAMEBUFFER_COMPLETE_EXT)
        return fail("the framebuffer object is incomplete");
    width_ = width;
    height_ = height;
    // A context's viewport starts at the size of the window it was first made current on, here 16
    // by 16, so it is set to the framebuffer's size.
    glViewport(0, 0, width, height);
    return true;
}

// Binding the framebuffer again sends drawing to it even if other code bound framebuffer 0 in this
// context; false when the calls cannot be loaded.
bool OffscreenContext::MakeCurrent() {
    if (!context_) return false;
    if (!wglMakeCurrent(static_cast<HDC>(surface_), static_cast<HGLRC>(context_))) return false;
    FramebufferCalls gl;
    if (!gl.Load()) return false;
    gl.BindFramebuffer(GL_FRAMEBUFFER_EXT, buffers_[0]);
    return true;
}

}  // namespace moldrake
