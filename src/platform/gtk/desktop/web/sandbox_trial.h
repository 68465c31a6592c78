#pragma once
// Whether WebKit's web-process sandbox can start here, for this user, found out by trying it.
// WebKit starts the web process and its D-Bus proxy through bubblewrap, and when that fails it
// ends the whole program with g_error, before any window. So before the first view, bubblewrap
// is run once with the namespaces WebKit asks for; where it cannot make them (no unprivileged
// user namespaces, a security module refusing them) or a helper is missing, the program runs its
// views without the sandbox instead of not at all.
//
// The trial is a process of its own, started by the constructor (first thing in main) and
// awaited by blocker() (just before the first view), so that it runs alongside the program's
// start and costs it nothing measurable. Not copyable; the object owns the child until it is
// reaped.
#include <sys/types.h>

#include <string>

namespace zorvik::gtk {

// The programs the sandbox needs, at the paths this WebKit build runs them from.
struct SandboxHelpers {
  std::string bubblewrap = "/usr/bin/bwrap";
  std::string dbusProxy = "/usr/bin/xdg-dbus-proxy";
};

class SandboxTrial {
 public:
  explicit SandboxTrial(SandboxHelpers helpers = {});
  ~SandboxTrial();
  SandboxTrial(const SandboxTrial&) = delete;
  SandboxTrial& operator=(const SandboxTrial&) = delete;

  // Empty when the sandbox can start; otherwise one sentence: why not and what would enable it.
  // Waits for the trial the first time.
  const std::string& blocker();

 private:
  void finish();

  SandboxHelpers helpers_;
  pid_t child_ = -1;  // the running trial, until finish() reaps it
  int output_ = -1;   // read end of the trial's standard error, owned until finish()
  std::string blocker_;
};

}  // namespace zorvik::gtk
