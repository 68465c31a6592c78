/*
 * Binds each table entry's library export on first use, caching its module and entry point, and
 * calls it with four machine words. If binding fails, the program ends through the fatal report.
 */
#include "services/external_command_table.h"

#include "services/runtime_errors.h"
#include "services/text_format.h"
#include "services/texts.h"

namespace zorvik {

void ExternalCommandTable::prepare(std::string programDirectory) {
  programDirectory_ = std::move(programDirectory);
  entries_.clear();
  // The only entry, at index UrlMkSetSessionOptionCommand (0).
  entries_.push_back({texts::UrlmonLibrary, texts::UrlmonExport, 0, 0});
}

EntryPoint ExternalCommandTable::bindExternalCommand(std::size_t index) {
  ExternalCommand& command = entries_.at(index);
  // An entry that is already bound returns at once, without loading its library again.
  if (command.entryPoint != 0) return command.entryPoint;

  ModuleHandle module = 0;
  // A name containing ":" is loaded exactly as given, with no directory search.
  if (command.libraryFile.find(':') != std::string::npos) {
    module = library_.loadLibrary(command.libraryFile);
  } else {
    // A library of that name beside the program wins over the system's.
    module = library_.loadLibrary(programDirectory_ + "\\" + command.libraryFile);
    if (module == 0) module = library_.loadLibrary(command.libraryFile);
  }
  EntryPoint entry = 0;
  if (module != 0) entry = library_.getProcAddress(module, command.exportName);
  if (entry != 0) {
    command.module = module;
    command.entryPoint = entry;
    return entry;
  }
  // The module is released when the export is missing, so the entry stays unbound with module 0.
  if (module != 0) library_.freeLibrary(module);
  const std::string message =
      formatText(texts::BindFailedFormat, {command.libraryFile, command.exportName});
  // reportFatalError never returns, so nothing follows it.
  fatal_.reportFatalError(message.c_str(), 0);
}

std::int32_t ExternalCommandTable::callExternalCommand(
    std::size_t index, const std::array<std::uintptr_t, 4>& arguments) {
  const EntryPoint entry = bindExternalCommand(index);
  const ExternalCallResult outcome = library_.callFourWords(entry, arguments);
  if (!outcome.stackBalanced) raiseRuntimeError(fatal_, StackErrorNumber);
  return outcome.result;
}

void ExternalCommandTable::releaseAll() {
  for (const ExternalCommand& command : entries_) {
    if (command.module != 0) library_.freeLibrary(command.module);
  }
  // After this, every entry is gone, so bindExternalCommand needs prepare again.
  entries_.clear();
}

}  // namespace zorvik
