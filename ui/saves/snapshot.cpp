// The screen snapshot.
#include "ui/saves/snapshot.h"

#include <algorithm>
#include <vector>

#include "core/mem_mgr.h"
#include "g3d/grp3d_device.h"
#include "g3d/renderer.h"
#include "gfx2d/cddraw.h"
#include "gfx2d/pixel_format.h"
#include "gfx2d/rle_image.h"
#include "ui/saves/snapshot_seams.h"

// The one snapshot in use; its picture is a MemMgr block that only free_snapshot releases, and
// every path that makes a new one frees the old first.
ScreenSnapshot screen_snapshot;

void free_snapshot() {
  MemMgr_Free(screen_snapshot.picture);
  screen_snapshot = ScreenSnapshot{};
}

void sample_snapshot(const std::uint16_t* pixels, int pitch, int width, int height, std::uint16_t* work) {
  // Cleared first so everything outside the sampled area stays 0, and a null buffer or a pitch of
  // zero or less leaves an all-zero picture.
  std::fill(work, work + snapshot_side * snapshot_side, std::uint16_t{0});
  if (!pixels || pitch <= 0) return;
  // The width is cut to the pitch so a row is never read past its own stride. At 640 x 480 the
  // largest index is (476/4) * 256 + 636/4 = 119 * 256 + 159, well inside the 256 x 256 work
  // picture.
  width = std::clamp(std::min(width, pitch), 0, snapshot_screen_width);
  height = std::clamp(height, 0, snapshot_screen_height);
  for (int y = 0; y < height; y += snapshot_step)
    for (int x = 0; x < width; x += snapshot_step)
      work[(y / snapshot_step) * snapshot_side + x / snapshot_step] = pixels[std::size_t(y) * std::size_t(pitch) + std::size_t(x)];
}

namespace {
// Converts the sampled work picture to RGB555 and encodes it as the snapshot.
void encode_snapshot(std::vector<std::uint16_t>& work) {
  screen_to_rgb555(work.data(), int(work.size()));
  int size = 0;
  RleImage* picture = encode_rle_image(work.data(), &size, snapshot_side, snapshot_side, 16);
  // When encoding fails the record stays as free_snapshot left it, with no picture and all sizes
  // 0.
  if (!picture) return;
  screen_snapshot.picture = picture;
  screen_snapshot.size = std::uint32_t(size);
  screen_snapshot.width = screen_snapshot.height = snapshot_side;
}
}  // namespace

void snapshot_from_pixels(const std::uint16_t* pixels, int pitch, int width, int height) {
  free_snapshot();
  std::vector<std::uint16_t> work(snapshot_side * snapshot_side);
  sample_snapshot(pixels, pitch, width, height, work.data());
  encode_snapshot(work);
}

void take_snapshot() {
  free_snapshot();
  // The blit format is 0 only while the back buffer is read, and it is set to 2 afterwards even
  // when the lock fails.
  d3d_device.select_blit_format(0);
  int pitch_bytes = 0, height = 0;
  display_device.get_back_size(&pitch_bytes, &height);
  std::vector<std::uint16_t> work(snapshot_side * snapshot_side);
  if (std::uint16_t* pixels = renderer.lock_back_buffer()) {
    // The back size is in bytes, so it is halved to 16-bit pixels. It is passed as the width too,
    // so the sampler's cut to 640 bounds the row.
    sample_snapshot(pixels, pitch_bytes / 2, pitch_bytes / 2, height, work.data());
    // Unlocked before encoding, which works only on the copy in work.
    renderer.unlock_back_buffer(pixels);
    encode_snapshot(work);
  }
  d3d_device.select_blit_format(2);
}
