/*
 * Implements ProcessPort by handing each call straight to the Windows function of the same
 * purpose. Only the message box goes through the TextApi table chosen at start-up, so its texts
 * reach the A- or W-call that fits the desktop.
 */
#include "platform/win32/process_adapter.h"

#include <ole2.h>
#include <windows.h>

#include "platform/win32/win32_handles.h"

namespace zorvik::win32 {

void ProcessAdapter::oleInitialize() { OleInitialize(nullptr); }

void ProcessAdapter::oleUninitialize() { OleUninitialize(); }

std::string ProcessAdapter::moduleFileName() {
  char path[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
  // When the path fills the buffer the call returns MAX_PATH, so at most MAX_PATH - 1 bytes are
  // kept; a failing call returns 0 and yields an empty string.
  return std::string(path, length < MAX_PATH ? length : MAX_PATH - 1);
}

void ProcessAdapter::setCurrentDirectory(const std::string& path) {
  SetCurrentDirectoryA(path.c_str());
}

std::uint32_t ProcessAdapter::currentThreadId() { return GetCurrentThreadId(); }

bool ProcessAdapter::isDbcsLeadByte(std::uint8_t byte) { return IsDBCSLeadByte(byte) != FALSE; }

void ProcessAdapter::messageBox(WindowHandle owner, const char* text, const char* caption,
                                std::uint32_t flags) {
  text_.messageBox(toHwnd(owner), text, caption, flags);
}

void ProcessAdapter::exitProcess(std::uint32_t code) { ExitProcess(code); }

void* ProcessAdapter::heapAlloc(std::size_t size) { return HeapAlloc(GetProcessHeap(), 0, size); }

void ProcessAdapter::heapFree(void* block) { HeapFree(GetProcessHeap(), 0, block); }

}  // namespace zorvik::win32
