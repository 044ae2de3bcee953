// The window and its message queue on the headless backend.
#include "platform/window.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/automation.h"
#include "platform/automation_seams.h"

namespace {

using platform::InputEvent;
using platform::MessageId;

// One message as recording_proc received it, before the default handling runs.
struct Received {
  MessageId id;
  std::uintptr_t wparam;
  std::intptr_t lparam;
};
// Shared by every test: SetUp clears it, and tests clear it again after creation so the Create
// message does not count.
std::vector<Received> received;

// Records each message, then posts Quit with code 3 on Destroy so pump() returns 3 once the window
// is gone; passing on to default_window_proc keeps the default Close-to-Destroy handling.
std::intptr_t recording_proc(platform::Window* window, MessageId id, std::uintptr_t wparam,
                             std::intptr_t lparam) {
  received.push_back({id, wparam, lparam});
  if (id == MessageId::Destroy) platform::post_quit_message(3);
  return platform::default_window_proc(window, id, wparam, lparam);
}

class HeadlessWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    received.clear();
    // Reset before the window is made, so the new window starts from fresh automation state rather
    // than what an earlier test set.
    platform::reset_automation();
    // Create is dispatched during this call, which is why received holds exactly Create right
    // after SetUp.
    window = platform::create_window({"QORV", recording_proc}, "QORV", 640, 480);
    ASSERT_NE(window, nullptr);
  }
  void TearDown() override { platform::free_window(window); }

  // Dispatches the waiting messages; the Quit message's code, or -1 when none came.
  int pump() {
    platform::Message msg;
    // peek_message reports whether a message waits; get_message returns false only for Quit, whose
    // wparam carries the code, e.g. 3 after a Destroy.
    while (platform::peek_message()) {
      if (!platform::get_message(msg)) return static_cast<int>(msg.wparam);
      platform::dispatch_message(msg);
    }
    return -1;
  }

  // Only the ids in arrival order, so tests can compare whole message sequences.
  std::vector<MessageId> ids() const {
    std::vector<MessageId> out;
    for (const Received& r : received) out.push_back(r.id);
    return out;
  }

  platform::Window* window = nullptr;
};

TEST_F(HeadlessWindow, SendsCreateAndShowsA640By480Rect) {
  EXPECT_EQ(ids(), std::vector<MessageId>{MessageId::Create});
  platform::WindowRect r = platform::get_window_rect(window);
  EXPECT_EQ(r.right - r.left, 640);
  EXPECT_EQ(r.bottom - r.top, 480);
}

TEST_F(HeadlessWindow, DeliversTypedTextAsBig5Characters) {
  InputEvent text;
  text.kind = InputEvent::Kind::Text;
  // Three characters give three messages: single-byte ones as Char, the multibyte one as a single
  // ImeChar holding its Big5 code.
  text.text = "a\xe4\xb8\xad%";  // "a中%"
  platform::set_input_events({text});
  received.clear();
  pump();
  ASSERT_EQ(received.size(), 3u);
  EXPECT_EQ(received[0].id, MessageId::Char);
  EXPECT_EQ(received[0].wparam, std::uintptr_t{'a'});
  EXPECT_EQ(received[1].id, MessageId::ImeChar);
  EXPECT_EQ(received[1].wparam, std::uintptr_t{0xA4A4});  // "中" in Big5
  EXPECT_EQ(received[2].id, MessageId::Char);
  EXPECT_EQ(received[2].wparam, std::uintptr_t{'%'});
}

TEST_F(HeadlessWindow, DeliversAFramesEventsOnceThatFrameIsNext) {
  InputEvent down;
  // Frame 2 is reached by the second count_frame: pumps before it deliver nothing, the pump after
  // it delivers the KeyDown, and later pumps do not repeat it.
  down.frame = 2;
  down.kind = InputEvent::Kind::Down;
  down.key = 13;
  platform::set_input_events({down});
  received.clear();
  pump();
  platform::count_frame();
  pump();
  EXPECT_TRUE(received.empty());
  platform::count_frame();
  pump();
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].id, MessageId::KeyDown);
  EXPECT_EQ(received[0].wparam, 13u);
  pump();
  EXPECT_EQ(received.size(), 1u) << "delivered once";
}

// With Alt held keys arrive as system keys; Alt + F4 becomes the close command, then Close,
// and the default handling of Close destroys the window.
TEST_F(HeadlessWindow, AltF4ClosesTheWindowThroughTheDefaultHandling) {
  // Down 132, Down 141, Up 132, in that order; the test's own comment names these as Alt and F4.
  std::vector<InputEvent> events(3);
  events[0].kind = InputEvent::Kind::Down;
  events[0].key = 132;
  events[1].kind = InputEvent::Kind::Down;
  events[1].key = 141;
  events[2].kind = InputEvent::Kind::Up;
  events[2].key = 132;
  platform::set_input_events(events);
  received.clear();
  // The 3 is the Quit code recording_proc posts on Destroy.
  EXPECT_EQ(pump(), 3);
  ASSERT_GE(received.size(), 4u);
  EXPECT_EQ(received[0].id, MessageId::SysKeyDown);
  EXPECT_EQ(received[1].id, MessageId::SysKeyDown);
  EXPECT_EQ(received[1].wparam, 141u);
  EXPECT_NE(received[1].lparam & platform::KeyAltHeld, 0);
  EXPECT_EQ(received[2].id, MessageId::SysKeyUp);
  EXPECT_EQ(received[3].id, MessageId::SysCommand);
  EXPECT_EQ(received[4].id, MessageId::Close);
  EXPECT_EQ(received[5].id, MessageId::Destroy);
  EXPECT_TRUE(platform::window_destroyed(window));
}

TEST_F(HeadlessWindow, F4WithoutAltAndF10DoNotClose) {
  std::vector<InputEvent> events(2);
  events[0].kind = InputEvent::Kind::Down;
  events[0].key = 141;
  events[1].kind = InputEvent::Kind::Down;
  events[1].key = 147;
  // Neither key ends in SysCommand, so no Quit comes and pump() returns -1.
  platform::set_input_events(events);
  received.clear();
  EXPECT_EQ(pump(), -1);
  EXPECT_EQ(ids(), (std::vector<MessageId>{MessageId::KeyDown, MessageId::SysKeyDown}));
  EXPECT_FALSE(platform::window_destroyed(window));
}

TEST_F(HeadlessWindow, FrameLimitAsksTheWindowToClose) {
  // With a limit of 2, the first counted frame leaves the window alone; the second sends
  // SysCommand, then Close and Destroy, whose Quit gives 3.
  platform::set_frame_limit(2);
  platform::count_frame();
  received.clear();
  EXPECT_EQ(pump(), -1);
  platform::count_frame();
  EXPECT_EQ(pump(), 3);
  EXPECT_EQ(ids(),
            (std::vector<MessageId>{MessageId::SysCommand, MessageId::Close, MessageId::Destroy}));
}

TEST_F(HeadlessWindow, ADestroyedWindowGetsNothingMore) {
  // Posted before the destroy: the check below shows it is never dispatched.
  platform::post_message(window, MessageId::Command);
  platform::destroy_window(window);
  received.clear();
  // A second destroy sends no second Destroy, and posts and sends to the destroyed window are
  // dropped, send_message answering 0.
  platform::destroy_window(window);
  platform::post_message(window, MessageId::Command);
  EXPECT_EQ(platform::send_message(window, MessageId::Command), 0);
  EXPECT_EQ(pump(), 3) << "only the Quit of the first Destroy remains";
  EXPECT_TRUE(received.empty());
}

}  // namespace
