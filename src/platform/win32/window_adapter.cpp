/*
 * Implements the WindowPort calls on Win32, converting the program's handles with toHwnd and
 * fromHwnd and passing the other values on unchanged. Class registration, window creation, default
 * handling, posting and sending go through the TextApi given at construction; the other calls use
 * the A-suffixed or neutral Win32 functions directly. A window is linked to its WindowProcedure
 * through attachProcedure only after CreateWindowEx returns, so any message that arrives during
 * creation finds no link and gets the default handling.
 */
#include "platform/win32/window_adapter.h"

#include "platform/win32/win32_handles.h"
#include "platform/win32/window_procedures.h"

namespace zorvik::win32 {

// instance_ is the executable's own module handle, used for class lookup, registration, creation
// and icon loading.
WindowAdapter::WindowAdapter(const TextApi& text)
    : text_(text), instance_(GetModuleHandleA(nullptr)) {}

bool WindowAdapter::classExists(const std::string& name) {
  WNDCLASSA info{};
  // Only whether the class exists matters; the filled-in info is thrown away.
  return GetClassInfoA(instance_, name.c_str(), &info) != FALSE;
}

bool WindowAdapter::registerClass(const WindowClassInfo& request) {
  // With no class cursor, Windows does not set one when the pointer enters the window.
  HCURSOR cursor = request.arrowCursor ? LoadCursorA(nullptr, IDC_ARROW) : nullptr;
  auto background = static_cast<HBRUSH>(GetStockObject(request.backgroundStock));
  WNDCLASSA windowClass{};
  windowClass.style = request.style;
  // The procedure comes from the TextApi, so it matches the RegisterClass variant used just below.
  windowClass.lpfnWndProc = text_.windowProcedure;
  windowClass.hInstance = instance_;
  windowClass.hCursor = cursor;
  windowClass.hbrBackground = background;
  windowClass.lpszClassName = request.name.c_str();
  return text_.registerClass(&windowClass) != 0;
}

WindowHandle WindowAdapter::createWindow(const WindowCreation& request,
                                         WindowProcedure* procedure) {
  // For a child window the menu argument carries its control identifier.
  HWND window = text_.createWindowEx(request.exStyle, request.className.c_str(),
                                     request.title.c_str(), request.style, request.x, request.y,
                                     request.width, request.height, toHwnd(request.parent),
                                     reinterpret_cast<HMENU>(request.menuOrId), instance_, nullptr);
  // A null procedure is ignored by attachProcedure, which leaves every message of that window to
  // the default handling.
  if (window) attachProcedure(window, procedure);
  return fromHwnd(window);
}

bool WindowAdapter::destroyWindow(WindowHandle window) {
  return DestroyWindow(toHwnd(window)) != FALSE;
}

std::intptr_t WindowAdapter::defWindowProc(const Message& message) {
  const MSG msg = toMsg(message);
  // This goes through the TextApi so that the default handling matches the variant the class was
  // registered with.
  return text_.defWindowProc(msg.hwnd, msg.message, msg.wParam, msg.lParam);
}

bool WindowAdapter::isWindow(WindowHandle window) { return IsWindow(toHwnd(window)) != FALSE; }

WindowHandle WindowAdapter::parentOf(WindowHandle window) {
  // GetParent also answers the owner of a top-level window; only a child has a parent here.
  if ((GetWindowLongPtrA(toHwnd(window), GWL_STYLE) & WS_CHILD) == 0) return 0;
  // Only child windows reach this point.
  return fromHwnd(GetParent(toHwnd(window)));
}

Rect WindowAdapter::windowRect(WindowHandle window) {
  RECT rect{};
  // If the call fails, the zero-initialised rect is returned as all zeros; the result is in screen
  // coordinates.
  GetWindowRect(toHwnd(window), &rect);
  return Rect{rect.left, rect.top, rect.right, rect.bottom};
}

Rect WindowAdapter::clientRect(WindowHandle window) {
  RECT rect{};
  // Client coordinates, so left and top are 0 and right and bottom give the size.
  GetClientRect(toHwnd(window), &rect);
  return Rect{rect.left, rect.top, rect.right, rect.bottom};
}

void WindowAdapter::moveWindow(WindowHandle window, std::int32_t x, std::int32_t y,
                               std::int32_t width, std::int32_t height, bool repaint) {
  MoveWindow(toHwnd(window), x, y, width, height, repaint ? TRUE : FALSE);
}

void WindowAdapter::setWindowPos(WindowHandle window, const Rect& rect, std::uint32_t flags) {
  // The Rect becomes a position and a size, e.g. {10,20,110,70} gives 100 wide and 50 high; a null
  // insert-after handle means HWND_TOP, which SwpNoZOrder in the flags makes the call ignore.
  SetWindowPos(toHwnd(window), nullptr, rect.left, rect.top, rect.right - rect.left,
               rect.bottom - rect.top, flags);
}

std::int32_t WindowAdapter::systemMetrics(std::int32_t index) { return GetSystemMetrics(index); }

bool WindowAdapter::showWindow(WindowHandle window, std::int32_t command) {
  return ShowWindow(toHwnd(window), command) != FALSE;
}

bool WindowAdapter::isWindowVisible(WindowHandle window) {
  return IsWindowVisible(toHwnd(window)) != FALSE;
}

bool WindowAdapter::isIconic(WindowHandle window) { return IsIconic(toHwnd(window)) != FALSE; }

bool WindowAdapter::isZoomed(WindowHandle window) { return IsZoomed(toHwnd(window)) != FALSE; }

// Queues the message and returns at once; sendMessage below waits for the handler and returns its
// result.
bool WindowAdapter::postMessage(const Message& message) {
  const MSG msg = toMsg(message);
  return text_.postMessage(msg.hwnd, msg.message, msg.wParam, msg.lParam) != FALSE;
}

std::intptr_t WindowAdapter::sendMessage(const Message& message) {
  const MSG msg = toMsg(message);
  return text_.sendMessage(msg.hwnd, msg.message, msg.wParam, msg.lParam);
}

// The value is negative while the key is down; the low bit holds the toggle state.
std::int16_t WindowAdapter::keyState(std::int32_t virtualKey) { return GetKeyState(virtualKey); }

WindowHandle WindowAdapter::focus() { return fromHwnd(GetFocus()); }

// Returns the window that had the focus before.
WindowHandle WindowAdapter::setFocus(WindowHandle window) {
  return fromHwnd(SetFocus(toHwnd(window)));
}

bool WindowAdapter::isChild(WindowHandle parent, WindowHandle window) {
  return IsChild(toHwnd(parent), toHwnd(window)) != FALSE;
}

GdiObject WindowAdapter::stockObject(std::int32_t index) {
  // Stock objects belong to the system and are shared, not owned by the caller.
  return reinterpret_cast<GdiObject>(GetStockObject(index));
}

IconHandle WindowAdapter::loadIconResource(const std::string& name, std::int32_t size) {
  // The caller owns the image and releases it with destroyIcon.
  return reinterpret_cast<IconHandle>(
      LoadImageA(instance_, name.c_str(), IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
}

void WindowAdapter::destroyIcon(IconHandle icon) { DestroyIcon(toHicon(icon)); }

void WindowAdapter::paintBackground(WindowHandle window, std::uint32_t colour) {
  PAINTSTRUCT paint{};
  HDC dc = BeginPaint(toHwnd(window), &paint);
  // BeginPaint can fail; the fill is skipped, but EndPaint below still runs.
  if (dc) {
    // Brush and region live only for this fill.
    HBRUSH brush = CreateSolidBrush(colour);
    // The region covers only rcPaint, the part that needs repainting, not the whole client area.
    HRGN area = CreateRectRgnIndirect(&paint.rcPaint);
    FillRgn(dc, area, brush);
    DeleteObject(area);
    DeleteObject(brush);
  }
  // EndPaint pairs with BeginPaint and releases its display context.
  EndPaint(toHwnd(window), &paint);
}

}  // namespace zorvik::win32
