#pragma once
// What this emulates of GetMessage/PeekMessage/DispatchMessage:
// [x] GetMessage waits, running GTK, D-Bus and the web view's work, until a message is posted or
//     the quit request comes; PeekMessage looks without taking (and lets pending events in)
// [x] DispatchMessage to the window's procedure, then the default handling; a key message no one
//     takes goes back to GTK, so the web view still gets its keys
// [ ] TranslateMessage's WM_CHAR (GTK makes characters itself), a failing GetMessage (-1)
// MessageLoopPort on Linux: GetMessage runs the GLib main context (GTK events, D-Bus calls, the
// web view's work) until the adapter's own queue holds a posted message or the quit request.
#include "platform/gtk/win32_emulation/message_queue.h"
#include "platform/gtk/win32_emulation/window_adapter.h"
#include "platform/message_loop_port.h"

namespace zorvik::gtk {

class MessageLoopAdapter final : public MessageLoopPort {
 public:
  // Neither is owned; both must outlive the adapter.
  MessageLoopAdapter(MessageQueue& queue, WindowAdapter& windows)
      : queue_(queue), windows_(windows) {}

  bool peekMessage() override;
  GetMessageResult getMessage(Message& message) override;
  void translateMessage(const Message& message) override;
  void dispatchMessage(const Message& message) override;
  void postQuitMessage(std::int32_t code) override;

 private:
  MessageQueue& queue_;
  WindowAdapter& windows_;
};

}  // namespace zorvik::gtk
