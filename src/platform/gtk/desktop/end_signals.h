#pragma once
// Ends the program on SIGTERM, SIGINT and SIGHUP the way the close button does. A session manager
// ending the session sends SIGTERM; with the default action the program would die on the spot,
// leaving its tray item to the host and skipping its own end. The signals are taken through
// GLib's unix signal sources, so the work happens in the GUI thread's main context, never in a
// signal handler. GUI thread only.
#include <glib.h>

#include <array>

#include "platform/gtk/win32_emulation/window_adapter.h"

namespace zorvik::gtk {

class EndSignals {
 public:
  // Starts taking the three signals; until destroyed they no longer end the process by
  // themselves. `windows` is not owned and must outlive this object.
  explicit EndSignals(WindowAdapter& windows);
  ~EndSignals();  // gives the signals back their default action
  EndSignals(const EndSignals&) = delete;
  EndSignals& operator=(const EndSignals&) = delete;

 private:
  struct Source {
    EndSignals* owner = nullptr;
    int signal = 0;
    guint id = 0;  // the GLib source, removed by the destructor
  };

  static gboolean onSignal(gpointer data);
  // A WM_CLOSE posted to each of the program's top-level windows; false if there was none.
  bool closeProgramWindows();
  void removeSources();

  WindowAdapter& windows_;
  std::array<Source, 3> sources_;
};

}  // namespace zorvik::gtk
