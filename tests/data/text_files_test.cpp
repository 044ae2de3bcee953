// The data files' common form: text copies, Mission.gll, Name.gll, and loading once.
#include <cstring>
#include <string>

#include "core/mem_mgr.h"
#include "data/data_file.h"
#include "data/mission_name.h"
#include "data/mission_name_seams.h"
#include "tests/data/data_test.h"
#include "tests/fixtures/text_table_writer.h"

namespace {
using namespace fixtures;

std::string text_of(PoolText t) {
  char out[512];
  return read_Item_str(t, out, sizeof out) ? std::string(out) : std::string("<none>");
}

struct CopyCase {
  const char* what;
  std::string src;
  std::size_t dst_size;
  int consumed;
  std::string copied;
};

TEST(ReadItemStr, CopiesToTheMarkCutsOnCharactersAndStopsAtEndMarks) {
  const CopyCase cases[] = {
      {"two letters", "ab%Qxy", 16, 4, "ab"},
      {"an end word first", "\xFF\xFF" "ab%Q", 16, 0, ""},
      {"an end word inside", "ab\xFF\xFF%Q", 16, 0, "ab"},
      {"no mark before the end of the bytes", "abc", 16, 0, "abc"},
      {"cut to the buffer", "abcdef%Q", 4, 8, "abc"},
      {"a character across the cut", "a\xA4\x40\xA4\x40%Q", 5, 7, "a\xA4\x40"},
      {"0xFF leads no character: it fits alone before the cut", "ab\xFF" "cd%Q", 4, 7, "ab\xFF"},
      {"a trail byte that looks like a percent sign is not one", "\xA4%Q", 16, 3, "\xA4"},
      {"empty text", "%Q", 16, 2, ""},
  };
  for (const CopyCase& c : cases) {
    char dst[32];
    std::memset(dst, 'z', sizeof dst);
    std::span<const std::uint8_t> src(reinterpret_cast<const std::uint8_t*>(c.src.data()), c.src.size());
    EXPECT_EQ(read_Item_str(src, dst, c.dst_size), c.consumed) << c.what;
    EXPECT_EQ(std::string(dst), c.copied) << c.what;
  }
}

class TextFiles : public data_test::DataTest {};

TEST_F(TextFiles, MissionsAreNumberedFromOneAndBoundedByTheirTable) {
  write("Mission.gll", mission_gll({"first%N", "second"}));
  open_mission_data();
  EXPECT_EQ(text_of(get_mission(1)), "first%N");
  EXPECT_EQ(text_of(get_mission(2)), "second");
  EXPECT_TRUE(get_mission(0).empty());
  EXPECT_TRUE(get_mission(3).empty());  // past the table: its texts are not read as offsets
  EXPECT_TRUE(get_mission(65535).empty());
}

// Long texts put offsets above 255 into the table: every mission is still found, the last too.
TEST_F(TextFiles, EveryMissionOfALongFileIsFound) {
  const std::vector<std::string> texts = {std::string(4074, 'a'), std::string(254, 'b'), "three", "four",
                                          "five"};
  write("Mission.gll", mission_gll(texts));
  open_mission_data();
  EXPECT_EQ(text_of(get_mission(3)), "three");
  EXPECT_EQ(text_of(get_mission(5)), "five");
  EXPECT_TRUE(get_mission(6).empty());
}

TEST_F(TextFiles, NamesWithoutTextAnswerNone) {
  write("Name.gll", name_gll({{2, "two"}, {13, "\xACY"}}));
  open_Name_data();
  EXPECT_TRUE(get_Name(1).empty());
  EXPECT_EQ(text_of(get_Name(2)), "two");
  EXPECT_TRUE(get_Name(12).empty());
  EXPECT_EQ(text_of(get_Name(13)), "\xACY");
  EXPECT_TRUE(get_Name(14).empty());
  EXPECT_TRUE(messages().empty());
}

TEST_F(TextFiles, LookupsOnMissingFilesAnswerNone) {
  open_mission_data();
  open_Name_data();
  EXPECT_TRUE(get_mission(1).empty());
  EXPECT_TRUE(get_Name(1).empty());
  EXPECT_EQ(messages(),
            (std::vector<std::string>{"open_mission_data(..)\xBF\xF9\xBB~  \xB5L\xAAk\xB6}\xB1\xD2 mission.gll",
                                      "open_Name_data(..)\xBF\xF9\xBB~  \xB5L\xAAk\xB6}\xB1\xD2 Name.gll"}));
}

TEST_F(TextFiles, AFileShorterThanItsHeaderLoadsNothing) {
  write("Mission.gll", Bytes(10, 0));
  open_mission_data();
  EXPECT_FALSE(gmMission);
  EXPECT_TRUE(get_mission(1).empty());
  EXPECT_EQ(messages().size(), 1u);
}

// Installing a file image over a loaded one (as the fuzz targets do, one image after another)
// frees the pool it replaces.
TEST_F(TextFiles, InstallingOverALoadedFileFreesTheOldPool) {
  const struct {
    const char* what;
    Bytes file;
    bool (*install)(std::span<const std::uint8_t>);
    void (*close)();
  } cases[] = {
      {"Mission.gll", mission_gll({"one"}), install_mission_data, close_mission_data},
      {"Name.gll", name_gll({{1, "one"}}), install_Name_data, close_Name_data},
  };
  for (const auto& c : cases) {
    const int blocks = mem_mgr.blocks_in_use();
    ASSERT_TRUE(c.install(c.file)) << c.what;
    ASSERT_TRUE(c.install(c.file)) << c.what;
    c.close();
    EXPECT_EQ(mem_mgr.blocks_in_use(), blocks) << c.what;
  }
}

TEST_F(TextFiles, AStrayOffsetIsNotFollowedOutOfThePool) {
  Bytes file = mission_gll({"one", "two"});
  file[16 + 4] = 0xFF, file[16 + 5] = 0xFF, file[16 + 6] = 0xFF, file[16 + 7] = 0x0F;  // mission 2
  write("Mission.gll", file);
  open_mission_data();
  EXPECT_EQ(text_of(get_mission(1)), "one");
  EXPECT_TRUE(get_mission(2).empty());
}

TEST_F(TextFiles, OpenersReadOnceUntilClosed) {
  write("Mission.gll", mission_gll({"old"}));
  write("Name.gll", name_gll({{1, "old"}}));
  open_mission_data();
  open_Name_data();
  write("Mission.gll", mission_gll({"new"}));
  write("Name.gll", name_gll({{1, "new"}}));
  open_mission_data();
  open_Name_data();
  EXPECT_EQ(text_of(get_mission(1)), "old");
  EXPECT_EQ(text_of(get_Name(1)), "old");
  close_mission_data();
  close_Name_data();
  EXPECT_FALSE(gmMission);
  EXPECT_FALSE(gmName);
  open_mission_data();
  open_Name_data();
  EXPECT_EQ(text_of(get_mission(1)), "new");
  EXPECT_EQ(text_of(get_Name(1)), "new");
}

// The "%Q" mark ends a text only when both its bytes lie in the bytes given: a caller that hands
// over part of a buffer never has a mark found across the part's end.
TEST(FindTextEnd, TheMarkLiesWholeInsideTheBytesGiven) {
  const std::string buffer = "ab%Qcd%";
  const struct {
    std::size_t length;
    long end;
  } cases[] = {{7, 2}, {4, 2}, {3, -1}, {2, -1}, {0, -1}};
  for (const auto& c : cases) {
    std::span<const std::uint8_t> part(reinterpret_cast<const std::uint8_t*>(buffer.data()), c.length);
    EXPECT_EQ(find_text_end(part), c.end) << c.length;
  }
  std::span<const std::uint8_t> from_mark(reinterpret_cast<const std::uint8_t*>(buffer.data()) + 2, 2);
  EXPECT_EQ(find_text_end(from_mark), 0);  // an empty text
}

// The table ends where the first text begins, even a text right behind the table whose bytes
// read like an offset into the pool: those bytes are never taken for a further entry.
TEST_F(TextFiles, ATextRightBehindTheTableIsNoEntry) {
  const std::string looks_like_offset("\x08\0\0\0", 4);
  write("Mission.gll", mission_gll({looks_like_offset}));
  open_mission_data();
  EXPECT_EQ(get_mission(1).size(), 6u);  // the four bytes and the mark
  EXPECT_TRUE(get_mission(2).empty());
  write("Name.gll", name_gll({{2, looks_like_offset + looks_like_offset}}));
  open_Name_data();
  EXPECT_EQ(get_Name(2).size(), 10u);
  EXPECT_TRUE(get_Name(3).empty());
}

// A copy stops at the end of the bytes it is given: a mark or an end word just past them (in the
// rest of the caller's buffer) is not seen, and the text counts as unended.
TEST(ReadItemStr, AMarkJustPastTheBytesGivenIsNotSeen) {
  const struct {
    std::string buffer;
    std::size_t length;
  } cases[] = {{"ab%Q", 3}, {"ab\xFF\xFF", 3}};
  for (const auto& c : cases) {
    char dst[16];
    std::span<const std::uint8_t> part(reinterpret_cast<const std::uint8_t*>(c.buffer.data()), c.length);
    EXPECT_EQ(read_Item_str(part, dst, sizeof dst), 0) << c.buffer;
    EXPECT_EQ(std::string(dst), c.buffer.substr(0, c.length)) << c.buffer;
  }
}

}  // namespace
