// Screenshots as BMP files, the screen snapshot and slot thumbnails.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <vector>

#include "core/byte_reader.h"
#include "core/mem_mgr.h"
#include "core/paths.h"
#include "gfx2d/pixel_format.h"
#include "gfx2d/rle_image.h"
#include "gfx2d/rle_validator.h"
#include "platform/display.h"
#include "tests/fixtures/rle_writer.h"
#include "tests/fixtures/save_image_writer.h"
#include "tests/fixtures/temp_folder.h"
#include "tests/g3d/screen_device.h"
#include "ui/saves/save_file.h"
#include "ui/saves/save_image.h"
#include "ui/saves/save_thumbnail.h"
#include "ui/screenshot.h"
#include "ui/saves/snapshot.h"
#include "ui/saves/snapshot_seams.h"

namespace {

constexpr std::uint16_t white = 0x7FFF;

std::vector<std::uint8_t> bytes_of(const std::string& s) { return {s.begin(), s.end()}; }

TEST(Screenshots, PixelsBecomeShiftedChannelsInRowsBottomUp) {
  struct Case { int width, height, pitch; std::size_t row; };
  const Case cases[] = {{640, 3, 1280, 1920}, {1, 3, 2, 4}, {3, 3, 16, 12}, {5, 3, 10, 16}};
  setup_pixel_format(nullptr);  // the screen in RGB555, whatever layout an earlier test set up
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    std::vector<std::uint16_t> screen(std::size_t(c.pitch / 2 * c.height), white);
    screen[0] = 0x001F;  // top-left: blue only
    screen[std::size_t(c.pitch / 2)] = std::uint16_t(0x1F << 10);  // second row: red only
    const kit::BmpFile bmp = kit::read_bmp(bmp_file_image(screen.data(), c.pitch, c.width, c.height));
    ASSERT_TRUE(bmp.ok);
    EXPECT_EQ(bmp.row_size, c.row);
    EXPECT_EQ(std::size_t(bmp_row_size(c.width)), c.row);
    EXPECT_EQ(bmp.size_field, 54 + c.height * c.row);
    EXPECT_EQ(bmp.bytes.size(), bmp.size_field);
    EXPECT_EQ(bmp.pixel_offset, 54u);
    EXPECT_EQ(bmp.width, c.width);
    EXPECT_EQ(bmp.height, c.height);
    // The fixed fields: "BM", 40 bytes of picture header, one plane of 24 bits, nothing else set.
    const auto u16_at = [&](std::size_t at) { return bmp.bytes[at] | bmp.bytes[at + 1] << 8; };
    EXPECT_EQ(bmp.bytes[0], 'B');
    EXPECT_EQ(bmp.bytes[1], 'M');
    EXPECT_EQ(u16_at(14), 40);
    EXPECT_EQ(u16_at(26), 1) << "planes";
    EXPECT_EQ(u16_at(28), 24) << "bits a pixel";
    for (std::size_t at : {6, 8, 30, 32, 34, 36, 38, 40, 42, 44, 46, 48, 50, 52}) EXPECT_EQ(u16_at(at), 0) << at;
    EXPECT_EQ(bmp.pixel(0, 0), (std::array<std::uint8_t, 3>{248, 0, 0}));
    EXPECT_EQ(bmp.pixel(0, 1), (std::array<std::uint8_t, 3>{0, 0, 248}));
    EXPECT_EQ(bmp.pixel(c.width - 1, c.height - 1), (std::array<std::uint8_t, 3>{248, 248, 248}));
    // The bytes after a row's pixels are 0.
    for (std::size_t i = std::size_t(c.width) * 3; i < c.row; ++i) EXPECT_EQ(bmp.bytes[54 + i], 0);
  }
}

TEST(Screenshots, SizesThatAreNoPictureWriteNoFile) {
  fixtures::TempFolder dir(true);
  std::vector<std::uint16_t> screen(64, white);
  const struct { int pitch, width, height; } cases[] = {{8, 5, 2}, {16, 0, 2}, {16, 8, 0}, {16, -1, 2}, {16, 8, bmp_max_side + 1}};
  for (const auto& c : cases) EXPECT_EQ(write_bmp(screen.data(), c.pitch, c.width, c.height, "x.bmp"), 0);
  EXPECT_EQ(write_bmp(nullptr, 16, 8, 2, "x.bmp"), 0);
  EXPECT_EQ(dir.read("x.bmp"), "");
  ASSERT_EQ(write_bmp(screen.data(), 16, 8, 8, "x.bmp"), 1);
  EXPECT_EQ(kit::read_bmp(bytes_of(dir.read("x.bmp"))).size_field, 54u + 8 * 24);
}

