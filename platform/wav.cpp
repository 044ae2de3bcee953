/*
 * Parses RIFF WAVE headers held in memory, converts plain PCM to the mixer's 16-bit stereo at
 * mix_rate, and streams a file from disk. parse_wav walks the chunks to fill a WavInfo, and
 * is_plain_pcm gates both convert_pcm and WavFileSource. convert_pcm widens every frame to stereo,
 * then runs a fresh Resampler over the whole buffer when the rate differs. WavFileSource parses
 * the header once in open. After that, refill converts one block-aligned piece at a time through a
 * Resampler it keeps, so interpolation carries across pieces, and read drains pending_, refilling
 * on demand.
 */
#include "platform/wav.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace platform {
namespace {

// RIFF fields are little-endian: the first byte is the lowest.
std::uint16_t get_u16(const std::uint8_t* p) { return std::uint16_t(p[0] | p[1] << 8); }
std::uint32_t get_u32(const std::uint8_t* p) {
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
         std::uint32_t(p[3]) << 24;
}

// These limits are shared by parse_wav, is_plain_pcm and Resampler::reset, which clamps any rate
// into the same range.
constexpr std::size_t max_fmt_channels = 8;
constexpr int min_rate = 1000;
constexpr int max_rate = 384000;

// Reads one input sample of the PCM block at frame index i, channel c, as 16-bit.
std::int16_t pcm_sample(const WavInfo& info, const std::uint8_t* bytes, std::size_t i, int c) {
  // Frame i starts at i * block_align, and each channel adds bits/8 bytes. For 16-bit stereo with
  // block_align 4, frame 3 channel 1 starts at byte 14.
  const std::uint8_t* p =
      bytes + i * std::size_t(info.block_align) + std::size_t(c) * std::size_t(info.bits / 8);
  // 8-bit WAV samples are unsigned with silence at 128: 128 maps to 0, 255 to 32512 and 0 to
  // -32768.
  if (info.bits == 8) return std::int16_t((int(p[0]) - 128) * 256);
  return std::int16_t(get_u16(p));
}

}  // namespace

bool parse_wav(const std::uint8_t* data, std::size_t size, WavInfo& info, std::string& error) {
  info = WavInfo{};
  // Twelve bytes are needed for the RIFF tag, the size field and the WAVE tag.
  if (!data || size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0) {
    error = "not a RIFF WAVE file";
    return false;
  }
  bool have_fmt = false;
  std::size_t pos = 12;
  // pos never passes size here, because the breaks below stop first, so size - pos cannot wrap; a
  // chunk needs a full 8-byte header.
  while (size - pos >= 8) {
    const std::uint8_t* chunk = data + pos;
    std::size_t length = get_u32(chunk + 4);
    std::size_t body = pos + 8;
    // room is what the file holds after this header. A length beyond it is an error for fmt, is
    // clipped for data, and ends the walk for any other chunk.
    std::size_t room = size - body;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (length < 16 || length > room) {
        error = "bad fmt chunk";
        return false;
      }
      info.format_tag = get_u16(data + body);
      info.channels = get_u16(data + body + 2);
      info.rate = int(get_u32(data + body + 4));
      // block_align sits at +12 and bits at +14; the byte rate at +8 is not read.
      info.block_align = get_u16(data + body + 12);
      info.bits = get_u16(data + body + 14);
      // The extensible header names its real format in the first bytes of the sub-format.
      if (info.format_tag == 0xFFFE && length >= 40) info.format_tag = get_u16(data + body + 24);
      have_fmt = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      if (!have_fmt) {
        error = "data chunk before fmt chunk";
        return false;
      }
      // The first data chunk after a fmt chunk ends the walk, and the channel and rate checks run
      // only here, against the last fmt chunk seen.
      info.data_offset = body;
      info.data_size = std::min(length, room);  // a cut file plays what it holds
      if (info.channels < 1 || std::size_t(info.channels) > max_fmt_channels || info.rate < min_rate ||
          info.rate > max_rate) {
        error = "unsupported channel count or rate";
        return false;
      }
      return true;
    }
    if (length > room) break;
    // A chunk at 12 with length 5 moves pos to 12 + 8 + 5 + 1 = 26.
    pos = body + length + (length & 1);  // chunks are padded to even sizes
    if (pos > size) break;
  }
  error = have_fmt ? "no data chunk" : "no fmt chunk";
  return false;
}

