#include "platform/win32/text_api.h"

#include <algorithm>
#include <string_view>

#include "platform/win32/utf16.h"
#include "platform/win32/window_procedures.h"

namespace zorvik::win32 {

TextApi ansiTextApi() {
  return TextApi{
      .windowProcedure = programWindowProcA,
      .registerClass = RegisterClassA,
      .createWindowEx = CreateWindowExA,
      .defWindowProc = DefWindowProcA,
      .postMessage = PostMessageA,
      .sendMessage = SendMessageA,
      .peekMessage = PeekMessageA,
      .getMessage = GetMessageA,
      .dispatchMessage = DispatchMessageA,
      .appendMenu = AppendMenuA,
      .messageBox = MessageBoxA,
      .shellNotifyIcon = Shell_NotifyIconA,
  };
}

namespace {

// Code page 936 bytes (up to the first zero, if any) as UTF-16.
std::wstring toWide(std::string_view cp936) {
  return toUtf16(kTextCodePage, cp936.substr(0, cp936.find('\0')));
}

// A class registered through the W-call makes Unicode windows, whose titles keep every character.
ATOM WINAPI registerClassW(const WNDCLASSA* windowClass) {
  const std::wstring name = toWide(windowClass->lpszClassName);
  WNDCLASSW wide{};
  wide.style = windowClass->style;
  wide.lpfnWndProc = windowClass->lpfnWndProc;
  wide.cbClsExtra = windowClass->cbClsExtra;
  wide.cbWndExtra = windowClass->cbWndExtra;
  wide.hInstance = windowClass->hInstance;
  wide.hIcon = windowClass->hIcon;
  wide.hCursor = windowClass->hCursor;
  wide.hbrBackground = windowClass->hbrBackground;
  // The program's classes have no menu name: the W-call gets none either.
  wide.lpszClassName = name.c_str();
  return RegisterClassW(&wide);
}

HWND WINAPI createWindowExW(DWORD exStyle, LPCSTR className, LPCSTR title, DWORD style, int x,
                            int y, int width, int height, HWND parent, HMENU menuOrId,
                            HINSTANCE instance, LPVOID parameter) {
  const std::wstring wideClassName = toWide(className);
  const std::wstring wideTitle = toWide(title);
  return CreateWindowExW(exStyle, wideClassName.c_str(), wideTitle.c_str(), style, x, y, width,
                         height, parent, menuOrId, instance, parameter);
}

// Other windows, such as the browser control's container, may be ANSI ones: each gets the default
// handling of its own character set.
LRESULT WINAPI defWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (IsWindowUnicode(window)) return DefWindowProcW(window, message, wParam, lParam);
  return DefWindowProcA(window, message, wParam, lParam);
}

BOOL WINAPI appendMenuW(HMENU menu, UINT flags, UINT_PTR item, LPCSTR text) {
  const std::wstring caption = toWide(text);
  return AppendMenuW(menu, flags, item, caption.c_str());
}

int WINAPI messageBoxW(HWND owner, LPCSTR text, LPCSTR caption, UINT flags) {
  const std::wstring wideText = toWide(text ? text : "");
  const std::wstring wideCaption = toWide(caption ? caption : "");
  return MessageBoxW(owner, text ? wideText.c_str() : nullptr,
                     caption ? wideCaption.c_str() : nullptr, flags);
}

BOOL WINAPI shellNotifyIconW(DWORD operation, PNOTIFYICONDATAA record) {
  NOTIFYICONDATAW data{};
  data.cbSize = NOTIFYICONDATAW_V1_SIZE;
  data.hWnd = record->hWnd;
  data.uID = record->uID;
  data.uFlags = record->uFlags;
  data.uCallbackMessage = record->uCallbackMessage;
  data.hIcon = record->hIcon;
  const std::wstring tip = toWide(std::string_view(record->szTip, 64));
  // A first-version record holds 64 characters of tip; keep the terminating zero within them.
  const std::size_t count = std::min<std::size_t>(tip.size(), 63);
  std::copy_n(tip.begin(), count, data.szTip);
  return Shell_NotifyIconW(operation, &data);
}

}  // namespace

TextApi unicodeTextApi() {
  return TextApi{
      .windowProcedure = programWindowProcW,
      .registerClass = registerClassW,
      .createWindowEx = createWindowExW,
      .defWindowProc = defWindowProcW,
      .postMessage = PostMessageW,
      .sendMessage = SendMessageW,
      .peekMessage = PeekMessageW,
      // The queue is read as Unicode, so typed characters reach the Unicode windows without a
      // detour through the ANSI code page.
      .getMessage = GetMessageW,
      .dispatchMessage = DispatchMessageW,
      .appendMenu = appendMenuW,
      .messageBox = messageBoxW,
      .shellNotifyIcon = shellNotifyIconW,
  };
}

TextApi textApiForThisDesktop() {
  return GetACP() == kTextCodePage ? ansiTextApi() : unicodeTextApi();
}

}  // namespace zorvik::win32
