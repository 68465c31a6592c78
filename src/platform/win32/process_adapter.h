#pragma once
// ProcessPort on Win32: kernel32/ole32/user32 calls passed through unchanged; MessageBox in the
// form chosen at start-up.
#include "platform/process_port.h"
#include "platform/win32/text_api.h"

namespace zorvik::win32 {

class ProcessAdapter final : public ProcessPort {
 public:
  explicit ProcessAdapter(const TextApi& text) : text_(text) {}

  void oleInitialize() override;
  void oleUninitialize() override;
  std::string moduleFileName() override;
  void setCurrentDirectory(const std::string& path) override;
  std::uint32_t currentThreadId() override;
  bool isDbcsLeadByte(std::uint8_t byte) override;
  void messageBox(WindowHandle owner, const char* text, const char* caption,
                  std::uint32_t flags) override;
  [[noreturn]] void exitProcess(std::uint32_t code) override;
  void* heapAlloc(std::size_t size) override;
  void heapFree(void* block) override;

 private:
  const TextApi& text_;  // WinMain's choice; outlives the adapter
};

}  // namespace zorvik::win32
