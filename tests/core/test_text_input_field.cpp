// The text input field: editing through window messages, Big5 character boundaries, a full
// field, the refused markup byte, and reading and replacing the text.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>

#include "core/text_input_field.h"
#include "platform/automation.h"
#include "platform/automation_seams.h"
#include "platform/window.h"
#include "tests/fixtures/dummy_video.h"

namespace {

using platform::MessageId;

// Each is one two-byte Big5 character, lead byte then trail byte. The cases build texts from them,
// so offsets, cursors and capacities all count bytes, two per such character.
const std::string kOne = "\xA4\x40";  // "一"
const std::string kMid = "\xA4\xA4";  // "中"

// These are the key codes that KeyDown messages carry in wparam, given the same numbers the
// default bindings use for the logical keys, for example 134 for Left and 152 for Home.
constexpr int kBackspace = 8, kEnter = 13, kEscape = 27, kLeft = 134, kRight = 135, kInsert = 150,
              kDelete = 151, kHome = 152, kEnd = 153;

// One window message as the tests replay it. The field is always called with a null window and an
// lparam of 0.
struct Msg {
  MessageId id;
  std::uintptr_t wparam;
};
Msg key(int k) { return {MessageId::KeyDown, std::uintptr_t(k)}; }
Msg chr(unsigned char c) { return {MessageId::Char, c}; }
// Packs a two-byte character into one wparam, with the lead byte high and the trail byte low. kOne
// becomes 0xA440, the value OnlyImeCharIsConsumed passes directly.
Msg ime(const std::string& big5) {
  return {MessageId::ImeChar, std::uintptr_t(static_cast<unsigned char>(big5[0])) << 8 |
                                  static_cast<unsigned char>(big5[1])};
}

// get_text always ends the buffer with a zero, so it converts straight to std::string. 300 bytes
// is well above the largest capacity used here, which is 20.
std::string text_of(const TextInputField& field) {
  char buf[300];
  field.get_text(buf, sizeof buf);
  return buf;
}

// Puts the cursor at byte offset `cursor`, walking from the start with cursor_right.
void place_cursor(TextInputField& field, int cursor) {
  // The cursor is first walked fully left, so it starts at 0 whatever the constructor set. It then
  // steps right one whole character at a time, so an offset inside a two-byte character is never
  // reached and the ASSERT fails. Being inside a helper, that ASSERT returns only from
  // place_cursor, and the test goes on.
  while (field.cursor_left()) {
  }
  while (field.get_cursor() < cursor && field.cursor_right()) {
  }
  ASSERT_EQ(field.get_cursor(), cursor);
}

// The starting state is text, capacity in bytes and cursor offset. The messages are applied in
// order, and then the resulting text and cursor are checked.
struct EditCase {
  const char* name;
  std::string text;
  int capacity;
  int cursor;
  std::vector<Msg> messages;
  std::string want_text;
  int want_cursor;
};

// Worked example: "abcde" with capacity 5 and the cursor at 2, then X, gives "abXcde", six bytes.
// The last byte is pushed out, leaving "abXcd" with the cursor at 3. For "ab"+kOne with capacity
// 4, typing X at 0 pushes out the whole two-byte character, not just its trail, leaving "Xab".
TEST(TextInputField, EditsByMessages) {
  // clang-format off
  const EditCase cases[] = {
      {"typing into the middle of a full field pushes the tail out",
       "abcde", 5, 2, {chr('X')}, "abXcd", 3},
      {"the field stays within its capacity: End after the pushed-out tail",
       "abcde", 5, 2, {chr('X'), key(kEnd)}, "abXcd", 5},
      {"typing at the end of a full field inserts nothing",
       "abcde", 5, 5, {chr('X')}, "abcde", 5},
      {"a Big5 character is inserted whole",
       "abc", 5, 3, {ime(kOne)}, "abc" + kOne, 5},
      {"a Big5 character that does not fit is not inserted",
       "abcd", 5, 4, {ime(kOne)}, "abcd", 4},
      {"the tail loses a whole two-byte character at its end",
       "ab" + kOne, 4, 0, {chr('X')}, "Xab", 1},
      {"Backspace after a Big5 character removes both bytes",
       kOne + kMid, 4, 2, {key(kBackspace)}, kMid, 0},
      {"Backspace at the start removes the first character",
       kOne + kMid, 4, 0, {key(kBackspace)}, kMid, 0},
      {"Delete before a Big5 character removes both bytes",
       kOne + kMid, 4, 2, {key(kDelete)}, kOne, 2},
      {"Delete at the end does nothing",
       "ab", 4, 2, {key(kDelete)}, "ab", 2},
      {"Left from offset 2 over one Big5 character reaches 0",
       kOne + "b", 3, 2, {key(kLeft)}, kOne + "b", 0},
      {"Left steps over a Big5 character whole",
       "a" + kOne, 3, 3, {key(kLeft)}, "a" + kOne, 1},
      {"Right steps over a Big5 character whole",
       "a" + kOne + "b", 4, 1, {key(kRight)}, "a" + kOne + "b", 3},
      {"0x81 and 0xFE lead two-byte characters",
       "\x81\x40\xFE\x40", 4, 0, {key(kRight), key(kRight)}, "\x81\x40\xFE\x40", 4},
      {"Right at the end stays",
       "ab", 4, 2, {key(kRight)}, "ab", 2},
      {"End and Home walk whole characters",
       "a" + kOne + "b", 4, 1, {key(kEnd)}, "a" + kOne + "b", 4},
      {"Home from the end",
       "a" + kOne + "b", 4, 4, {key(kHome)}, "a" + kOne + "b", 0},
      {"'%' is refused",
       "ab", 5, 1, {chr('%')}, "ab", 1},
      {"control bytes are ignored",
       "ab", 5, 1, {chr('\r'), chr('\x1E')}, "ab", 1},
      {"Insert keeps inserting",
       "ab", 5, 1, {key(kInsert), chr('X')}, "aXb", 2},
      {"a lead byte and an ASCII trail by Char make one character",
       "", 5, 0, {chr(0xA4), chr('@')}, kOne, 2},
      {"a lead byte followed by an invalid trail byte still pairs with it",
       "", 5, 0, {chr(0xA4), chr('1'), key(kLeft)}, "\xA4" "1", 0},
      {"while a trail byte is due, bytes of 0x80 and more are dropped",
       "", 5, 0, {chr(0xA4), chr(0xA4), chr('a'), chr('b')}, "\xA4" "ab", 3},
      {"0x80 counts as a lead byte: a second one is dropped while the trail is due",
       "", 5, 0, {chr(0x80), chr(0x80), chr('a')}, "\x80" "a", 2},
      {"0x1F is the first byte typed in", "", 5, 0, {chr(0x1F)}, "\x1F", 1},
      {"after an ASCII character a lead byte starts a Big5 character",
       "", 5, 0, {chr('a'), chr(0xA4), chr('@')}, "a" + kOne, 3},
      {"after a whole Big5 character a lead byte starts the next",
       "", 5, 0, {chr(0xA4), chr('@'), chr(0xA4), chr('@')}, kOne + kOne, 4},
      {"a one-byte ImeChar inserts nothing",
       "ab", 5, 1, {{MessageId::ImeChar, 'X'}}, "ab", 1},
  };
  // clang-format on
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.name);
    // pending_lead_byte lives outside any field and survives between them. A lead byte left over
    // by one case would pair with the next case's first byte, so it is cleared before each field
    // is built.
    pending_lead_byte = 0;
    // The arguments are the starting text, the capacity, then the x and y that get_x and get_y
    // return.
    TextInputField field(c.text.c_str(), c.capacity, 0, 0);
    place_cursor(field, c.cursor);
    for (const Msg& m : c.messages) field.on_message(nullptr, m.id, m.wparam, 0);
    EXPECT_EQ(text_of(field), c.want_text);
    EXPECT_EQ(field.get_cursor(), c.want_cursor);
  }
}

