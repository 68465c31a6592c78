// The message queue: posted messages in the order posted, sent ones at once, the quit request
// last. The logic's deferred destroy, its tray menu's WM_NULL and its end (the quit posted from
// WM_NCDESTROY) count on it.
#include <vector>

#include "platform/win_values.h"
#include "port_contract.h"

namespace zorvik::contract {
namespace {

constexpr std::uint32_t First = win::WmApp + 1;
constexpr std::uint32_t Second = win::WmApp + 2;
constexpr std::uint32_t Third = win::WmApp + 3;
constexpr std::uint32_t Answered = win::WmApp + 9;

using Messages = std::vector<Message>;

TEST_P(PortContract, PostedMessagesComeOutInTheOrderPostedAndReachTheirWindow) {
  RecordingProcedure& proc = procedure({First, Second, Third});
  const WindowHandle one = create(proc);
  const WindowHandle two = create(proc);
  ASSERT_NE(two, 0u);
  const Messages posted = {{one, First, 1, 10}, {two, Second, 2, 20}, {one, Third, 3, 30}};
  for (const Message& message : posted) ASSERT_TRUE(windows().postMessage(message));
  EXPECT_TRUE(log_.empty()) << "posting delivers nothing";

  Messages taken;
  for (std::size_t i = 0; i < posted.size(); ++i) {
    Message message;
    ASSERT_EQ(loop().getMessage(message), GetMessageResult::Message);
    taken.push_back(message);
    loop().dispatchMessage(message);
  }
  EXPECT_EQ(taken, posted);
  EXPECT_EQ(log_, (std::vector<Received>{
                      {one, First, 1, true}, {two, Second, 2, true}, {one, Third, 3, true}}));
}

TEST_P(PortContract, ASentMessageIsHandledAtOnceAheadOfThePostedOnes) {
  RecordingProcedure& proc = procedure({First, Answered});
  proc.taken = {Answered};
  proc.answer = 42;
  const WindowHandle window = create(proc);
  ASSERT_NE(window, 0u);
  ASSERT_TRUE(windows().postMessage({window, First, 0, 0}));
  EXPECT_EQ(windows().sendMessage({window, Answered, 7, 0}), 42) << "the procedure's answer";
  EXPECT_EQ(log_, (std::vector<Received>{{window, Answered, 7, true}}));

  Message message;
  ASSERT_EQ(loop().getMessage(message), GetMessageResult::Message);
  EXPECT_EQ(message, (Message{window, First, 0, 0})) << "the posted message is still queued";
}

TEST_P(PortContract, TheQuitRequestComesAfterEveryPostedMessage) {
  RecordingProcedure& proc = procedure({});
  const WindowHandle window = create(proc);
  ASSERT_NE(window, 0u);
  ASSERT_TRUE(windows().postMessage({window, First, 0, 0}));
  loop().postQuitMessage(7);
  // Posted after the request, yet still taken before it.
  ASSERT_TRUE(windows().postMessage({window, Second, 0, 0}));

  Messages taken;
  Message message;
  GetMessageResult result;
  while ((result = loop().getMessage(message)) == GetMessageResult::Message) {
    taken.push_back(message);
    ASSERT_LE(taken.size(), 2u) << "no quit request after the posted messages";
  }
  EXPECT_EQ(taken, (Messages{{window, First, 0, 0}, {window, Second, 0, 0}}));
  ASSERT_EQ(result, GetMessageResult::Quit);
  EXPECT_EQ(message.message, win::WmQuit);
  EXPECT_EQ(message.wParam, 7u) << "the quit request carries its exit code";
}

TEST_P(PortContract, PeekLooksWithoutTaking) {
  RecordingProcedure& proc = procedure({});
  const WindowHandle window = create(proc);
  ASSERT_NE(window, 0u);
  EXPECT_FALSE(loop().peekMessage());
  ASSERT_TRUE(windows().postMessage({window, First, 0, 0}));
  EXPECT_TRUE(loop().peekMessage());
  EXPECT_TRUE(loop().peekMessage());
  Message message;
  ASSERT_EQ(loop().getMessage(message), GetMessageResult::Message);
  EXPECT_EQ(message, (Message{window, First, 0, 0}));
  EXPECT_FALSE(loop().peekMessage());
}

TEST_P(PortContract, PostingToADestroyedWindowFailsAndQueuesNothing) {
  RecordingProcedure& proc = procedure({});
  const WindowHandle window = create(proc);
  ASSERT_NE(window, 0u);
  ASSERT_TRUE(windows().destroyWindow(window));
  drainQueue();
  EXPECT_FALSE(windows().postMessage({window, First, 0, 0}));
  EXPECT_FALSE(loop().peekMessage());
}

TEST_P(PortContract, MessagesPostedToAWindowGoWithIt) {
  RecordingProcedure& proc = procedure({});
  const WindowHandle doomed = create(proc);
  const WindowHandle child = create(proc, doomed, win::WsVisible);
  const WindowHandle other = create(proc);
  ASSERT_NE(other, 0u);
  ASSERT_TRUE(windows().postMessage({doomed, First, 0, 0}));
  ASSERT_TRUE(windows().postMessage({child, Second, 0, 0}));
  ASSERT_TRUE(windows().postMessage({other, Third, 0, 0}));
  ASSERT_TRUE(windows().destroyWindow(doomed));

  Message message;
  ASSERT_EQ(loop().getMessage(message), GetMessageResult::Message);
  EXPECT_EQ(message, (Message{other, Third, 0, 0}));
  EXPECT_FALSE(loop().peekMessage());
}

}  // namespace
}  // namespace zorvik::contract
