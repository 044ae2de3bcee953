/*
 * Plays numbered sound effects from the all.snd bank through the platform audio library. OpenSfx
 * reads the bank's index into one entry per number, then opens an output driver with a fixed pool
 * of sample handles. Play loads an entry's sound on first use, takes a free handle, tags it with
 * the entry number and moves it to the in-use list. Update, Stop and StopAll end samples and
 * recycle their handles; recycling drops one reference to the entry, so its converted bytes are
 * freed once no sample uses them. Entries that fail to convert are marked refused, so they are
 * neither read nor reported again.
 */
#include "sound/sfx_bank.h"

#include <algorithm>
#include <cstring>

#include "core/flags.h"
#include "core/game_flags.h"
#include "core/log.h"
#include "core/user_cfg.h"
#include "platform/wav.h"

// The single bank that the free functions at the end of the file wrap.
SfxBank sfx_bank;

namespace {
// Lowest rate open_driver tries. Halving from 44100 gives 22050 and then 11025; the next halving,
// 5512, ends that bit depth.
constexpr int min_rate = 11025;
constexpr int preference_plain_output = 15;
// "SfxBank::Play(%d)錯誤  音效檔案損壞"
constexpr const char* damaged_entry_message =
    "SfxBank::Play(%d)\xBF\xF9\xBB\x7E  \xAD\xB5\xAE\xC4\xC0\xC9\xAE\xD7\xB7\x6C\xC3\x61";

// A RIFF header picks the wave loader in Play, and anything else is handed over as MP3 data. Fewer
// than four bytes count as not RIFF.
bool is_riff(const void* sound, std::size_t size) { return size >= 4 && std::memcmp(sound, "RIFF", 4) == 0; }
}  // namespace

SfxBank::SfxBank() = default;
SfxBank::~SfxBank() { CloseSfx(); }

bool SfxBank::OpenSfx(const std::string& folder) {
  // A second open keeps the driver and entries already loaded.
  if (open_) return true;
  std::string path = folder + "all.snd";
  // Opened for reading: a missing file is created empty and gives no entries.
  if (!file_.open(path, platform::File::Mode::ReadCreate)) {
    error_text_ = "SFX file connot open.";
    return false;
  }
  // Both tables are sized before the index is read, so numbers 1 to sfx_entry_count always index
  // them, even when the index read fails.
  entries_.assign(sfx_entry_count, SfxEntry{});
  refused_.assign(sfx_entry_count, false);
  std::vector<std::uint8_t> index(sfx_index_size);
  long long got = 0;
  // A failed seek leaves got at 0, so read_sfx_index sees an empty index; a negative read count is
  // clamped to 0 the same way.
  if (file_.seek(sfx_index_offset, 0) == static_cast<long long>(sfx_index_offset))
    got = file_.read(index.data(), index.size());
  read_sfx_index(index.data(), std::size_t(std::max(got, 0LL)), entries_.data());
  // Without a driver, open_ stays 0 and the tables are emptied, so Play refuses every call.
  if (open_driver()) return true;
  driver_ = nullptr;
  entries_.clear();
  refused_.clear();
  file_.close();
  return false;
}

// Tries the output formats in the bank's order: 44.1 kHz 16-bit, first on the default output
// and then on the plain one, then halving the rate, then the same at 8 bits; always stereo.
bool SfxBank::open_driver() {
  // Attempts run 44100/16 on the default output, then 44100/16, 22050/16 and 11025/16 on the plain
  // output, then 44100/8, 22050/8 and 11025/8. Once the plain preference is set, it stays set.
  channels_ = 2;
  rate_ = 44100;
  bits_ = 16;
  int plain = 0;
  platform::AIL_set_preference(preference_plain_output, 0);
  while (rate_ >= min_rate) {
    platform::PcmFormat format;
    format.format_tag = 1;
    format.channels = channels_;
    format.rate = rate_;
    // For 16-bit stereo at 44100 this gives 4 bytes per block and 176400 bytes per second.
    format.avg_bytes_per_second = bits_ / 8 * rate_ * channels_;
    format.block_align = bits_ / 8 * channels_;
    format.bits = bits_;
    if (platform::AIL_waveOutOpen(&driver_, nullptr, -1, &format) == 0) {
      platform::AIL_digital_configuration(driver_, nullptr, nullptr, driver_name_, sizeof driver_name_);
      // A driver whose name reports emulation is closed, and the same format is tried again on the
      // plain output.
      if (!plain && std::strstr(driver_name_, "Emulated")) {
        platform::AIL_waveOutClose(driver_);
        plain = 1;
        platform::AIL_set_preference(preference_plain_output, 1);
        continue;
      }
      open_ = enabled_ = 1;
      allocate_handles();
      return true;
    }
    error_text_ = platform::AIL_last_error();
    if (!plain) {
      plain = 1;
      platform::AIL_set_preference(preference_plain_output, 1);
      continue;
    }
    rate_ /= 2;
    if (rate_ < min_rate && bits_ == 16) {
      rate_ = 44100;
      bits_ = 8;
    }
  }
  return false;
}