// Only ImeChar returns 0, which field_window_proc below takes as consumed. Char and KeyDown return
// 1 yet still edit the field: ImeChar inserts kOne, 'a' follows it, and Left and KeyUp move the
// cursor without changing the text.
TEST(TextInputField, OnlyImeCharIsConsumed) {
  TextInputField field("", 10, 0, 0);
  EXPECT_EQ(field.on_message(nullptr, MessageId::ImeChar, 0xA440, 0), 0);
  EXPECT_EQ(field.on_message(nullptr, MessageId::Char, 'a', 0), 1);
  EXPECT_EQ(field.on_message(nullptr, MessageId::KeyDown, kLeft, 0), 1);
  EXPECT_EQ(field.on_message(nullptr, MessageId::InputLangChange, 0, 0x0404), 1);
  EXPECT_EQ(field.on_message(nullptr, MessageId::KeyUp, kLeft, 0), 1);
  EXPECT_EQ(text_of(field), kOne + "a");
}

// Enter sets kEntered and a later Escape overrides it with kEscaped. set_result stores whatever it
// is given, and none of this touches the text.
TEST(TextInputField, EnterAndEscapeSetTheResult) {
  TextInputField field("ab", 10, 0, 0);
  EXPECT_EQ(field.get_result(), TextInputField::kEditing);
  field.on_message(nullptr, MessageId::KeyDown, kEnter, 0);
  EXPECT_EQ(field.get_result(), TextInputField::kEntered);
  field.on_message(nullptr, MessageId::KeyDown, kEscape, 0);
  EXPECT_EQ(field.get_result(), TextInputField::kEscaped);
  field.set_result(0);
  EXPECT_EQ(field.get_result(), 0);
  EXPECT_EQ(text_of(field), "ab");
}

