// The bounded script cursor: reads, texts, lists, tables and jumps stay inside the script.
#include "script/script_cursor.h"

#include <gtest/gtest.h>

#include <vector>

namespace script_cursor_test {
namespace {

std::vector<std::uint8_t> body() {
  // A table of two entries (8 bytes), then words, a text, a list and a table.
  return {0, 0, 0, 0, 0, 0, 0, 0,                  // table
          0x34, 0x12, 0xFE, 0xFF, 0xFF, 0xFF,       // 0x1234, -2, start of a -1...
          0xFF, 0xFF, 'a', '%', 'Q', 7, 0, 0xFF, 0xFF};
}

TEST(ScriptCursor, ReadsWordsTextsAndListsInsideTheScript) {
  auto b = body();
  ScriptCursor c(b.data(), b.size(), 8, 8);
  ASSERT_TRUE(c.ok());
  EXPECT_EQ(c.u16(), 0x1234);
  EXPECT_EQ(c.s16(), -2);
  EXPECT_EQ(c.table_count(), 0u) << "a -1 right at the cursor";
  EXPECT_EQ(c.i32(), -1);
  auto t = c.text();
  EXPECT_EQ(std::string(t.begin(), t.end()), "a%Q");
  EXPECT_EQ(c.word_list(), 1u);
  EXPECT_EQ(c.pos(), b.size());
  EXPECT_TRUE(c.ok());
  c.u16();
  EXPECT_FALSE(c.ok()) << "past the end";
}

TEST(ScriptCursor, MissingEndsFail) {
  std::vector<std::uint8_t> b{0, 0, 0, 0, 'a', 'b', 1, 0};
  for (int kind = 0; kind < 3; ++kind) {
    ScriptCursor c(b.data(), b.size(), 4, 4);
    if (kind == 0) c.text();
    if (kind == 1) c.word_list();
    if (kind == 2) c.table_count();
    EXPECT_FALSE(c.ok()) << kind;
  }
}

TEST(ScriptCursor, JumpsLandBetweenTheTableAndTheLastWord) {
  auto b = body();
  struct Case {
    std::size_t origin;
    std::int64_t d;
    bool ok;
  } cases[] = {{10, -2, true}, {10, -3, false}, {10, 11, true}, {10, 12, false}, {10, -11, false},
               {10, std::int64_t(1) << 40, false}, {10, -(std::int64_t(1) << 40), false}};
  for (const Case& c : cases) {
    ScriptCursor cur(b.data(), b.size(), 8, 8);
    EXPECT_EQ(cur.jump(c.origin, c.d), c.ok) << c.d;
  }
  ScriptCursor none(nullptr, 0, 0, 0);
  EXPECT_FALSE(none.ok());
  ScriptCursor in_table(b.data(), b.size(), 8, 4);
  EXPECT_FALSE(in_table.ok()) << "table bytes never run";
}

// A file's script count is its table's length: the smallest entry (where the first script
// begins) over 4; a file too short for one entry has none.
TEST(ScriptCursor, AFilesScriptCountIsItsTableLength) {
  const struct Case {
    std::vector<std::uint8_t> file;
    std::uint16_t count;
  } cases[] = {{{4, 0, 0, 0}, 1},                             // one entry: an empty script at the end
               {{12, 0, 0, 0, 8, 0, 0, 0, 12, 0, 0, 0}, 2},  // the second entry is the least
               // scripts stored out of order: the third is the one right after the table
               {{20, 0, 0, 0, 24, 0, 0, 0, 12, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, 3},
               {{4, 0, 0}, 0},
               // the first script begins with words smaller than the table: they are no entries
               {{12, 0, 0, 0, 14, 0, 0, 0, 16, 0, 0, 0, 2, 0, 0, 0, 0xFF, 0xFF}, 3},
               // the last word the table could hold points back at itself: the table ends before it
               {{12, 0, 0, 0, 16, 0, 0, 0, 8, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}, 2},
               {{}, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.size());
    EXPECT_EQ(script_table_count(ByteReader(c.file.data(), c.file.size())), c.count);
  }
}

TEST(ScriptCursor, MarksAreWrittenOnlyInsideTheScript) {
  auto b = body();
  ScriptCursor c(b.data(), b.size(), 8, 8);
  c.put_u16(8, 0x8000);
  c.put_u16(b.size() - 1, 0x1111);
  EXPECT_EQ(b[9], 0x80);
  EXPECT_EQ(b.back(), 0xFF);
}

// A read that does not fit, or any read once the cursor has failed, gives 0 (the operands a
// truncated opcode passes on, as a battle's camera goal) and leaves the cursor failed.
TEST(ScriptCursor, AReadThatFailsGivesZero) {
  // The table (4 bytes), then 0x1234 and three bytes of 0xFF.
  std::vector<std::uint8_t> b{0, 0, 0, 0, 0x34, 0x12, 0xFF, 0xFF, 0xFF};
  const struct {
    const char* read;
    bool fail_first;  // an earlier read past the end has failed the cursor
    std::int64_t (*value)(ScriptCursor&);
  } reads[] = {
      {"a word past the end", false, [](ScriptCursor& c) {
         c.u16(), c.u16();
         return std::int64_t(c.u16());
       }},
      {"a long over the end", false, [](ScriptCursor& c) {
         c.u16();
         return std::int64_t(c.i32());
       }},
      {"a word at a place past the end", false, [](ScriptCursor& c) { return std::int64_t(c.u16_at(8)); }},
      {"a long at a place over the end", false, [](ScriptCursor& c) { return std::int64_t(c.i32_at(6)); }},
      {"a word after a failure", true, [](ScriptCursor& c) { return std::int64_t(c.u16()); }},
      {"a long after a failure", true, [](ScriptCursor& c) { return std::int64_t(c.i32()); }},
      {"a word at a place after a failure", true, [](ScriptCursor& c) { return std::int64_t(c.u16_at(4)); }},
      {"a long at a place after a failure", true, [](ScriptCursor& c) { return std::int64_t(c.i32_at(4)); }},
  };
  for (const auto& r : reads) {
    SCOPED_TRACE(r.read);
    ScriptCursor c(b.data(), b.size(), 4, 4);
    if (r.fail_first) c.u16_at(9);
    EXPECT_EQ(r.value(c), 0);
    EXPECT_FALSE(c.ok());
  }
}

// The bounds reach the body's ends: with no table a jump to the first byte lands, and a table
// whose end mark fills the body's last four bytes is counted.
TEST(ScriptCursor, TheBodysFirstAndLastBytesAreInside) {
  std::vector<std::uint8_t> b{1, 0, 2, 0, 0xFF, 0xFF, 0xFF, 0xFF};
  ScriptCursor from_start(b.data(), b.size(), 0, 2);
  EXPECT_TRUE(from_start.jump(2, -2));
  EXPECT_EQ(from_start.pos(), 0u);
  ScriptCursor table(b.data(), b.size(), 0, 0);
  EXPECT_EQ(table.table_count(), 1u);
  EXPECT_TRUE(table.ok());
}

}  // namespace
}  // namespace script_cursor_test
