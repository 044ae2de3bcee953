#include "platform/message_box.h"

#include <gtest/gtest.h>

#include "platform/backend.h"

namespace {
using platform::BoxAnswer;
using platform::BoxButtons;

TEST(MessageBox, HeadlessRecordsEachBoxAndAnswersFromTheQueue) {
  ASSERT_EQ(platform::current_backend(), platform::Backend::Headless);  // the tests' environment
  platform::clear_recorded_boxes();
  // "錯誤"
  EXPECT_EQ(platform::message_box(nullptr, "text", "\xBF\xF9\xBB\x7E", BoxButtons::Ok), BoxAnswer::Ok);
  EXPECT_EQ(platform::message_box(nullptr, "ask", "c", BoxButtons::YesNo), BoxAnswer::Yes);  // first button
  platform::queue_box_answer(BoxAnswer::No);
  EXPECT_EQ(platform::message_box(nullptr, "ask again", "c", BoxButtons::YesNo), BoxAnswer::No);
  EXPECT_EQ(platform::message_box(nullptr, "and again", "c", BoxButtons::YesNo), BoxAnswer::Yes);
  const auto& boxes = platform::recorded_boxes();
  ASSERT_EQ(boxes.size(), 4u);
  EXPECT_EQ(boxes[0].text, "text");
  EXPECT_EQ(boxes[0].caption, "\xBF\xF9\xBB\x7E");
  EXPECT_EQ(boxes[0].buttons, BoxButtons::Ok);
  EXPECT_EQ(boxes[2].text, "ask again");
  EXPECT_EQ(boxes[2].buttons, BoxButtons::YesNo);
  platform::clear_recorded_boxes();
  EXPECT_TRUE(platform::recorded_boxes().empty());
}

// A box in the game's window shows Big5 decoded as it stands until the game registers its own
// form of the text, and again once the form is taken away.
TEST(MessageBox, BoxesInTheGamesWindowShowTheRegisteredFormOfTheText) {
  const std::string big5 = "\xB4\xA3\xA5\xDC";      // "提示"
  const std::string utf8 = "\xE6\x8F\x90\xE7\xA4\xBA";  // "提示"
  EXPECT_EQ(platform::window_box_text(big5), utf8);
  platform::set_window_box_text_form([](const std::string& text) { return "<" + text + ">"; });
  EXPECT_EQ(platform::window_box_text(big5), "<" + big5 + ">");
  platform::set_window_box_text_form(nullptr);
  EXPECT_EQ(platform::window_box_text(big5), utf8);
}

}  // namespace