TEST(Snapshots, EveryFourthPixelFillsTheTopLeftAndTheRestIsZero) {
  // A wider and taller screen than the game's: only its 640 x 480 are sampled.
  const int width = 800, height = 600;
  std::vector<std::uint16_t> screen(std::size_t(width * height));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) screen[std::size_t(y * width + x)] = std::uint16_t((x + 7 * y) & 0x7FFF);
  std::vector<std::uint16_t> work(256 * 256, 0xAAAA);
  sample_snapshot(screen.data(), width, width, height, work.data());
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) {
      const std::uint16_t expected = x < 160 && y < 120 ? screen[std::size_t(4 * y * width + 4 * x)] : 0;
      ASSERT_EQ(work[std::size_t(y * 256 + x)], expected) << x << "," << y;
    }
  // A smaller screen leaves the unsampled part 0.
  sample_snapshot(screen.data(), width, 8, 8, work.data());
  EXPECT_EQ(work[1], screen[4]);
  EXPECT_EQ(work[2], 0);
  EXPECT_EQ(work[256 * 2], 0);
  // A screen one pixel wide is still a picture: its column is sampled down the left edge.
  sample_snapshot(screen.data(), 1, 1, 8, work.data());
  EXPECT_EQ(work[0], screen[0]);
  EXPECT_EQ(work[256], screen[4]);
  EXPECT_EQ(work[1], 0);
}

TEST(Snapshots, ASnapshotIsAThumbnailAndFreeingItEmptiesTheNextSave) {
  std::vector<std::uint16_t> screen(640 * 480, white);
  snapshot_from_pixels(screen.data(), 640, 640, 480);
  ASSERT_NE(screen_snapshot.picture, nullptr);
  EXPECT_EQ(screen_snapshot.width, 256);
  EXPECT_EQ(screen_snapshot.height, 256);
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(screen_snapshot.picture);
  std::span<const std::uint8_t> picture(bytes, screen_snapshot.size);
  EXPECT_TRUE(thumbnail_is_valid(picture));
  SaveImage image;
  capture_save_image(image);
  EXPECT_EQ(image.thumbnail.size(), screen_snapshot.size);
  free_snapshot();
  EXPECT_EQ(screen_snapshot.picture, nullptr);
  EXPECT_EQ(screen_snapshot.size, 0u);
  EXPECT_EQ(screen_snapshot.width, 0);
  capture_save_image(image);
  const std::vector<std::uint8_t> written = write_save_image(image);
  EXPECT_EQ(ByteReader(written).u32_at(save_header_size), 0u);  // n = 0
  free_snapshot();  // twice is harmless
}

// The snapshot a save keeps is the screen in RGB555, on a display of either pixel layout: pure
// green stays pure green.
TEST(Snapshots, TheSnapshotKeepsTheScreensColoursInEitherPixelLayout) {
  const struct {
    const char* layout;
    platform::PixelMasks masks;
    std::uint16_t green_on_screen;
  } cases[] = {{"rgb565", platform::masks_rgb565, 0x07E0}, {"rgb555", platform::masks_rgb555, 0x03E0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.layout);
    {
      test_support::ScreenDevice screen(c.masks);
      ASSERT_TRUE(screen.ok());
      screen.clear(c.green_on_screen);
      take_snapshot();
    }
    platform::reset_display_config();
    ASSERT_NE(screen_snapshot.picture, nullptr);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(screen_snapshot.picture);
    const std::vector<int> pixels = fixtures::decode_rle_picture(bytes, screen_snapshot.size);
    free_snapshot();
    ASSERT_EQ(pixels.size(), 256u * 256u);
    EXPECT_EQ(pixels[0], 0x03E0);
    EXPECT_EQ(pixels[256 * 119 + 159], 0x03E0) << "the screen's last sample";
  }
}

// A slot's thumbnail shows the snapshot's 160 x 120 from its top-left pixel: drawn at its own size,
// the snapshot's first column makes the thumbnail's left edge.
TEST(Thumbnails, AThumbnailShowsTheSnapshotFromItsFirstColumn) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  constexpr std::uint16_t red = 0x7C00, green = 0x03E0;  // RGB555
  std::vector<std::uint16_t> pixels(256 * 256, green);
  for (int y = 0; y < 256; ++y) pixels[std::size_t(y) * 256] = red;
  int size = 0;
  RleImage* encoded = encode_rle_image(pixels.data(), &size, 256, 256, 16);
  ASSERT_NE(encoded, nullptr);
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(encoded);
  RleImage* picture = convert_thumbnail(std::span<const std::uint8_t>(bytes, std::size_t(size)));
  MemMgr_Free(encoded);
  ASSERT_NE(picture, nullptr);
  screen.clear(0);
  draw_thumbnail(100, 100, thumbnail_width, thumbnail_height, picture, thumbnail_key_first);
  // The picture is filtered as it is drawn: the red column tints the thumbnail's first two columns.
  auto red_of = [&](int x) { return screen.pixel(x, 150) >> 11; };
  EXPECT_GT(red_of(100), 8) << "the first column's red";
  EXPECT_GT(red_of(101), 8) << "the first column's red, filtered into the second";
  EXPECT_EQ(red_of(120), 0) << "further in, green alone";
  EXPECT_NE(screen.pixel(120, 150), 0) << "the thumbnail is drawn";
  free_thumbnail(picture, thumbnail_key_first);
}

