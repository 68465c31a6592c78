#pragma once
// The Win32 calls that come in an ANSI (A) and a Unicode (W) form and that the program makes: the
// ones carrying its texts, and the ones that read, dispatch, post, send or default-handle messages,
// which must agree with the character set of the program's windows.
//
// The program's texts are code page 936 bytes. On a code page 936 desktop they go unchanged to the
// A-calls (ansiTextApi). On any other ANSI code page an A-call would show mojibake, so the texts
// are converted to UTF-16 and the W-calls are made, the program's windows being Unicode windows
// (unicodeTextApi). WinMain picks one of the two tables once (textApiForThisDesktop) and hands
// it to every adapter that makes such a call, so no adapter asks again which one it has.
//
// Each entry takes the A-call's arguments, texts being code page 936 bytes: the ANSI table holds
// the A-calls themselves, the Unicode one functions that convert the texts and make the W-call.
#include <windows.h>
//
#include <shellapi.h>

namespace zorvik::win32 {

// The code page of the program's texts.
inline constexpr UINT kTextCodePage = 936;

struct TextApi {
  // The window procedure for the program's window classes (see window_procedures.h).
  WNDPROC windowProcedure;
  decltype(&RegisterClassA) registerClass;
  decltype(&CreateWindowExA) createWindowEx;
  // For any window, which need not be one of the program's.
  decltype(&DefWindowProcA) defWindowProc;
  decltype(&PostMessageA) postMessage;
  decltype(&SendMessageA) sendMessage;

  decltype(&PeekMessageA) peekMessage;
  decltype(&GetMessageA) getMessage;
  decltype(&DispatchMessageA) dispatchMessage;

  decltype(&AppendMenuA) appendMenu;
  decltype(&MessageBoxA) messageBox;
  // The tip is read as a first-version record's: its first 64 bytes.
  decltype(&Shell_NotifyIconA) shellNotifyIcon;
};

TextApi ansiTextApi();
TextApi unicodeTextApi();
// The table for the system's ANSI code page.
TextApi textApiForThisDesktop();

}  // namespace zorvik::win32
