// The texture file cache over kit texture folders.
#include "g3d/texture_file_cache.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "core/byte_reader.h"
#include "core/mem_mgr.h"
#include "core/paths.h"
#include "g3d/texture_file.h"
#include "g3d/texture_file_cache_seams.h"
#include "g3d/texture_index.h"
#include "gfx2d/pixel_format.h"
#include "gfx2d/rle_image.h"
#include "platform/message_box.h"
#include "platform/message_box_seams.h"
#include "tests/fixtures/rle_writer.h"
#include "tests/fixtures/sample_archives.h"
#include "tests/fixtures/temp_folder.h"
#include "tests/fixtures/texture_kit.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

const std::string kIndexMissing = "g3d_load_idx_tex(..)\xbf\xf9\xbb~  \xa7\xe4\xa4\xa3\xa8\xec\xc0\xc9\xae\xd7";  // ...錯誤  找不到檔案
const std::string kErrorCaption = "\xbf\xf9\xbb~";  // 錯誤

class TextureCache : public testing::Test {
 protected:
  // Each test gets a fresh `tex` folder inside its own temporary folder, a cache that has just
  // been started and pointed at that folder, and an empty record of message boxes. Because the
  // record starts empty, a test that expects no boxes sees only boxes its own calls raised.
  void SetUp() override {
    tex = folder_.path() / "tex";
    fs::create_directories(tex);
    g3d_FileCache_Init();
    g3d_set_texture_path(tex.string().c_str());
    platform::clear_recorded_boxes();
  }
  // Close pairs with the Init in SetUp. InitialisingTwiceIsShownAndChangesNothing relies on an
  // Init after a Close starting from an empty cache.
  void TearDown() override { g3d_FileCache_Close(); }

  // Writes the set and starts the cache as the game does (state 0x2A, category mode).
  void start(const std::map<std::uint32_t, Bytes>& textures) {
    // The files are written before the category index is loaded, because that load reads the index
    // files. AMissingIndexFileIsShownAndAMissingTextureFileIsNot shows that an index missing at
    // this point is reported at once.
    kit::write_texture_set(tex.string(), textures);
    // 0x2A is a state that loads. 0x0A differs from it only in bit 0x20, and
    // TheStateWordStoresAnyValueButLoadsOnlyWithTheNormalModelFlag shows that 0x0A loads nothing.
    g3d_set_texture_cache_state(0x2A);
    g3d_load_category_idx_tex(1);
  }

  fixtures::TempFolder folder_;  // the texture folder lives in the test's own temporary folder
  fs::path tex;
};

// Decodes the kit picture into one value per pixel and converts each non-negative value with
// rgb555_to_screen, one pixel at a time. Negative values are left as they are. The cached data is
// compared with this grid, so the cache is expected to hold pixels already in screen form.
std::vector<int> expected_grid(const Bytes& picture) {
  std::vector<int> grid = fixtures::decode_rle_picture(picture);
  for (int& v : grid) {
    if (v < 0) continue;
    std::uint16_t c = std::uint16_t(v);
    rgb555_to_screen(&c, 1);
    v = c;
  }
  return grid;
}

// Texts of the recorded message boxes, in the order they were shown.
std::vector<std::string> box_texts() {
  std::vector<std::string> texts;
  for (const auto& box : platform::recorded_boxes()) texts.push_back(box.text);
  return texts;
}

// The numbers sit on both sides of each boundary the test exercises: 9999/10000, 16999/17000,
// 29999/30000 and 32767/32768, up to 65535. Each one must come back as a type 2 entry under its
// own key, with the picture's full size and its pixels converted, and no box may be shown.
TEST_F(TextureCache, NumbersLoadFromTheirCategoryFolderOrFromTheExtraIndex) {
  std::map<std::uint32_t, Bytes> textures;
  int seed = 0;
  // The comma expression bumps the seed after each texture, so sizes vary. For example, seed 6
  // gives 4+1 by 3+2, a 5 by 5 picture.
  for (std::uint32_t n : {0u, 9999u, 10000u, 12000u, 16999u, 17000u, 20000u, 29999u, 30000u, 32767u, 32768u,
                          40000u, 65535u})
    textures[n] = kit::sample_texture(4 + seed % 5, 3 + seed % 4, seed), ++seed;
  start(textures);
  for (auto& [n, picture] : textures) {
    SCOPED_TRACE(n);
    TexCacheEntry* e = g3d_FileCache_Get(n);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->type, 2u);
    EXPECT_EQ(e->key, n);
    EXPECT_EQ(e->size, picture.size());
    EXPECT_EQ(fixtures::decode_rle_picture(e->data, e->size), expected_grid(picture));
  }
  EXPECT_TRUE(platform::recorded_boxes().empty());
}