bool is_plain_pcm(const WavInfo& info) {
  // block_align must equal the packed frame size, so pcm_sample's offsets stay inside size /
  // block_align frames.
  return info.format_tag == 1 && (info.bits == 8 || info.bits == 16) &&
         (info.channels == 1 || info.channels == 2) && info.block_align == info.channels * info.bits / 8 &&
         info.rate >= min_rate && info.rate <= max_rate;
}

namespace {
// Widens every frame to 16-bit stereo, keeping out's storage.
void widen_to_stereo(const WavInfo& info, const std::uint8_t* bytes, std::size_t count, PcmFrames& out) {
  out.resize(2 * count);
  for (std::size_t i = 0; i < count; ++i) {
    out[2 * i] = pcm_sample(info, bytes, i, 0);
    out[2 * i + 1] = info.channels == 2 ? pcm_sample(info, bytes, i, 1) : out[2 * i];
  }
}
}  // namespace

std::uint64_t converted_frame_count(const WavInfo& info, std::size_t size) {
  if (!is_plain_pcm(info)) return 0;
  // Trailing bytes short of a whole frame are dropped.
  const std::uint64_t count = size / std::size_t(info.block_align);
  if (info.rate == mix_rate) return count;
  // This guard keeps count * mix_rate from overflowing; the saturated result fails every limit
  // check.
  if (count > UINT64_MAX / std::uint64_t(mix_rate)) return UINT64_MAX;
  // The resampler gives at most one frame more than the exact proportion.
  return count * std::uint64_t(mix_rate) / std::uint64_t(info.rate) + 1;
}

bool wav_too_long(const std::uint8_t* data, std::size_t size) {
  WavInfo info;
  std::string error;
  return parse_wav(data, size, info, error) && converted_frame_count(info, info.data_size) > max_sound_frames;
}

bool convert_pcm(const WavInfo& info, const std::uint8_t* bytes, std::size_t size, PcmFrames& out) {
  out.clear();
  // The frame limit is checked before anything is allocated, so an oversized sound costs no
  // memory.
  if (!is_plain_pcm(info) || !bytes || converted_frame_count(info, size) > max_sound_frames) return false;
  std::size_t count = size / std::size_t(info.block_align);
  if (info.rate == mix_rate) {
    widen_to_stereo(info, bytes, count, out);
    return true;
  }
  PcmFrames stereo;
  widen_to_stereo(info, bytes, count, stereo);
  // A fresh Resampler starts unprimed, so the first input frame only becomes its starting point.
  Resampler r;
  r.reset(info.rate);
  r.feed(stereo.data(), count, out);
  return true;
}

void Resampler::reset(int rate) {
  // With mix_rate 44100, a rate of 22050 gives step_ 2^31, half an input frame per output frame,
  // so each input frame after the first yields two output frames.
  rate_ = std::clamp(rate, min_rate, max_rate);
  step_ = (std::uint64_t(rate_) << 32) / std::uint64_t(mix_rate);
  phase_ = 0;
  primed_ = false;
}

