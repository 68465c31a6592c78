#pragma once
// The GUI thread's message queue.
#include <cstdint>

#include "platform/handles.h"

namespace zorvik {

// What GetMessageA brought: a message, the quit request, or nothing at all (its -1, an error).
enum class GetMessageResult { Message, Quit, Failed };

class MessageLoopPort {
 public:
  virtual ~MessageLoopPort() = default;
  virtual bool peekMessage() = 0;  // PeekMessageA with PM_NOREMOVE: is a message waiting?
  // GetMessageA: blocks for the next message. `message` is filled for Message and Quit (the quit
  // request, its code in wParam) and left as it was for Failed.
  virtual GetMessageResult getMessage(Message& message) = 0;
  virtual void translateMessage(const Message& message) = 0;
  virtual void dispatchMessage(const Message& message) = 0;
  virtual void postQuitMessage(std::int32_t code) = 0;
};

}  // namespace zorvik