TEST_F(TextureCache, ACategoryTextureIsNamedByItsOwnNumberNotItsOffsetInTheCategory) {
  start({{20000, kit::sample_texture(4, 4)}});
  // Under the name TX00000.TEX the lookup of 20000 fails, and after the rename back it succeeds.
  // The file name therefore carries the whole number, not 20000 less the category's first number.
  fs::rename(tex / "MAP" / "TX20000.TEX", tex / "MAP" / "TX00000.TEX");
  EXPECT_EQ(g3d_FileCache_Get(20000), nullptr);
  fs::rename(tex / "MAP" / "TX00000.TEX", tex / "MAP" / "TX20000.TEX");
  EXPECT_NE(g3d_FileCache_Get(20000), nullptr);
}

TEST_F(TextureCache, TheExtraIndexIsReadOnceAndItsPresenceFlagsDecide) {
  // Numbers from 32768 up live in the top folder, named by the number less 32768, so 32768+5 is
  // TX00005.TEX.
  start({{32768 + 5, kit::sample_texture(4, 4)}, {32768 + 9, kit::sample_texture(4, 4, 1)}});
  // A file on disk that the index does not list is not loaded.
  fs::copy_file(tex / "TX00005.TEX", tex / "TX00006.TEX");
  // TX00006.TEX exists on disk but is not flagged in the index, so the number is not loaded.
  EXPECT_EQ(g3d_FileCache_Get(32768 + 6), nullptr);
  EXPECT_NE(g3d_FileCache_Get(32768 + 5), nullptr);
  fs::remove(tex / "ALL_TEX1.IDX");
  // The index file is gone, yet 32768+9 still loads, because its flags were read when the cache
  // was started.
  EXPECT_NE(g3d_FileCache_Get(32768 + 9), nullptr) << "the index was read once";
  EXPECT_TRUE(platform::recorded_boxes().empty());
  g3d_FileCache_Clear();
  // After a clear, the next Get reads the index again, finds it missing, and shows the one box
  // checked below.
  EXPECT_EQ(g3d_FileCache_Get(32768 + 9), nullptr) << "a clearing forgets the extra index";
  EXPECT_EQ(box_texts(), std::vector<std::string>{kIndexMissing});
}

// A display restore sets the cache up again (flushed, closed, set up, the state word 42) without
// naming the folders: those the game named are kept, so the textures of ALL_TEX1.IDX still load
// after it, as those of the categories do.
TEST_F(TextureCache, ASetUpAgainKeepsTheFoldersTheGameNamed) {
  // Entries in both the category folders and the extra index are set up, so that after the restore
  // both kinds are checked.
  start({{10001, kit::sample_texture(4, 4)}, {32768 + 5, kit::sample_texture(4, 4, 1)}});
  const fs::path model = folder_.path() / "model";
  // The model path is named after start, so the Close/Init pair must keep it as well as the
  // texture path.
  g3d_set_model_path(model.string().c_str());
  ASSERT_NE(g3d_FileCache_Get(32768 + 5), nullptr);
  g3d_FileCache_Clear();
  g3d_FileCache_Close();
  g3d_FileCache_Init();
  g3d_set_texture_cache_state(0x2A);
  EXPECT_EQ(g3d_texture_path(), tex.string());
  EXPECT_EQ(g3d_model_path(), model.string());
  EXPECT_NE(g3d_FileCache_Get(32768 + 5), nullptr);
  EXPECT_NE(g3d_FileCache_Get(10001), nullptr);
  EXPECT_TRUE(platform::recorded_boxes().empty());
}

