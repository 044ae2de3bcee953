#pragma once
// Drives the menu's input steps as the frame tick does: the logical keys advanced once a frame
// through GrpInput, the pointer where the key mapping leaves it, and an effect bank whose
// entries tell which sounds each frame started.
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "core/frame_timer.h"
#include "core/grp_input.h"
#include "core/key_mapping.h"
#include "field/field_camera_state.h"
#include "sound/sfx_bank.h"
#include "tests/fixtures/sound_kit.h"
#include "ui/talk_msg.h"
#include "ui/talk_msg_seams.h"

namespace menu_driver {

// The keys the menu reads; each is updated every frame, up unless listed as held.
inline constexpr KeyCode driven_keys[] = {key_up,     key_down,   key_left,   key_right,
                                          key_enter,  key_space,  key_escape, key_lctrl,
                                          key_rctrl,  key_mouse1, key_mouse2, KeyCode(key_pad_0 + 1),
                                          KeyCode(key_pad_0 + 2), KeyCode(key_pad_0 + 3)};

// Counts the samples each sound number starts. The bank, written into the test's own folder,
// holds the numbers asked for, each a long quiet tone so that nothing ends by itself; after every
// frame the started samples are counted and stopped, so the bank's sixteen handles never run out.
class SoundCounter {
 public:
  SoundCounter(const std::filesystem::path& folder, std::vector<int> numbers) : numbers_(std::move(numbers)) {
    std::vector<kit::SndEntry> entries;
    for (int n : numbers_) entries.push_back({n, 1, kit::make_tone_wav(500, 2000, 8000, 1, 8, 100)});
    std::filesystem::create_directories(folder / "ACT");
    kit::write_file((folder / "ACT" / "all.snd").string(), kit::make_all_snd(entries));
    open_ = OpenSfx((folder.string() + "\\ACT\\").c_str());
  }
  ~SoundCounter() { CloseSfx(); }
  SoundCounter(const SoundCounter&) = delete;
  SoundCounter& operator=(const SoundCounter&) = delete;

  bool open() const { return open_; }
  void collect() {
    for (int n : numbers_)
      if (const SfxEntry* e = sfx_bank.entry(n)) played_[n] += e->refs;
    sfx_bank.StopAll();
  }
  // Samples of sound n started since the last reset.
  int played(int n) {
    collect();
    return played_[n];
  }
  void reset() {
    collect();
    played_.clear();
  }

 private:
  std::vector<int> numbers_;
  std::map<int, int> played_;
  bool open_ = false;
};

class Frames {
 public:
  Frames() { rest(); }
  // Every key seen up, twice and apart, so that nothing earlier counts as held or as the first
  // half of a quick re-press: a key pressed next is a fresh press.
  void rest() {
    for (int i = 0; i < 2; ++i, now_ += 200)
      for (KeyCode k : driven_keys) grp_input.update_key(now_, k, 0);
  }
  // One frame's input: the keys listed are down, every other driven key is up; then step runs.
  template <class Step>
  void run(Step step, std::initializer_list<KeyCode> down = {}) {
    now_ += 29;
    for (KeyCode k : driven_keys) {
      bool held = false;
      for (KeyCode d : down) held = held || d == k;
      grp_input.update_key(now_, k, held ? 1 : 0);
    }
    step();
    if (sounds_) sounds_->collect();
  }
  // A press: one frame down with the step, then the key seen up (without the step), and a pause
  // long enough that the next press is no quick re-press.
  template <class Step>
  void press(Step step, KeyCode k) {
    run(step, {k});
    run([] {});
    now_ += 200;
    run([] {});  // the key seen up again after the pause: its press is forgotten
  }
  void count_sounds(SoundCounter* s) { sounds_ = s; }

 private:
  std::uint32_t now_ = 1000;
  SoundCounter* sounds_ = nullptr;
};

// The text of the newest message box, "" when none is open.
inline std::string box_text() {
  const TalkMsg* last = nullptr;
  for (const TalkMsg* b = talkmsg_head(); b; b = b->next) last = b;
  return last && last->text ? last->text : "";
}

// How long the newest box shows its whole text and how long the boxes stay open, in ms of frames
// of 28 ms (the boxes' input and drawing each frame as the frame tick and a screen run them, no
// key pressed), and whether they closed by themselves within a minute.
struct ShownText {
  std::uint32_t whole_ms = 0;
  std::uint32_t open_ms = 0;
  bool closed = false;
};
inline ShownText time_text_shown() {
  ShownText shown;
  const std::uint32_t clock = game_clock;
  for (int frame = 0; frame < 35 * 60 && talkmsg_count() > 0; ++frame) {
    game_clock += 28;
    shown.open_ms += 28;
    input_talkmsg();
    show_talkmsg();
    const TalkMsg* last = nullptr;
    for (const TalkMsg* b = talkmsg_head(); b; b = b->next) last = b;
    if (last && (last->flags & talk_text_ended)) shown.whole_ms += 28;
  }
  shown.closed = talkmsg_count() == 0;
  game_clock = clock;
  return shown;
}

// Where a page aims the field camera its models are drawn through: the goals it set.
struct CameraAim {
  float point[3] = {}, angles[3] = {}, distance = 0;
  bool operator==(const CameraAim&) const = default;
};
inline std::ostream& operator<<(std::ostream& out, const CameraAim& a) {
  return out << "point (" << a.point[0] << ", " << a.point[1] << ", " << a.point[2] << ") angles (" << a.angles[0]
             << ", " << a.angles[1] << ", " << a.angles[2] << ") distance " << a.distance;
}
inline CameraAim camera_aim() {
  CameraAim a;
  field_camera.get_point(&a.point[0], &a.point[1], &a.point[2], nullptr, nullptr, nullptr);
  field_camera.get_angles(&a.angles[0], &a.angles[1], &a.angles[2], nullptr, nullptr, nullptr);
  field_camera.get_distance(&a.distance, nullptr);
  return a;
}


// A notice as the player sees it: the point the newest box is centred on and how long it stays
// (ms; 0 while it waits for an answer or a key).
struct Notice {
  int x = 0, y = 0;
  std::uint32_t ms = 0;
  bool operator==(const Notice&) const = default;
};
inline std::ostream& operator<<(std::ostream& out, const Notice& n) {
  return out << "centred on (" << n.x << ", " << n.y << ") for " << n.ms << " ms";
}
inline Notice newest_notice() {
  const TalkMsg* last = nullptr;
  for (const TalkMsg* b = talkmsg_head(); b; b = b->next) last = b;
  if (!last) return {};
  return {last->target_x + last->width / 2, last->target_y + last->height / 2, last->duration};
}

}  // namespace menu_driver