// A fixed pool: the driver's preference could leave none, and then nothing would ever play.
void SfxBank::allocate_handles() {
  // handle_count_ keeps the full size even when allocation stops early; free_ holds only the
  // handles that were made.
  handle_count_ = sfx_handle_count;
  for (int i = 0; i < handle_count_; ++i) {
    platform::AudioSample* h = platform::AIL_allocate_sample_handle(driver_);
    if (!h) {
      error_text_ = platform::AIL_last_error();
      break;
    }
    platform::AIL_init_sample(h);
    free_.push_back(h);
  }
}

bool SfxBank::CloseSfx() {
  if (!open_) return true;
  // Playing and idle handles alike are ended and released before the driver that made them is
  // closed.
  for (auto* list : {&in_use_, &free_}) {
    for (platform::AudioSample* h : *list) {
      platform::AIL_end_sample(h);
      platform::AIL_release_sample_handle(h);
    }
    list->clear();
  }
  entries_.clear();
  refused_.clear();
  file_.close();
  platform::AIL_waveOutClose(driver_);
  driver_ = nullptr;
  open_ = enabled_ = 0;
  return true;
}

const SfxEntry* SfxBank::entry(int n) const {
  // Entry numbers are 1-based and run from 1 to the table size.
  if (n < 1 || n > int(entries_.size())) return nullptr;
  return &entries_[std::size_t(n - 1)];
}

const std::vector<std::uint8_t>* SfxBank::sound_of(int n, bool& loaded_now) {
  loaded_now = false;
  // n is not checked here, so callers must pass it in range, as Play does. Bytes already loaded
  // are returned as they are.
  SfxEntry& e = entries_[std::size_t(n - 1)];
  if (!e.data.empty()) return &e.data;
  // An offset of 0 or a refused entry gives no sound and causes no file read.
  if (e.offset == 0 || refused_[std::size_t(n - 1)]) return nullptr;
  // Only the bytes the file holds are read, so a bad size cannot ask for more memory.
  long long file_size = file_.size();
  if (file_size <= 0 || e.offset >= std::uint64_t(file_size)) return nullptr;
  // For an entry claiming 5000 bytes at offset 9000 of a 12000-byte file, want is 3000.
  std::size_t want = std::min<std::uint64_t>(e.size(), std::uint64_t(file_size) - e.offset);
  std::vector<std::uint8_t> stored(want);
  long long got = 0;
  if (file_.seek(e.offset, 0) == static_cast<long long>(e.offset)) got = file_.read(stored.data(), want);
  std::string error;
  // A sound that would grow past the library's bound when converted (one stored at a low rate
  // grows up to 176 times) is as bad as a damaged one.
  if (!build_sfx_sound(e.type(), stored.data(), std::size_t(std::max(got, 0LL)), e.data, error) ||
      platform::wav_too_long(e.data.data(), e.data.size())) {
    // Reported once: a damaged footstep is asked for at every step.
    e.data = std::vector<std::uint8_t>();
    refused_[std::size_t(n - 1)] = true;
    report_error(damaged_entry_message, n);
    return nullptr;
  }
  loaded_now = true;
  return &e.data;
}

