#include "sound/video_player.h"

#include <algorithm>
#include <memory>
#include <string>

#include "core/disc.h"
#include "core/flags.h"
#include "core/game_flags.h"
#include "core/paths.h"
#include "g3d/renderer.h"
#include "gfx2d/cddraw.h"
#include "platform/clock.h"
#include "platform/video.h"
#include "sound/sfx_bank.h"

namespace {

constexpr std::uint32_t max_wait_ms = 100;  // the frame tick still looks at its keys this often

constexpr int screen_width = 640, screen_height = 480;
constexpr std::uint32_t black = 0xFF000000;
constexpr std::uint32_t clear_flags = 0x4000000;  // no drawing flag of the renderer's: a plain opaque fill

std::unique_ptr<platform::Video> video;

// The screen cleared to black and shown before the first frame.
void show_black() {
  renderer.draw_rect(0, 0, screen_width, screen_height, black, clear_flags);
  renderer.present();
}

// The decoded frame goes straight to the primary surface, the screen itself, with the rows as far
// apart as the primary's pitch; the back buffer and its present are not involved. A frame whose
// lock fails is not shown.
void show_frame() {
  platform::Surface* surface = display_device.get_surface(DDRAW_PRIMARY_SURFACE);
  if (!surface) return;
  platform::LockedPixels locked;
  if (surface->lock(locked) != platform::DisplayResult::Ok) return;
  int pitch = 0, height = 0;
  display_device.get_primary_size(&pitch, &height);
  video->copy_to(locked.pixels, pitch, locked.width, height);
  surface->unlock();
}

}  // namespace

void init_video_sound() { platform::set_video_sound_driver(sfx_bank.GetDriver()); }

void play_video(const char* file_name) {
  if (!file_name) return;
  // One video at a time: a second one replaces the first.
  if (video) close_video();
  std::string path = game_dir;
  append_path(path, "Video");
  append_path(path, file_name);
  if (file_exists(path) != 1) {
    path = cd_drive_letter ? std::string{cd_drive_letter, ':'} : std::string();
    append_path(path, "Video");
    append_path(path, file_name);
  }
  video = platform::Video::open(path);
  if (video) {
    set_flag(flag_video);
    show_black();
  } else {
    clear_flag(flag_video);
  }
}

void update_video() {
  if (!video) {
    clear_flag(flag_video);
    return;
  }
  if (video->wait()) {
    // Sleep until the frame is due rather than spin through the message loop.
    platform::sleep_ms(std::min(video->ms_until_due(), max_wait_ms));
    return;
  }
  video->do_frame();
  show_frame();
  if (video->current_frame() >= video->frame_count()) {
    close_video();
  } else {
    video->next_frame();
  }
}

void close_video() {
  video.reset();
  clear_flag(flag_video);
  renderer.set_present_rect(0, 0, 0, 0, screen_width, screen_height);
}

int check_video_frame(int n) {
  n &= 0xFFFF;
  if (!video) return 0;
  if (n != 0) return video->current_frame() >= n ? 1 : 0;
  return video->current_frame() == video->frame_count() ? 1 : 0;
}