TEST_F(TextureCache, WithoutCategoryModeTheTextureFolderIndexAndTheNumberItselfServe) {
  // Only the first 65600 bytes of the kit's index are written, with prefix "AB" and no number
  // flagged.
  std::ofstream(tex / "ALL_TEX.IDX", std::ios::binary).write(
      reinterpret_cast<const char*>(kit::texture_index("AB", {}).data()), 65600);
  Bytes file = kit::tex_file(kit::sample_texture(5, 2));
  std::ofstream(tex / "AB20000.TEX", std::ios::binary).write(reinterpret_cast<const char*>(file.data()),
                                                              std::streamsize(file.size()));
  g3d_set_texture_cache_state(0x2A);
  g3d_load_category_idx_tex(0);
  // Nothing is flagged in ALL_TEX.IDX, yet 20000 loads from AB20000.TEX. In this mode the prefix
  // and the number alone name the file.
  EXPECT_NE(g3d_FileCache_Get(20000), nullptr);
}

TEST_F(TextureCache, TheSameNumberGivesTheSameEntryAndItsAgeDoesNotGrow) {
  start({{1, kit::sample_texture(4, 4, 1)}, {2, kit::sample_texture(4, 4, 2)}});
  TexCacheEntry* one = g3d_FileCache_Get(1);
  ASSERT_NE(one, nullptr);
  // Repeated Gets of one number return the same pointer and do not age it.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(g3d_FileCache_Get(1), one);
  EXPECT_EQ(one->age, 0u);
  TexCacheEntry* two = g3d_FileCache_Get(2);
  ASSERT_NE(two, nullptr);
  g3d_FileCache_Get(2);
  // Each Get of entry 2 aged entry 1 by one. The first made it 1 and the second made it 2, while
  // entry 2 stays at 0.
  EXPECT_EQ(one->age, 2u);
  EXPECT_EQ(two->age, 0u);
  EXPECT_EQ(g3d_FileCache_count(), 2u);
}

TEST_F(TextureCache, APictureOverTheBudgetRemovesTheOldestEntryOnceAndIsAddedAnyway) {
  start({{1, kit::sample_texture(8, 8, 1)}, {2, kit::sample_texture(8, 8, 2)}, {3, kit::sample_texture(8, 8, 3)},
         {4, kit::sample_texture(64, 64, 4)}});
  // The three 8 by 8 pictures are the same size, so one size serves for all three.
  std::uint32_t small = g3d_FileCache_Get(1)->size;
  g3d_FileCache_Get(2);
  g3d_FileCache_Get(3);
  // The budget is set only after the three small entries are held. They fit with 10 bytes to
  // spare, but adding the 64 by 64 picture does not fit.
  g3d_set_texture_cache_size(3 * small + 10);
  TexCacheEntry* big = g3d_FileCache_Get(4);
  ASSERT_NE(big, nullptr);
  EXPECT_EQ(g3d_FileCache_count(), 3u);
  // Only the oldest entry (1) was removed, and the large one was kept even though the total is
  // still over the budget.
  EXPECT_EQ(g3d_FileCache_bytes_held(), 2 * small + big->size);
  EXPECT_GT(g3d_FileCache_bytes_held(), 3 * small + 10);
  // Entry 1 was the oldest: asking for it again loads it anew (a fresh entry of age 0).
  EXPECT_EQ(g3d_FileCache_Get(1)->age, 0u);
  EXPECT_EQ(g3d_FileCache_count(), 3u) << "one more removal for the reload of 1";
}

TEST_F(TextureCache, TheStateWordStoresAnyValueButLoadsOnlyWithTheNormalModelFlag) {
  start({{1, kit::sample_texture(4, 4)}});
  // Without bit 0x20 nothing loads.
  g3d_set_texture_cache_state(0x0A);
  EXPECT_EQ(g3d_FileCache_Get(1), nullptr);
  // Any value is stored as given, even 3.
  g3d_set_texture_cache_state(3);
  EXPECT_EQ(g3d_FileCache_state(), 3u);
  g3d_set_texture_cache_state(0x3F);
  // Across the three settings, four boxes are recorded in this order, the first with the error
  // caption. With 0x3F, which has bit 0x20, entry 1 loads again.
  ASSERT_EQ(platform::recorded_boxes().size(), 4u);
  EXPECT_NE(box_texts()[0].find("DONOT_LOAD_SAME"), std::string::npos);
  EXPECT_NE(box_texts()[1].find("DONOT_LOAD_SAME"), std::string::npos);
  EXPECT_NE(box_texts()[2].find("G3D_TEXTURE_USE_PCT"), std::string::npos);
  EXPECT_NE(box_texts()[3].find("G3D_MODEL_FMT_NORMAL"), std::string::npos);
  EXPECT_EQ(platform::recorded_boxes()[0].caption, kErrorCaption);
  EXPECT_NE(g3d_FileCache_Get(1), nullptr);
}

