#include "ui/MinimumSize.h"

#include <windows.h>
#include <commctrl.h>

namespace moldrake {

namespace {

// The window answers the system's question for its smallest tracking size with the size asked
// for: the outer size that holds a client area of that size.
LRESULT CALLBACK KeepMinimum(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data) {
    if (message == WM_GETMINMAXINFO) {
        RECT outer = {0, 0, LONG(LOWORD(data)), LONG(HIWORD(data))};
        AdjustWindowRectEx(&outer, DWORD(GetWindowLongPtrW(window, GWL_STYLE)), GetMenu(window) != nullptr,
                           DWORD(GetWindowLongPtrW(window, GWL_EXSTYLE)));
        auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
        LRESULT result = DefSubclassProc(window, message, wParam, lParam);
        info->ptMinTrackSize.x = outer.right - outer.left;
        info->ptMinTrackSize.y = outer.bottom - outer.top;
        return result;
    }
    return DefSubclassProc(window, message, wParam, lParam);
}

}  // namespace

void SetMinimumSizeHint(FXTopWindow* window, FXint width, FXint height) {
    if (!window->id()) return;
    const DWORD_PTR size = DWORD_PTR(MAKELONG(WORD(width), WORD(height)));
    SetWindowSubclass(static_cast<HWND>(window->id()), KeepMinimum, 1, size);
}

}  // namespace moldrake
