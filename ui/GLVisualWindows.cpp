#include "ui/GLVisual.h"

#include <windows.h>

namespace moldrake {

namespace {

// A visual whose pixel format is the driver's one choice for a double-buffered RGB window with
// a depth buffer. Where the driver gives none, or one that needs a palette, the toolkit's own
// search is made.
class OneFormatGLVisual : public FXGLVisual {
public:
    explicit OneFormatGLVisual(FXApp* app) : FXGLVisual(app, VISUAL_DOUBLEBUFFER) {}

    void create() override {
        if (xid || !getApp()->isInitialized()) return;
        HDC dc = GetDC(GetDesktopWindow());
        PIXELFORMATDESCRIPTOR wanted {};
        wanted.nSize = sizeof wanted;
        wanted.nVersion = 1;
        wanted.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
        wanted.iPixelType = PFD_TYPE_RGBA;
        wanted.cColorBits = 24;
        wanted.cDepthBits = 24;
        wanted.iLayerType = PFD_MAIN_PLANE;
        const int format = ChoosePixelFormat(dc, &wanted);
        PIXELFORMATDESCRIPTOR got {};
        got.nSize = sizeof got;
        got.nVersion = 1;
        const bool usable = format > 0 && DescribePixelFormat(dc, format, sizeof got, &got) != 0 &&
                            (got.dwFlags & PFD_SUPPORT_OPENGL) && (got.dwFlags & PFD_DRAW_TO_WINDOW) &&
                            got.iPixelType == PFD_TYPE_RGBA && !(got.dwFlags & PFD_NEED_PALETTE);
        ReleaseDC(GetDesktopWindow(), dc);
        if (!usable) {
            FXGLVisual::create();
            return;
        }
        visual = reinterpret_cast<void*>(FXival(format));
        FXMALLOC(&info, PIXELFORMATDESCRIPTOR, 1);
        *static_cast<PIXELFORMATDESCRIPTOR*>(info) = got;
        xid = reinterpret_cast<FXID>(1);
    }
};

}  // namespace

FXGLVisual* NewViewVisual(FXApp* app) { return new OneFormatGLVisual(app); }

}  // namespace moldrake