TEST_F(TextureCache, AMissingIndexFileIsShownAndAMissingTextureFileIsNot) {
  // The texture set is written but CHR's index is removed before the category load.
  kit::write_texture_set(tex.string(), {{5, kit::sample_texture(4, 4)}});
  fs::remove(tex / "CHR" / "ALL_TEX.IDX");
  g3d_set_texture_cache_state(0x2A);
  g3d_load_category_idx_tex(1);
  // The missing index shows exactly one box, during the category load.
  EXPECT_EQ(box_texts(), std::vector<std::string>{kIndexMissing});
  EXPECT_EQ(platform::recorded_boxes()[0].caption, kErrorCaption);
  EXPECT_EQ(g3d_FileCache_Get(5), nullptr) << "without its index the prefix is empty";
  EXPECT_EQ(g3d_FileCache_Get(10001), nullptr);
  // The failed Gets of 5 and 10001 added no box: a missing texture file is silent.
  EXPECT_EQ(platform::recorded_boxes().size(), 1u);
}

// An index file shorter than an index is read as far as it goes; the rest counts as zero.
TEST_F(TextureCache, AShortIndexFileIsReadAsFarAsItGoes) {
  // The file reaches only the flags of numbers 0 to 2, at two bytes per number. Number 2's flag
  // therefore starts 4 bytes past the flags offset.
  Bytes file(tex_index_flags_offset + 2 * 3, 0);
  const std::string prefix = "CHR";
  std::copy(prefix.begin(), prefix.end(), file.begin() + tex_index_prefix_offset);
  file[tex_index_flags_offset + 2 * 2] = 1;  // number 2 present
  const fs::path path = tex / "short.idx";
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
  auto index = std::make_unique<TexIndex>();
  index->bytes[tex_index_flags_offset + 2 * 500] = 1;  // left over from before: zeroed
  // The short file is still a success. The assertions below show that the bytes past its end were
  // zeroed, not kept from before.
  ASSERT_EQ(g3d_load_idx_tex(path.string().c_str(), index.get()), 1);
  EXPECT_EQ(index->prefix(), "CHR");
  EXPECT_TRUE(index->present(2));
  EXPECT_FALSE(index->present(1));
  EXPECT_FALSE(index->present(500));
}

TEST_F(TextureCache, NumbersOutOfRangeLoadNothing) {
  start({{1, kit::sample_texture(4, 4)}});
  // 0xFFFFFFFF returns null without a box.
  EXPECT_EQ(g3d_FileCache_Get(0xFFFFFFFF), nullptr);
  EXPECT_TRUE(platform::recorded_boxes().empty());
  // 65536 returns null and shows the range box.
  EXPECT_EQ(g3d_FileCache_Get(65536), nullptr);
  EXPECT_EQ(box_texts(), std::vector<std::string>{"\xb6K\xb9\xcf\xa5N\xbdX\xb6W\xa5X\xbd"
                                                  "d\xb3\xf2(0 - 65535)"});  // 貼圖代碼超出範圍(0 - 65535)
}