void Resampler::feed(const std::int16_t* frames, std::size_t count, PcmFrames& out) {
  // At the mixer's rate, frames are copied through unchanged.
  if (rate_ == mix_rate) {
    out.insert(out.end(), frames, frames + 2 * count);
    return;
  }
  constexpr std::uint64_t one = std::uint64_t(1) << 32;
  for (std::size_t i = 0; i < count; ++i) {
    const std::int16_t* next = frames + 2 * i;
    // The first frame only becomes prev_; output starts once a second frame closes an interval.
    if (!primed_) {
      prev_[0] = next[0];
      prev_[1] = next[1];
      primed_ = true;
      continue;
    }
    // Output frames that fall between prev_ and next.
    while (phase_ < one) {
      std::int64_t f = std::int64_t(phase_ >> 16);  // 16-bit fraction
      for (int c = 0; c < 2; ++c)
        out.push_back(std::int16_t(prev_[c] + ((std::int64_t(next[c]) - prev_[c]) * f >> 16)));
      // phase_ counts input frames in units of 2^32. Leaving the loop means next has been passed,
      // and subtracting one keeps the remainder for the following interval.
      phase_ += step_;
    }
    phase_ -= one;
    prev_[0] = next[0];
    prev_[1] = next[1];
  }
}

WavFileSource::~WavFileSource() {
  if (file_) std::fclose(file_);
}

bool WavFileSource::open(const std::string& host_path, std::string& error) {
  file_ = std::fopen(host_path.c_str(), "rb");
  if (!file_) {
    error = "cannot open " + host_path;
    return false;
  }
  // The header sits within the first few kilobytes of any file we play.
  std::uint8_t head[4096];
  std::size_t n = std::fread(head, 1, sizeof head, file_);
  // The size comes from the end of the file, because head holds at most 4096 bytes and parse_wav
  // clipped data_size to those.
  std::fseek(file_, 0, SEEK_END);
  long file_size = std::ftell(file_);
  if (!parse_wav(head, n, info_, error)) return false;
  if (!is_plain_pcm(info_)) {
    error = "not plain PCM";
    return false;
  }
  if (file_size > 0)
    info_.data_size = std::min<std::size_t>(get_u32(head + info_.data_offset - 4),
                                            std::size_t(file_size) - info_.data_offset);
  return rewind();
}

bool WavFileSource::rewind() {
  // Rewinding also resets the resampler, so interpolation does not carry over from the old end
  // into the start.
  if (!file_ || std::fseek(file_, long(info_.data_offset), SEEK_SET) != 0) return false;
  read_bytes_ = 0;
  pending_.clear();
  taken_ = 0;
  resampler_.reset(info_.rate);
  ended_ = false;
  return true;
}

bool WavFileSource::refill() {
  pending_.clear();
  taken_ = 0;
  std::uint8_t bytes[8192];
  // Reads whole frames up to 8192 bytes, never past the data chunk.
  std::size_t want = std::min(sizeof bytes / std::size_t(info_.block_align) * std::size_t(info_.block_align),
                              info_.data_size - read_bytes_);
  std::size_t got = want ? std::fread(bytes, 1, want, file_) : 0;
  got -= got % std::size_t(info_.block_align);
  if (got == 0) {
    ended_ = true;
    return false;
  }
  read_bytes_ += got;
  WavInfo at_rate = info_;
  at_rate.rate = mix_rate;  // resampled below, keeping its place across pieces
  // Because at_rate matches mix_rate, convert_pcm only widens to stereo here; resampler_ then
  // converts from the real rate.
  convert_pcm(at_rate, bytes, got, stereo_);
  resampler_.feed(stereo_.data(), stereo_.size() / 2, pending_);
  return true;
}

int WavFileSource::read(std::int16_t* out, int frames) {
  int done = 0;
  while (done < frames) {
    // A refill that gives no frames sets ended_ and ends the read short. Later reads do not touch
    // the file until rewind.
    if (taken_ * 2 >= pending_.size() && (ended_ || !refill())) break;
    std::size_t avail = pending_.size() / 2 - taken_;
    std::size_t n = std::min<std::size_t>(avail, std::size_t(frames - done));
    // Each stereo frame is 4 bytes.
    std::memcpy(out + 2 * done, pending_.data() + 2 * taken_, n * 4);
    taken_ += n;
    done += int(n);
  }
  return done;
}

// The stream is at its end only once the file has ended and every converted frame has been taken.
bool WavFileSource::at_end() const { return ended_ && taken_ * 2 >= pending_.size(); }

}  // namespace platform
