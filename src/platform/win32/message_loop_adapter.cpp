#include "platform/win32/message_loop_adapter.h"

#include "platform/win32/win32_handles.h"

namespace zorvik::win32 {

bool MessageLoopAdapter::peekMessage() {
  MSG msg{};
  return text_.peekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE) != FALSE;
}

GetMessageResult MessageLoopAdapter::getMessage(Message& message) {
  const BOOL result = text_.getMessage(&last_, nullptr, 0, 0);
  // -1 is an error, not a message: last_ may still hold the previous one, so it is not handed on.
  if (result == -1) return GetMessageResult::Failed;
  message = fromMsg(last_);
  return result == 0 ? GetMessageResult::Quit : GetMessageResult::Message;
}

MSG MessageLoopAdapter::genuine(const Message& message) const {
  if (fromMsg(last_) == message) return last_;
  return toMsg(message);
}

void MessageLoopAdapter::translateMessage(const Message& message) {
  const MSG msg = genuine(message);
  TranslateMessage(&msg);
}

void MessageLoopAdapter::dispatchMessage(const Message& message) {
  const MSG msg = genuine(message);
  text_.dispatchMessage(&msg);
}

void MessageLoopAdapter::postQuitMessage(std::int32_t code) { PostQuitMessage(code); }

}  // namespace zorvik::win32