TEST_F(TextureCache, DamagedTextureFilesGiveNull) {
  // The logging folder is created first, so the damage lines written to debug.txt can be counted
  // below.
  const fixtures::TempFolder logs(true);  // where debug.txt is written
  Bytes picture = kit::sample_texture(6, 5);
  Bytes good = kit::tex_file(picture);
  Bytes bad_picture = picture;
  put_u16le(bad_picture.data() + 2, 7);  // wider than its runs
  // A valid 6 by 1 picture of depth 8, used to test that a picture of the wrong depth is refused.
  Bytes eight_bit = fixtures::rle_picture(std::vector<int>(6, 3), 6, 1, 8);
  struct Case {
    const char* what;
    Bytes file;
  } cases[] = {
      {"empty", {}},
      {"header only", Bytes(good.begin(), good.begin() + 8)},
      {"cut short", Bytes(good.begin(), good.end() - 1)},
      {"unsound picture", kit::tex_file(bad_picture)},
      {"an 8-bit picture", kit::tex_file(eight_bit)},
      {"stated size more than its packed data can give", [&] {
         Bytes b = good;
         // The first four bytes, read as the stated size, are set to 0x7FFFFFF0.
         put_u32le(b.data(), 0x7FFFFFF0);
         return b;
       }()},
  };
  // The cache is started with a good file, and the loop then overwrites that same file with each
  // damaged one.
  start({{3, picture}});
  for (const Case& c : cases) {
    std::ofstream(tex / "CHR" / "TX00003.TEX", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(c.file.data()), std::streamsize(c.file.size()));
    EXPECT_EQ(g3d_FileCache_Get(3), nullptr) << c.what;
  }
  // Failed loads add no entry.
  EXPECT_EQ(g3d_FileCache_count(), 0u);
  // Damage is not a lack of memory: no buffer of a size the packed data cannot give was asked for.
  EXPECT_TRUE(platform::recorded_boxes().empty());
  // A peak under 1 GiB shows that the 0x7FFFFFF0 stated size never led to an allocation of that
  // size.
  EXPECT_LT(mem_mgr.peak_bytes(), 1LL << 30);
  // The damage is logged once for the texture, and once more after the cache is cleared.
  auto damage_reports = [&] {
    const std::string log = logs.read("debug.txt");
    int n = 0;
    for (std::size_t at = log.find("g3d_tex_load("); at != std::string::npos; at = log.find("g3d_tex_load(", at + 1))
      ++n;
    return n;
  };
  // Six damaged loads of the same texture left a single report.
  EXPECT_EQ(damage_reports(), 1);
  EXPECT_EQ(g3d_FileCache_Get(3), nullptr);
  // Asking again does not log again.
  EXPECT_EQ(damage_reports(), 1);
  g3d_FileCache_Clear();
  EXPECT_EQ(g3d_FileCache_Get(3), nullptr);
  // Clearing forgets that the texture was already reported, so it is logged once more.
  EXPECT_EQ(damage_reports(), 2);
}

// A texture is as large as its file says: a small file of one long stretch of one colour
// unpacks to more than 64 MiB and is kept whole.
TEST_F(TextureCache, TexturesOfMoreThan64MiBUnpackedLoad) {
  // Each row is 16000 × 2 + 6 = 32006 bytes. 2200 rows give 70,413,200 bytes, a little above the
  // 67,108,864 bytes of 64 MiB.
  constexpr int width = 16000, height = 2200;  // rows of 32006 bytes: about 67 MiB
  const std::uint16_t colour = 0x1234;
  fixtures::RleWriter writer(width, height);
  const std::vector<std::uint16_t> row(width, colour);
  for (int y = 0; y < height; ++y) writer.literal(row).end_row();
  const Bytes picture = writer.finish();
  ASSERT_GT(picture.size(), std::size_t(64) << 20);
  start({{3, picture}});
  // The texture file stays under 1 MiB while its picture is over 64 MiB, so the stored form is
  // packed.
  ASSERT_LT(fs::file_size(tex / "CHR" / "TX00003.TEX"), std::uintmax_t(1) << 20);
  TexCacheEntry* e = g3d_FileCache_Get(3);
  ASSERT_NE(e, nullptr);
  ASSERT_EQ(e->size, picture.size());
  // The colour as the cache is expected to hold it, after conversion to screen form.
  std::uint16_t shown = colour;
  rgb555_to_screen(&shown, 1);
  // Pixels are two little-endian bytes.
  auto pixel_at = [&](std::size_t at) { return std::uint16_t(e->data[at] | e->data[at + 1] << 8); };
  EXPECT_EQ(pixel_at(8 + 4), shown) << "the first pixel, after the picture's and the row's headers";
  EXPECT_EQ(pixel_at(picture.size() - 6), shown) << "the last, before the row's closing 0 and the picture's";
  EXPECT_TRUE(platform::recorded_boxes().empty());
}

