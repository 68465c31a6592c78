#pragma once
// The link from live windows to the program's WindowProcedure objects, used by the window
// procedure of the program's classes. Process-wide, GUI thread only. The procedures are owned by
// the logic; an entry lives from just after CreateWindowEx until WM_NCDESTROY.
#include <windows.h>

#include "platform/window_procedure.h"

namespace zorvik::win32 {

void attachProcedure(HWND window, WindowProcedure* procedure);
// The window procedure of the program's classes: hands the message to the window's
// WindowProcedure and, when that leaves it to the default handling, to DefWindowProcA (classes
// registered with RegisterClassA) or DefWindowProcW (with RegisterClassW).
LRESULT CALLBACK programWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK programWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace zorvik::win32