TEST(TextInputField, TypedCharactersAfterInputLanguageChangeStillArrive) {
  TextInputField field("", 10, 0, 0);
  field.on_message(nullptr, MessageId::InputLangChange, 0, 0x0404);
  field.on_message(nullptr, MessageId::Char, 'a', 0);
  EXPECT_EQ(text_of(field), "a");
}

// The constructor and set_text truncate alike, keeping only whole characters. With capacity 3,
// "a"+kOne fits all three bytes. With capacity 2 the lead byte would lose its trail, so only "a"
// is kept. A capacity of zero or less keeps nothing.
TEST(TextInputField, KeepsWholeCharactersOfALongerText) {
  struct Case {
    std::string text;
    int capacity;
    std::string want;
  } cases[] = {
      {"a" + kOne + "b", 3, "a" + kOne},
      {"a" + kOne, 2, "a"},  // the lead byte whose trail does not fit is dropped
      {"abc", 0, ""},
      {"abc", -4, ""},
  };
  for (const Case& c : cases) {
    TextInputField made(c.text.c_str(), c.capacity, 0, 0);
    EXPECT_EQ(text_of(made), c.want) << "constructor, capacity " << c.capacity;
    TextInputField set("", c.capacity, 0, 0);
    set.set_text(c.text.c_str());
    EXPECT_EQ(text_of(set), c.want) << "set_text, capacity " << c.capacity;
  }
}

// set_text pulls the cursor back to the new end (6 becomes 2), so the next Char lands after "ab".
// A cursor that would fall inside a two-byte character goes to 0, its start, and a cursor already
// on a boundary of the new text stays where it is.
TEST(TextInputField, SetTextBringsTheCursorBackIntoTheText) {
  TextInputField field("abcdef", 10, 0, 0);
  place_cursor(field, 6);
  field.set_text("ab");
  EXPECT_EQ(field.get_cursor(), 2);
  field.on_message(nullptr, MessageId::Char, 'X', 0);  // lands where it is shown
  EXPECT_EQ(text_of(field), "abX");

  place_cursor(field, 1);
  field.set_text(kOne.c_str());  // offset 1 would lie inside the character
  EXPECT_EQ(field.get_cursor(), 0);

  place_cursor(field, 2);
  field.set_text("abcd");  // a cursor inside the new text stays
  EXPECT_EQ(field.get_cursor(), 2);
}

// get_text writes at most size bytes, zero-filling whatever it does not use, never writes
// buf[size], and returns 1. Size 5 leaves four text bytes, "ab"+kOne. Size 4 leaves three, which
// would split kOne, so only "ab" is written. Size 0 writes nothing.
TEST(TextInputField, GetTextAlwaysEndsWithAZero) {
  TextInputField field(("ab" + kOne + "c").c_str(), 10, 0, 0);
  struct Case {
    int size;
    std::string want;
  } cases[] = {{64, "ab" + kOne + "c"},
               {6, "ab" + kOne + "c"},
               {5, "ab" + kOne},
               {4, "ab"},
               {3, "ab"},
               {1, ""}};
  for (const Case& c : cases) {
    char buf[70];
    std::memset(buf, 'Z', sizeof buf);
    EXPECT_EQ(field.get_text(buf, c.size), 1);
    EXPECT_EQ(std::string(buf), c.want) << c.size;
    for (int i = int(c.want.size()); i < c.size; ++i) EXPECT_EQ(buf[i], 0) << c.size << " at " << i;
    EXPECT_EQ(buf[c.size], 'Z') << "written past the size " << c.size;
  }
  char untouched = 'Z';
  field.get_text(&untouched, 0);
  EXPECT_EQ(untouched, 'Z');
}

// The capacity limits the stored text itself, so a 16-byte buffer still receives only four bytes.
TEST(TextInputField, GetTextStopsAtTheCapacity) {
  TextInputField field("abcdef", 4, 0, 0);
  char buf[16];
  field.get_text(buf, sizeof buf);
  EXPECT_STREQ(buf, "abcd");
}

