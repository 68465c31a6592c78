#pragma once
// LibraryPort on Linux. There is no urlmon.dll here: the adapter offers a built-in module for the
// bare name "urlmon.dll" whose UrlMkSetSessionOption installs the user agent of the program's web
// views. A path with a directory stands for a library file of its own, as LoadLibraryA would load
// it: if such a file exists it is loaded as a shared object (so a urlmon.dll placed beside the
// program is still the one bound); otherwise the load fails. The user agent goes to the engine
// lent by the composition root.
//
// Why a urlmon.dll beside the program is looked at, on Linux too: the program's logic binds its
// external command the Windows way, "<program directory>\urlmon.dll" first and the bare name
// only when that fails, and the logic is the same on both builds. Refusing the first path here
// would make the Linux build take a road the Windows one does not; honouring it keeps the two
// alike, and lets the tests put a stand-in there that records the call (tests/linux:
// linux.urlmon_beside_program) or lacks the export (which ends the program with the binding
// report, as on Windows). What it accepts there: a regular file that dlopen() loads, that is an
// ELF shared object of this machine (a Windows DLL does not load, and then the built-in module is
// bound), exporting UrlMkSetSessionOption as a C function of four machine words, called as
// int32_t (uint32_t option, const void* buffer, uint32_t length, uint32_t reserved). Such a file
// runs with the program's rights, exactly as a DLL beside a Windows program does.
#include <cstdint>
#include <map>

#include "platform/gtk/desktop/web/web_engine.h"
#include "platform/library_port.h"

namespace zorvik::gtk {

class LibraryAdapter final : public LibraryPort {
 public:
  // `engine` (not owned) receives the installed user agent; it must outlive the adapter.
  explicit LibraryAdapter(WebEngine& engine) : engine_(engine) {}
  ~LibraryAdapter() override;
  LibraryAdapter(const LibraryAdapter&) = delete;
  LibraryAdapter& operator=(const LibraryAdapter&) = delete;

  ModuleHandle loadLibrary(const std::string& path) override;
  EntryPoint getProcAddress(ModuleHandle module, const std::string& name) override;
  void freeLibrary(ModuleHandle module) override;
  ExternalCallResult callFourWords(EntryPoint entry,
                                   const std::array<std::uintptr_t, 4>& arguments) override;

  // The built-in module's handle (what loadLibrary("urlmon.dll") returns).
  static ModuleHandle builtinUrlmon();

 private:
  std::int32_t setSessionOption(std::uint32_t option, const void* buffer, std::uint32_t length);

  WebEngine& engine_;
  // Load counts, as LoadLibraryA/FreeLibrary keep them. Keys are the handles handed out: the
  // built-in module's or a dlopen() handle, which this adapter closes when its count drops to
  // zero (or at destruction).
  std::map<ModuleHandle, int> loads_;
};

}  // namespace zorvik::gtk
