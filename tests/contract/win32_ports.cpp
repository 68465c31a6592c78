// The contract cases on the Win32 adapters: Windows itself (here run under Wine), the reference
// the other implementations follow.
#include <windows.h>

#include "platform/win32/browser_adapter.h"
#include "platform/win32/hand_off_adapter.h"
#include "platform/win32/library_adapter.h"
#include "platform/win32/menu_adapter.h"
#include "platform/win32/message_loop_adapter.h"
#include "platform/win32/process_adapter.h"
#include "platform/win32/text_api.h"
#include "platform/win32/tray_adapter.h"
#include "platform/win32/window_adapter.h"
#include "port_contract.h"

namespace zorvik::contract {
namespace {

// The look of the message box awaited; a thread timer has no data of its own. One box at a time.
std::function<void(const ShownBox&)> boxLook;

BOOL CALLBACK findBox(HWND window, LPARAM found) {
  char className[16] = {};
  GetClassNameA(window, className, sizeof className);
  if (lstrcmpA(className, "#32770") == 0 && IsWindowVisible(window)) {
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
  }
  return TRUE;
}

struct BoxParts {
  bool icon = false;
  int buttons = 0;
  HWND button = nullptr;
};

BOOL CALLBACK countParts(HWND child, LPARAM data) {
  auto* parts = reinterpret_cast<BoxParts*>(data);
  if (!IsWindowVisible(child)) return TRUE;
  char className[16] = {};
  GetClassNameA(child, className, sizeof className);
  const LONG style = GetWindowLongA(child, GWL_STYLE);
  if (lstrcmpiA(className, "Button") == 0) {
    ++parts->buttons;
    parts->button = child;
  } else if (lstrcmpiA(className, "Static") == 0 && (style & SS_TYPEMASK) == SS_ICON &&
             SendMessageA(child, STM_GETICON, 0, 0) != 0) {
    parts->icon = true;
  }
  return TRUE;
}

// Runs inside the message box's own modal loop until the box is up; then looks and presses its
// button.
void CALLBACK watchForBox(HWND, UINT, UINT_PTR timer, DWORD) {
  HWND box = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), findBox, reinterpret_cast<LPARAM>(&box));
  if (box == nullptr) return;
  KillTimer(nullptr, timer);
  ShownBox shown;
  char title[256] = {};
  GetWindowTextA(box, title, sizeof title);
  shown.title = title;
  shown.owner = reinterpret_cast<WindowHandle>(GetWindow(box, GW_OWNER));
  BoxParts parts;
  EnumChildWindows(box, countParts, reinterpret_cast<LPARAM>(&parts));
  shown.errorIcon = parts.icon;
  shown.buttons = parts.buttons;
  const auto look = std::move(boxLook);
  boxLook = nullptr;
  look(shown);
  if (parts.button != nullptr) {
    SendMessageA(box, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(parts.button), BN_CLICKED),
                 reinterpret_cast<LPARAM>(parts.button));
  } else {
    SendMessageA(box, WM_CLOSE, 0, 0);
  }
}

// Wired as the composition root wires them. Windows, classes and the queue belong to the thread,
// not to these objects: the fixture destroys its windows and empties the queue after each case.
class Win32Ports final : public PortSet {
 public:
  WindowPort& window() override { return window_; }
  MessageLoopPort& loop() override { return loop_; }
  TrayPort& tray() override { return tray_; }
  MenuPort& menu() override { return menu_; }
  BrowserPort& browser() override { return browser_; }
  LibraryPort& library() override { return library_; }
  ProcessPort& process() override { return process_; }
  HandOffPort& handOff() override { return handOff_; }

  void dismissNextMessageBox(std::function<void(const ShownBox&)> look) override {
    boxLook = std::move(look);
    SetTimer(nullptr, 0, 20, watchForBox);
  }
  // The stand-in built beside the test program, in a folder of its own.
  std::string libraryWithoutTheExport() override {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path);
    folder.erase(folder.find_last_of('\\') + 1);
    return folder + "no_export\\zorvik_no_export.dll";
  }

 private:
  const win32::TextApi text_ = win32::textApiForThisDesktop();
  win32::ProcessAdapter process_{text_};
  win32::LibraryAdapter library_;
  win32::WindowAdapter window_{text_};
  win32::MenuAdapter menu_{text_};
  win32::MessageLoopAdapter loop_{text_};
  win32::TrayAdapter tray_{text_};
  win32::HandOffAdapter handOff_;
  win32::BrowserAdapter browser_;
};

INSTANTIATE_TEST_SUITE_P(Win32, PortContract,
                         testing::Values(PortSetFactory{
                             "Win32", [] { return std::make_unique<Win32Ports>(); }}),
                         factoryName);

}  // namespace
}  // namespace zorvik::contract

// The browser control needs OLE on this thread for every case.
int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  OleInitialize(nullptr);
  const int result = RUN_ALL_TESTS();
  OleUninitialize();
  return result;
}