// fit_chars returns how many bytes of s fit within limit without splitting a two-byte character.
// For example, "a"+kOne with limit 2 gives 1, and kOne+kMid with limit 3 gives 2. A limit of zero
// or less gives 0.
TEST(TextInputField, FitCharsCountsWholeCharacters) {
  struct Case {
    std::string s;
    int limit, want;
  } cases[] = {
      {"abc", 2, 2},       {"a" + kOne, 2, 1}, {"a" + kOne, 3, 3},
      {kOne + kMid, 3, 2}, {"a\xA4", 5, 2},  // a lead byte before the terminator counts as one byte
      {"", 5, 0},          {"abc", 0, 0},      {"abc", -1, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TextInputField::fit_chars(c.s.c_str(), c.limit), c.want) << c.s << " " << c.limit;
}

// After set_insert_mode(0), get_insert_mode still reads 1, matching the Insert edit case, where
// typing still inserts.
TEST(TextInputField, KeepsPositionAndInsertMode) {
  TextInputField field("", 10, 10, 380);
  EXPECT_EQ(field.get_x(), 10);
  EXPECT_EQ(field.get_y(), 380);
  field.set_insert_mode(0);
  EXPECT_EQ(field.get_insert_mode(), 1);
}

// The host's text input (and with it an input method's window) is on exactly while a field is
// open: opening the first turns it on, closing the last turns it off, so that no input method
// pops up over the game while keys only move and act. Seen on SDL's dummy video driver.
TEST(TextInputField, HostTextInputIsOnWhileAFieldIsOpen) {
  // The check needs SDL video, which DummyVideo brings up offscreen. When that fails, the test
  // skips rather than fails.
  fixtures::DummyVideo video;
  if (!video.up()) GTEST_SKIP() << "no offscreen SDL video: " << video.error();
  auto first = std::make_unique<TextInputField>("", 10, 0, 0);
  EXPECT_TRUE(SDL_IsTextInputActive()) << "the first field opened";
  auto second = std::make_unique<TextInputField>("", 10, 0, 0);
  // Closing one of two open fields must leave text input on. The host state follows whether any
  // field is open, not which field opened or closed last.
  first.reset();
  EXPECT_TRUE(SDL_IsTextInputActive()) << "one field is still open";
  second.reset();
  EXPECT_FALSE(SDL_IsTextInputActive()) << "the last field closed";
}

// Typed text on its whole way: the host's UTF-8 becomes the window's Char and ImeChar messages,
// and the field receives the right Big5 bytes.
TextInputField* typing_field = nullptr;

// Each message reaches the field first. When the field returns 0 the message is finished and the
// default processing is skipped; every other message also goes on to default_window_proc.
std::intptr_t field_window_proc(platform::Window* window, MessageId id, std::uintptr_t wparam,
                                std::intptr_t lparam) {
  if (typing_field && typing_field->on_message(window, id, wparam, lparam) == 0) return 1;
  return platform::default_window_proc(window, id, wparam, lparam);
}

TEST(TextInputField, TypedUtf8ArrivesAsBig5) {
  platform::reset_automation();
  platform::Window* window = platform::create_window({"QORV", field_window_proc}, "QORV", 640, 480);
  ASSERT_NE(window, nullptr);
  TextInputField field("", 20, 0, 0);
  // The global pointer is set only while the field is alive and cleared before the field leaves
  // scope, so the proc never reaches a destroyed field.
  typing_field = &field;
  platform::InputEvent typed;
  typed.kind = platform::InputEvent::Kind::Text;
  typed.text =
      "\xE4\xB8\x80"
      "a\xE4\xB8\xAD%\xE2\x82\xAC\xF0\x9F\x98\x80"
      "b";  // "一a中%€😀b"
  // The whole UTF-8 string arrives as one Text event. The loop dispatches every message it
  // produces before the text is read.
  platform::set_input_events({typed});
  platform::Message msg;
  while (platform::peek_message() && platform::get_message(msg)) platform::dispatch_message(msg);
  // '%' is refused by the field; the emoji has no Big5 form and never arrives.
  EXPECT_EQ(text_of(field), kOne + "a" + kMid +
                                "\xA3\xE1"
                                "b");  // "一a中€b"
  // The cursor counts bytes: kOne 2, 'a' 1, kMid 2, the two-byte character before 'b' 2, and 'b'
  // 1, giving 8, the end of the text.
  EXPECT_EQ(field.get_cursor(), 8);
  typing_field = nullptr;
  platform::free_window(window);
}

}  // namespace
