#include "ui/MinimumSize.h"

#include <windows.h>

namespace moldrake {

namespace {

// The window's own procedure and the smallest client size, kept as properties of the window.
const wchar_t kOldProcedure[] = L"MoldrakeMinimumSizeProc";
const wchar_t kMinimumSize[] = L"MoldrakeMinimumSize";

// Answers the system's question for the smallest tracking size with the outer size that holds a
// client area of the size asked for; every other message goes to the toolkit's procedure.
LRESULT CALLBACK KeepMinimum(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto old = reinterpret_cast<WNDPROC>(GetPropW(window, kOldProcedure));
    if (!old) return DefWindowProcW(window, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(old));
        RemovePropW(window, kOldProcedure);
        RemovePropW(window, kMinimumSize);
        return CallWindowProcW(old, window, message, wParam, lParam);
    }
    const LRESULT result = CallWindowProcW(old, window, message, wParam, lParam);
    if (message == WM_GETMINMAXINFO) {
        const auto size = DWORD(reinterpret_cast<UINT_PTR>(GetPropW(window, kMinimumSize)));
        RECT outer = {0, 0, LONG(LOWORD(size)), LONG(HIWORD(size))};
        AdjustWindowRectEx(&outer, DWORD(GetWindowLongPtrW(window, GWL_STYLE)), GetMenu(window) != nullptr,
                           DWORD(GetWindowLongPtrW(window, GWL_EXSTYLE)));
        auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
        info->ptMinTrackSize.x = outer.right - outer.left;
        info->ptMinTrackSize.y = outer.bottom - outer.top;
    }
    return result;
}

}  // namespace

void SetMinimumSizeHint(FXTopWindow* window, FXint width, FXint height) {
    if (!window->id()) return;
    auto hwnd = static_cast<HWND>(window->id());
    SetPropW(hwnd, kMinimumSize, reinterpret_cast<HANDLE>(UINT_PTR(MAKELONG(WORD(width), WORD(height)))));
    if (GetPropW(hwnd, kOldProcedure)) return;  // already answered here
    SetPropW(hwnd, kOldProcedure, reinterpret_cast<HANDLE>(GetWindowLongPtrW(hwnd, GWLP_WNDPROC)));
    SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(KeepMinimum));
}

}  // namespace moldrake
