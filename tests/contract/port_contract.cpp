#include "port_contract.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "platform/win_values.h"

namespace zorvik::contract {

std::ostream& operator<<(std::ostream& out, const Received& received) {
  return out << "{window " << received.window << ", message 0x" << std::hex << received.message
             << ", wParam 0x" << received.wParam << std::dec
             << (received.windowAlive ? ", alive}" : ", gone}");
}

std::optional<std::intptr_t> RecordingProcedure::handleMessage(const Message& message) {
  if (recorded_.contains(message.message)) {
    log_.push_back(
        {message.window, message.message, message.wParam, windows_.isWindow(message.window)});
  }
  if (onMessage) onMessage(message);
  if (taken.contains(message.message)) return answer;
  return std::nullopt;
}

std::optional<std::vector<std::string>> PortSet::defaultBrowserLog() {
  const char* path = std::getenv("ZORVIK_CONTRACT_BROWSER_LOG");
  if (path == nullptr || path[0] == '\0') return std::nullopt;
  std::vector<std::string> addresses;
  std::ifstream log(path);
  for (std::string line; std::getline(log, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) addresses.push_back(line);
  }
  return addresses;
}

void PortContract::SetUp() {
  ports_ = GetParam().make();
  ASSERT_NE(ports_, nullptr);
  // Classes belong to the process on Windows: a second case finds the class already there.
  if (!windows().classExists(ClassName)) {
    WindowClassInfo windowClass;
    windowClass.name = ClassName;
    windowClass.backgroundStock = win::WhiteBrush;
    ASSERT_TRUE(windows().registerClass(windowClass));
  }
  drainQueue();
}

void PortContract::TearDown() {
  for (WindowHandle window : created_) {
    if (windows().isWindow(window)) windows().destroyWindow(window);
  }
  drainQueue();
  ports_.reset();
  procedures_.clear();
}

WindowHandle PortContract::create(RecordingProcedure& procedure, WindowHandle parent,
                                  std::uint32_t style) {
  WindowCreation request;
  request.className = ClassName;
  request.title = "contract";
  request.style =
      style | (parent != 0 ? win::WsChild : win::WsCaption | win::WsSysMenu | win::WsMinimizeBox);
  request.x = 10;
  request.y = 20;
  request.width = 200;
  request.height = 150;
  request.parent = parent;
  const WindowHandle window = windows().createWindow(request, &procedure);
  EXPECT_NE(window, 0u) << "the ports refused to create a window";
  if (window != 0) created_.push_back(window);
  return window;
}

RecordingProcedure& PortContract::procedure(std::set<std::uint32_t> recorded) {
  procedures_.push_back(std::make_unique<RecordingProcedure>(windows(), log_, std::move(recorded)));
  return *procedures_.back();
}

void PortContract::drainQueue() {
  Message message;
  // Bounded: a platform that keeps queueing on its own must not hang the case.
  for (int i = 0; i < 1000 && loop().peekMessage(); ++i) {
    if (loop().getMessage(message) != GetMessageResult::Message) continue;
    loop().dispatchMessage(message);
  }
}

void PortContract::pumpUntil(const std::function<bool()>& done, int seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (!done() && std::chrono::steady_clock::now() < end) {
    drainQueue();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

std::string factoryName(const testing::TestParamInfo<PortSetFactory>& info) {
  return info.param.name;
}

}  // namespace zorvik::contract