// A thumbnail covers what lies under it: drawn over blue, its green shows with no blue in it.
TEST(Thumbnails, AThumbnailCoversWhatLiesUnderIt) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  constexpr std::uint16_t green = 0x03E0;  // RGB555
  std::vector<std::uint16_t> pixels(256 * 256, green);
  int size = 0;
  RleImage* encoded = encode_rle_image(pixels.data(), &size, 256, 256, 16);
  ASSERT_NE(encoded, nullptr);
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(encoded);
  RleImage* picture = convert_thumbnail(std::span<const std::uint8_t>(bytes, std::size_t(size)));
  MemMgr_Free(encoded);
  ASSERT_NE(picture, nullptr);
  constexpr std::uint16_t blue = 0x001F;
  screen.clear(blue);
  draw_thumbnail(100, 100, thumbnail_width, thumbnail_height, picture, thumbnail_key_first);
  const std::uint16_t p = screen.pixel(150, 150);
  EXPECT_EQ(p & 0x1F, 0) << "no blue";
  EXPECT_GT((p >> 5) & 0x3F, 40) << "its green";
  EXPECT_EQ(screen.pixel(99, 150), blue) << "beside it the ground";
  free_thumbnail(picture, thumbnail_key_first);
}

TEST(Thumbnails, OnlyAWholeSixteenBitPictureIsConverted) {
  const std::vector<std::uint8_t> good = kit::thumbnail_picture(white);
  RleImage* picture = convert_thumbnail(good);
  ASSERT_NE(picture, nullptr);
  RleInfo info;
  EXPECT_EQ(validate_rle_image(picture, good.size(), &info), RleCheck::Ok);
  EXPECT_EQ(info.width, 256);
  free_thumbnail(picture, thumbnail_key_first);
  free_thumbnail(nullptr, thumbnail_key_first);
  const std::vector<std::vector<std::uint8_t>> bad = {
      kit::thumbnail_picture(white, 159, 256), kit::thumbnail_picture(white, 256, 119),
      std::vector<std::uint8_t>(good.begin(), good.end() - 3), {}, {0xFF, 0xFF}};
  for (const auto& b : bad) EXPECT_EQ(convert_thumbnail(b), nullptr);
}


// A picture of one row or one column is a picture: its file is written, one pixel per row or a
// single row, the smallest of all, one pixel, too, and so is one whose side is the longest taken.
TEST(Screenshots, APictureOfOneRowOneColumnOrTheLongestSideIsWritten) {
  setup_pixel_format(nullptr);  // the screen in RGB555, whatever layout an earlier test set up
  const struct { int width, height; } cases[] = {{3, 1}, {1, 3}, {1, 1}, {bmp_max_side, 1}, {1, bmp_max_side}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    std::vector<std::uint16_t> screen(std::size_t(c.width * c.height), white);
    screen.back() = 0x001F;  // the last pixel: blue only
    const kit::BmpFile bmp = kit::read_bmp(bmp_file_image(screen.data(), 2 * c.width, c.width, c.height));
    ASSERT_TRUE(bmp.ok);
    EXPECT_EQ(bmp.width, c.width);
    EXPECT_EQ(bmp.height, c.height);
    EXPECT_EQ(bmp.pixel(c.width - 1, c.height - 1), (std::array<std::uint8_t, 3>{248, 0, 0}));
  }
}

// A picture that cannot be stored says so: its caller then takes away the name it reserved. A
// name in a folder that is not there, or a name a folder already holds, writes nothing.
TEST(Screenshots, AWriteThatFailsReportsNoPicture) {
  fixtures::TempFolder dir(true);
  std::filesystem::create_directory(dir.path() / "taken.bmp");
  std::vector<std::uint16_t> screen(64, white);
  for (const char* name : {"missing/x.bmp", "taken.bmp"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(write_bmp(screen.data(), 16, 8, 8, name), 0);
  }
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "missing"));
}

}  // namespace
