/*
 * Keeps a process-wide map from each live window to the program's WindowProcedure and routes every
 * message of the program's classes through it. attachProcedure adds the link after creation.
 * runProgramProcedure looks the link up per message, returns the procedure's result when there is
 * one and otherwise falls back to DefWindowProcA or DefWindowProcW. The link is dropped on
 * WM_NCDESTROY.
 */
#include "platform/win32/window_procedures.h"

#include <optional>
#include <unordered_map>

#include "platform/win32/win32_handles.h"

namespace zorvik::win32 {

namespace {

std::unordered_map<HWND, WindowProcedure*>& procedures() {
  // Built on first use, so there is no dependency on the order of static initialisation.
  static std::unordered_map<HWND, WindowProcedure*> instance;
  return instance;
}

LRESULT runProgramProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                            WNDPROC defaultHandling) {
  auto& links = procedures();
  // Stays empty when the window has no link, which sends the message to the default handling.
  std::optional<std::intptr_t> result;
  // Look the procedure up on every message: handling one message may destroy other windows.
  if (auto found = links.find(window); found != links.end()) {
    // The iterator is not used after this call; the erase below looks the handle up again, because
    // the handler may add or remove links.
    result = found->second->handleMessage(Message{fromHwnd(window), message,
                                                  static_cast<std::uintptr_t>(wParam),
                                                  static_cast<std::intptr_t>(lParam)});
  }
  // WM_NCDESTROY is a window's last message; its handle may be reused afterwards.
  if (message == WM_NCDESTROY) links.erase(window);
  if (result) return static_cast<LRESULT>(*result);
  return defaultHandling(window, message, wParam, lParam);
}

}  // namespace

void attachProcedure(HWND window, WindowProcedure* procedure) {
  // Attaching again for the same handle replaces the earlier procedure.
  if (procedure) procedures()[window] = procedure;
}

LRESULT CALLBACK programWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return runProgramProcedure(window, message, wParam, lParam, DefWindowProcA);
}

LRESULT CALLBACK programWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return runProgramProcedure(window, message, wParam, lParam, DefWindowProcW);
}

}  // namespace zorvik::win32