TEST_F(TextureCache, ClearFreesEveryEntryLargeOnesTooAndRemoveTakesOne) {
  start({{1, kit::sample_texture(400, 400, 1)}, {2, kit::sample_texture(8, 8, 2)}, {3, kit::sample_texture(8, 8, 3)}});
  // Measured after start and before any Get, so only the entries account for later changes.
  const int heap_before = mem_mgr.bytes_in_use();
  ASSERT_NE(g3d_FileCache_Get(1), nullptr);
  // 400 × 400 pixels at two bytes each is 320000 bytes, which meets this bound.
  EXPECT_GE(g3d_FileCache_Get(1)->size, 256001u);
  TexCacheEntry* two = g3d_FileCache_Get(2);
  TexCacheEntry* three = g3d_FileCache_Get(3);
  // Removing 1 keeps entries 2 and 3, and the same pointer for 3.
  g3d_FileCache_Remove(1);
  EXPECT_EQ(g3d_FileCache_count(), 2u);
  EXPECT_EQ(g3d_FileCache_bytes_held(), two->size + three->size);
  EXPECT_EQ(g3d_FileCache_Get(3), three);
  g3d_FileCache_Get(1);
  // After 1 is loaded again, Clear returns 1, and every byte the entries took goes back to the
  // heap.
  EXPECT_EQ(g3d_FileCache_Clear(), 1);
  EXPECT_EQ(g3d_FileCache_count(), 0u);
  EXPECT_EQ(g3d_FileCache_bytes_held(), 0u);
  EXPECT_EQ(mem_mgr.bytes_in_use(), heap_before) << "every picture went back to the heap";
}

// A key removed a second time, or one never held, removes nothing: what stays is held as before.
TEST_F(TextureCache, RemovingAKeyNotHeldRemovesNothing) {
  start({{2, kit::sample_texture(8, 8, 2)}, {3, kit::sample_texture(8, 8, 3)}});
  TexCacheEntry* two = g3d_FileCache_Get(2);
  ASSERT_NE(two, nullptr);
  ASSERT_NE(g3d_FileCache_Get(3), nullptr);
  // The heap as it should be once entry 3 is gone: the current use less 3's size.
  const int heap_with_two = mem_mgr.bytes_in_use() - int(g3d_FileCache_Get(3)->size);
  g3d_FileCache_Remove(3);
  // Removing 3 a second time, and removing 4, which was never held, must each leave entry 2 and
  // the heap untouched.
  for (std::uint32_t key : {3u, 4u}) {
    SCOPED_TRACE(key);
    g3d_FileCache_Remove(key);
    EXPECT_EQ(g3d_FileCache_count(), 1u);
    EXPECT_EQ(g3d_FileCache_bytes_held(), two->size);
    EXPECT_EQ(mem_mgr.bytes_in_use(), heap_with_two);
    EXPECT_EQ(g3d_FileCache_Get(2), two);
  }
}

TEST_F(TextureCache, InitialisingTwiceIsShownAndChangesNothing) {
  start({{1, kit::sample_texture(4, 4)}});
  ASSERT_NE(g3d_FileCache_Get(1), nullptr);
  // A second Init without a Close shows a box but leaves the held entry in place.
  g3d_FileCache_Init();
  EXPECT_EQ(box_texts(), std::vector<std::string>{"g3d_FileCache_Init \xa4w\xaa\xec\xa9l\xa4\xc6\xb9L\xa4"
                                                  "F"});  // g3d_FileCache_Init 已初始化過了
  EXPECT_EQ(g3d_FileCache_count(), 1u);
  g3d_FileCache_Close();
  // After Close, Init starts over with no entries and a state of 0.
  g3d_FileCache_Init();
  EXPECT_EQ(g3d_FileCache_count(), 0u);
  EXPECT_EQ(g3d_FileCache_state(), 0u);
}