int SfxBank::Play(const void* data, int n, int volume, int pan, int loop_count, std::size_t size) {
  if (!open_ || !enabled_ || n < 1 || n > sfx_entry_count) return 0;
  SfxEntry& e = entries_[std::size_t(n - 1)];
  // loaded_now tells whether this call read the entry, so a failure below can drop those bytes
  // again.
  bool loaded_now = false;
  const void* sound = data;
  std::size_t sound_size = size;
  if (!data) {
    const std::vector<std::uint8_t>* own = sound_of(n, loaded_now);
    if (!own) return 0;
    sound = own->data();
    sound_size = own->size();
  }
  auto unload = [&] {
    if (loaded_now) e.data.clear();
  };
  // With every handle busy, the sound is dropped rather than queued.
  if (free_.empty()) {
    unload();
    return 0;
  }
  platform::AudioSample* h = free_.back();
  free_.pop_back();
  platform::AIL_init_sample(h);
  int accepted = is_riff(sound, sound_size)
                     ? platform::AIL_set_sample_file(h, sound, sound_size, 0)
                     : platform::AIL_set_named_sample_file(h, ".mp3", sound, sound_size, 0);
  if (!accepted) {
    error_text_ = platform::AIL_last_error();
    unload();
    free_.push_back(h);
    return 0;
  }
  // The sample has its own decoded copy; a caller's bytes stay the caller's.
  e.refs += 1;
  // The entry number stored in the sample lets recycle and Stop find the entry again. refs counts
  // this entry's playing samples.
  platform::AIL_set_sample_user_data(h, 0, n);
  platform::AIL_set_sample_volume(h, std::clamp(volume, 0, 127));
  // Pan arrives centred on 0, so -63..64 maps onto 0..127; for example, pan 0 gives 63.
  platform::AIL_set_sample_pan(h, std::clamp(pan + 63, 0, 127));
  platform::AIL_set_sample_loop_count(h, loop_count);
  platform::AIL_start_sample(h);
  in_use_.push_back(h);
  return 0;
}

void SfxBank::release(int n) {
  if (n < 1 || n > int(entries_.size())) return;
  SfxEntry& e = entries_[std::size_t(n - 1)];
  if (e.refs > 0) e.refs -= 1;
  // The converted bytes are kept while any sample of the entry is still playing.
  if (e.refs == 0) e.data = std::vector<std::uint8_t>();
}

void SfxBank::recycle(platform::AudioSample* h) {
  release(int(platform::AIL_sample_user_data(h, 0)));
  free_.push_back(h);
}

int SfxBank::Stop(int n) {
  if (!open_ || !enabled_ || n == 0) return 0;
  // The most recently started sample of the entry.
  for (auto it = in_use_.rbegin(); it != in_use_.rend(); ++it) {
    if (platform::AIL_sample_user_data(*it, 0) != n) continue;
    platform::AudioSample* h = *it;
    // std::next(it).base() is the forward iterator of the same element, so erase removes exactly
    // the matched sample.
    in_use_.erase(std::next(it).base());
    platform::AIL_end_sample(h);
    recycle(h);
    break;
  }
  return 0;
}

bool SfxBank::StopAll() {
  if (!open_ || !enabled_) return false;
  // Recycling inside the loop is allowed because recycle changes free_ rather than in_use_, which
  // is cleared only afterwards.
  for (auto it = in_use_.rbegin(); it != in_use_.rend(); ++it) {
    platform::AIL_end_sample(*it);
    recycle(*it);
  }
  in_use_.clear();
  return true;
}

bool SfxBank::Update() {
  if (!open_ || !enabled_) return false;
  // Walking backward lets erase remove finished samples without skipping the one after.
  for (std::size_t i = in_use_.size(); i-- > 0;) {
    platform::AudioSample* h = in_use_[i];
    int status = platform::AIL_sample_status(h);
    if (status != platform::SMP_FREE && status != platform::SMP_DONE) continue;
    in_use_.erase(in_use_.begin() + std::ptrdiff_t(i));
    platform::AIL_set_sample_volume(h, 0);
    platform::AIL_end_sample(h);
    recycle(h);
  }
  return true;
}

// A null folder fails without touching the bank.
bool OpenSfx(const char* folder) { return folder && sfx_bank.OpenSfx(folder); }

bool CloseSfx() { return sfx_bank.CloseSfx(); }

void play_sfx(int n, int) {
  // The wave-off flag silences effects. The second argument is ignored, and each effect plays at
  // the configured volume, centred, with a loop count of 1.
  if (test_flag(flag_wav_off)) return;
  sfx_bank.Play(nullptr, n, sfx_volume, 0, 1, 0);
}

void stop_sfx(int n) { sfx_bank.Stop(n); }

void stop_all_sfx() { sfx_bank.StopAll(); }
