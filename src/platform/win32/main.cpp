// The Windows composition root: builds the Win32 adapters, hands them to the program's logic and
// returns its exit code. Every adapter lives on this stack frame for the whole run.
#include <windows.h>

#include "app/program.h"
#include "platform/platform.h"
#include "platform/win32/browser_adapter.h"
#include "platform/win32/hand_off_adapter.h"
#include "platform/win32/library_adapter.h"
#include "platform/win32/menu_adapter.h"
#include "platform/win32/message_loop_adapter.h"
#include "platform/win32/process_adapter.h"
#include "platform/win32/text_api.h"
#include "platform/win32/tray_adapter.h"
#include "platform/win32/window_adapter.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  using namespace zorvik::win32;
  // The A-calls where the desktop's ANSI code page is that of the program's texts, the W-calls
  // with converted texts anywhere else; fixed for the whole run.
  const TextApi text = textApiForThisDesktop();
  ProcessAdapter process(text);
  LibraryAdapter library;
  WindowAdapter window(text);
  MenuAdapter menu(text);
  MessageLoopAdapter loop(text);
  TrayAdapter tray(text);
  HandOffAdapter handOff;
  BrowserAdapter browser;
  zorvik::Platform platform{process, library, window, menu, loop, tray, handOff, browser};
  return static_cast<int>(zorvik::runZorvik(platform));
}