TEST_F(TextureCache, PathsWithADriveOrFromTheRootAreKeptOthersJoinTheCurrentFolder) {
  // A path with a drive letter is kept as written.
  g3d_set_texture_path("C:\\GAME\\TEX");
  EXPECT_EQ(g3d_texture_path(), "C:\\GAME\\TEX");
  g3d_set_texture_path("D:");
  EXPECT_EQ(g3d_texture_path(), "D:") << "a bare drive";
  // A name from the root is this host's absolute form, as the game folder start-up passes is.
  for (const char* rooted : {"/game/TEX", "\\GAME\\TEX"}) {
    g3d_set_texture_path(rooted);
    EXPECT_EQ(g3d_texture_path(), rooted);
    g3d_set_model_path(rooted);
    EXPECT_EQ(g3d_model_path(), rooted);
  }
  // A relative name is joined to the current folder with append_path.
  g3d_set_model_path("MODEL");
  std::string expected = get_current_dir();
  append_path(expected, "MODEL");
  EXPECT_EQ(g3d_model_path(), expected);
}

}  // namespace

namespace {

TEST_F(TextureCache, TheSampleGamesTexturesLoadAsStartUpSetsTheCacheUp) {
  // The sample archives are written under `tex`, and the texture path is then set to its TEX
  // folder. 42 is the same state as 0x2A.
  ASSERT_TRUE(kit::write_sample_archives(tex));
  g3d_set_texture_path((tex / "TEX").string().c_str());
  g3d_set_texture_cache_state(42);
  g3d_load_category_idx_tex(1);
  // One number just past each category boundary, plus the first number of the extra index.
  for (std::uint32_t n : {1u, 10001u, 12001u, 17001u, 20001u, 30001u, 32768u}) EXPECT_NE(g3d_FileCache_Get(n), nullptr) << n;
  EXPECT_TRUE(platform::recorded_boxes().empty());
}

// A texture file that is not there loads nothing and says so: the size the caller gets is 0
// whatever it held, and the size and the status may each be left out.
TEST_F(TextureCache, AMissingTextureFileLoadsNothingOfNoSize) {
  const std::string missing = (tex / "CHR" / "TX09999.TEX").string();
  std::uint32_t size = 1234;
  TexLoad status = TexLoad::Ok;
  // A missing file gives null, sets the size to 0, and sets the status to Missing.
  EXPECT_EQ(g3d_tex_load(missing.c_str(), &size, &status), nullptr);
  EXPECT_EQ(size, 0u);
  EXPECT_EQ(status, TexLoad::Missing);
  size = 1234;
  // A null path gives null and a size of 0.
  EXPECT_EQ(g3d_tex_load(nullptr, &size), nullptr);
  EXPECT_EQ(size, 0u);
  // Both out-parameters may be null.
  EXPECT_EQ(g3d_tex_load(missing.c_str(), nullptr, nullptr), nullptr);
  EXPECT_TRUE(platform::recorded_boxes().empty());
}

// A texture file that is there but damaged loads nothing, and says so with a size of 0, as a
// missing one does.
TEST_F(TextureCache, ADamagedTextureFileLoadsNothingOfNoSize) {
  const fixtures::TempFolder logs(true);  // where debug.txt is written
  Bytes picture = kit::sample_texture(6, 5);
  Bytes unsound = picture;
  put_u16le(unsound.data() + 2, 7);  // wider than its runs
  const Bytes good = kit::tex_file(picture);
  const struct { const char* what; Bytes file; } cases[] = {
      {"header only", Bytes(good.begin(), good.begin() + 8)},
      {"unsound picture", kit::tex_file(unsound)},
  };
  // The file is loaded directly by path, with no cache lookup, so only g3d_tex_load's own handling
  // is tested.
  const std::string path = (tex / "TX00003.TEX").string();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(c.file.data()), std::streamsize(c.file.size()));
    std::uint32_t size = 1234;
    TexLoad status = TexLoad::Ok;
    EXPECT_EQ(g3d_tex_load(path.c_str(), &size, &status), nullptr);
    EXPECT_EQ(size, 0u);
    // Damage is told apart from absence by the status: Damaged here, Missing above.
    EXPECT_EQ(status, TexLoad::Damaged);
  }
}

}  // namespace
