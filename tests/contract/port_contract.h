#pragma once
// What every implementation of the ports must do alike (window, message loop, menu, tray, browser,
// library, process and hand-off): the
// recording fake the logic's unit tests run on, the GTK adapters and the Win32 adapters (Windows
// being the reference). The cases are written once against PortSet; each test program
// instantiates them with a factory of its own implementation (fake_ports.cpp, gtk_ports.cpp,
// win32_ports.cpp).
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "platform/browser_port.h"
#include "platform/hand_off_port.h"
#include "platform/library_port.h"
#include "platform/menu_port.h"
#include "platform/message_loop_port.h"
#include "platform/process_port.h"
#include "platform/tray_port.h"
#include "platform/window_port.h"
#include "platform/window_procedure.h"

namespace zorvik {

// Messages in failure output by their fields rather than their bytes.
inline void PrintTo(const Message& message, std::ostream* out) {
  *out << "{window " << message.window << ", message 0x" << std::hex << message.message
       << ", wParam 0x" << message.wParam << ", lParam 0x" << message.lParam << std::dec << "}";
}

}  // namespace zorvik

namespace zorvik::contract {

// A message box as a person sees it while it is up.
struct ShownBox {
  std::string title;
  WindowHandle owner = 0;  // 0: a window of its own, owned by none of the program's windows
  bool errorIcon = false;  // the platform's error symbol beside the text
  int buttons = 0;
};

// One implementation's ports, alive for one test case. The objects behind the references are
// owned by the PortSet.
class PortSet {
 public:
  virtual ~PortSet() = default;
  virtual WindowPort& window() = 0;
  virtual MessageLoopPort& loop() = 0;
  virtual TrayPort& tray() = 0;
  virtual MenuPort& menu() = 0;
  virtual BrowserPort& browser() = 0;
  virtual LibraryPort& library() = 0;
  virtual ProcessPort& process() = 0;
  virtual HandOffPort& handOff() = 0;

  // What a person does with a message box, for the next one shown: once it is up, `look` is
  // called with what it shows, then the box is dismissed with its button.
  virtual void dismissNextMessageBox(std::function<void(const ShownBox&)> look) = 0;
  // A library file, named with its directory as the program names a urlmon.dll beside itself,
  // that loads but has no UrlMkSetSessionOption. Not named urlmon.dll: where the system's
  // urlmon.dll is already loaded, Windows answers that name with it.
  virtual std::string libraryWithoutTheExport() = 0;
  // The addresses the desktop's default browser was given so far, or nothing where this run has
  // no stand-in for it (then no case may hand anything over: a real browser would open). By
  // default the stand-in's log named by ZORVIK_CONTRACT_BROWSER_LOG, one address a line.
  virtual std::optional<std::vector<std::string>> defaultBrowserLog();
};

struct PortSetFactory {
  std::string name;  // becomes the instantiation's name in the test names
  std::function<std::unique_ptr<PortSet>()> make;
};

inline void PrintTo(const PortSetFactory& factory, std::ostream* out) { *out << factory.name; }

// One message as a window procedure received it, with whether the window still existed for the
// ports at that moment (a window must stay a window until its last message).
struct Received {
  WindowHandle window = 0;
  std::uint32_t message = 0;
  std::uintptr_t wParam = 0;
  bool windowAlive = false;
  bool operator==(const Received&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Received& received);

// A window procedure that writes the messages of interest to a log shared by the windows of a test
// and leaves every message to the default handling, except the ones it is told to take (answered
// with `answer`). `onMessage` runs for every message before that, for a case that acts inside one.
class RecordingProcedure final : public WindowProcedure {
 public:
  RecordingProcedure(WindowPort& windows, std::vector<Received>& log,
                     std::set<std::uint32_t> recorded)
      : windows_(windows), log_(log), recorded_(std::move(recorded)) {}

  std::set<std::uint32_t> taken;
  std::intptr_t answer = 0;
  std::function<void(const Message&)> onMessage;

  std::optional<std::intptr_t> handleMessage(const Message& message) override;

 private:
  WindowPort& windows_;
  std::vector<Received>& log_;
  std::set<std::uint32_t> recorded_;
};

// The fixture of every contract case: a fresh port set, the test's window class, and clean-up of
// the windows and queued messages a case leaves behind (the Win32 queue and classes belong to the
// thread and outlive one case).
class PortContract : public testing::TestWithParam<PortSetFactory> {
 protected:
  static constexpr char ClassName[] = "ZorvikContractWindow";

  void SetUp() override;
  void TearDown() override;

  WindowPort& windows() { return ports_->window(); }
  MessageLoopPort& loop() { return ports_->loop(); }
  TrayPort& tray() { return ports_->tray(); }
  MenuPort& menus() { return ports_->menu(); }
  BrowserPort& browser() { return ports_->browser(); }
  LibraryPort& library() { return ports_->library(); }
  ProcessPort& process() { return ports_->process(); }
  HandOffPort& handOff() { return ports_->handOff(); }
  PortSet& ports() { return *ports_; }

  // A top-level window (hidden unless `style` says otherwise) or, with a parent, a child window.
  // Fails the test when the ports refuse it.
  WindowHandle create(RecordingProcedure& procedure, WindowHandle parent = 0,
                      std::uint32_t style = 0);
  RecordingProcedure& procedure(std::set<std::uint32_t> recorded);
  // Takes every message waiting in the queue and dispatches it, so that a case starts on an empty
  // queue (nothing a platform queued by itself is mistaken for the case's messages).
  void drainQueue();
  // Dispatches what arrives until `done` holds or `seconds` have passed, for what a platform
  // does asynchronously (a window manager activating a window, a browser process starting).
  void pumpUntil(const std::function<bool()>& done, int seconds = 5);

  std::vector<Received> log_;

 private:
  std::unique_ptr<PortSet> ports_;
  std::vector<std::unique_ptr<RecordingProcedure>> procedures_;
  std::vector<WindowHandle> created_;
};

// The names of the instantiations: the factory's name.
std::string factoryName(const testing::TestParamInfo<PortSetFactory>& info);

}  // namespace zorvik::contract
