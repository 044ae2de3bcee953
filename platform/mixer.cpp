/*
 * Sums up to sample_voice_count sample voices and stream_voice_count stream voices into 16-bit
 * stereo. Every setter ignores an out-of-range voice index, and the volume and pan setters
 * recompute the voice's gains at once, so mixing never derives them. mix() works in chunks: it
 * zeroes a 32-bit accumulator, lets each Playing voice add its gained frames and advance, then
 * saturates the sums into the output. Voices turn Done by themselves when their loops run out or
 * their source ends.
 */
#include "platform/mixer.h"

#include <algorithm>
#include <cstring>

namespace platform {
namespace {

// acc_ and pull_ are sized for one chunk at construction, so a call with any frame count reuses
// them without reallocating.
constexpr int chunk_frames = 1024;  // mix() works in chunks so its buffers never grow

int clamp127(int v) { return std::clamp(v, 0, 127); }

// Computed in 64 bits as volume * 32768 * num / (127 * den); e.g. volume 64 with num equal to den
// gives 2097152 / 127 = 16513, about half of the full 32768.
std::int32_t scaled(int volume, int num, int den) {
  return std::int32_t(std::int64_t(volume) * 32768 * num / (std::int64_t(127) * den));
}

// Adds gained frames into the accumulator.
void add_frames(std::int32_t* acc, const std::int16_t* src, int frames, VoiceGains g) {
  for (int i = 0; i < frames; ++i) {
    // A gain of 32768 passes the sample unchanged and 16384 halves it; the 32-bit sum lets many
    // loud voices add up before the clamp in mix().
    acc[2 * i] += (std::int32_t(src[2 * i]) * g.left) >> 15;
    acc[2 * i + 1] += (std::int32_t(src[2 * i + 1]) * g.right) >> 15;
  }
}

}  // namespace

VoiceGains voice_gains(int volume, int pan) {
  volume = clamp127(volume);
  pan = clamp127(pan);
  VoiceGains g;
  // Only the side away from the pan is scaled down; e.g. volume 127, pan 95 gives left 32 / 64 of
  // full, 16384, and right the full 32768; pan 0 gives right 0.
  g.left = pan <= 63 ? scaled(volume, 1, 1) : scaled(volume, 127 - pan, 64);
  g.right = pan >= 63 ? scaled(volume, 1, 1) : scaled(volume, pan, 63);
  return g;
}

Mixer::Mixer() : acc_(2 * chunk_frames), pull_(2 * chunk_frames) {}

void Mixer::mix(std::int16_t* out, int frames) {
  while (frames > 0) {
    int n = std::min(frames, chunk_frames);
    // Only the 2 * n values this chunk uses are cleared.
    std::fill(acc_.begin(), acc_.begin() + 2 * n, 0);
    for (auto& v : samples_)
      if (v.status == VoiceStatus::Playing) mix_sample(v, acc_.data(), n);
    for (auto& v : streams_)
      if (v.status == VoiceStatus::Playing) mix_stream(v, acc_.data(), n);
    for (int i = 0; i < 2 * n; ++i) out[i] = std::int16_t(std::clamp<std::int32_t>(acc_[i], -32768, 32767));
    out += 2 * n;
    frames -= n;
  }
}

void Mixer::mix_sample(SampleVoice& v, std::int32_t* acc, int frames) {
  // Length counts frames (two values each); a null sound has length 0 and so ends at once without
  // being read.
  const std::size_t length = v.sound ? v.sound->size() / 2 : 0;
  while (frames > 0) {
    if (v.position >= length) {
      // A loop count of 0 repeats for ever; an empty sound ends at once all the same.
      if (length > 0 && v.loops_left != 1) {
        // loops_left counts the passes still to play: 1 ends after this pass, 0 never ends. A
        // count of 3 goes 3 to 2 to 1 over the first two wraps, then ends.
        if (v.loops_left > 1) --v.loops_left;
        v.position = 0;
      } else {
        v.status = VoiceStatus::Done;
        return;
      }
    }
    // The frames left in this pass, capped at what the call still needs.
    int n = int(std::min<std::size_t>(std::size_t(frames), length - v.position));
    add_frames(acc, v.sound->data() + 2 * v.position, n, v.gains);
    v.position += std::size_t(n);
    acc += 2 * n;
    frames -= n;
  }
}

void Mixer::mix_stream(StreamVoice& v, std::int32_t* acc, int frames) {
  if (!v.source) {
    v.status = VoiceStatus::Done;
    return;
  }
  bool just_rewound = false;
  while (frames > 0) {
    // The clamp keeps a source that reports a negative count or more than asked from moving acc
    // past the chunk.
    int n = std::clamp(v.source->read(pull_.data(), frames), 0, frames);
    add_frames(acc, pull_.data(), n, v.gains);
    acc += 2 * n;
    frames -= n;
    if (frames == 0) break;
    // The voice stays Playing, so the next mix() call pulls from the source again.
    if (!v.source->at_end()) break;  // an underrun: silence for the rest of this call
    // A source that gives nothing right after a rewind is empty: looping it would never end.
    bool empty = just_rewound && n == 0;
    // A source that cannot rewind ends the voice even when loops remain.
    if (v.loops_left != 1 && !empty && v.source->rewind()) {
      if (v.loops_left > 1) --v.loops_left;
      just_rewound = true;
      continue;
    }
    v.status = VoiceStatus::Done;
    break;
  }
}

// The voice is left Done, not Playing, so a new sound waits for start_sample.
void Mixer::set_sample(int voice, std::shared_ptr<const PcmFrames> sound) {
  if (voice < 0 || voice >= sample_voice_count) return;
  auto& v = samples_[voice];
  v.sound = std::move(sound);
  v.position = 0;
  v.status = VoiceStatus::Done;
}

void Mixer::start_sample(int voice) {
  // Starting a voice with no sound leaves its status unchanged.
  if (voice < 0 || voice >= sample_voice_count || !samples_[voice].sound) return;
  auto& v = samples_[voice];
  v.position = 0;
  v.status = VoiceStatus::Playing;
}

// mix() skips a Stopped voice; start_sample plays it again from the first frame.
void Mixer::stop_sample(int voice) {
  if (voice < 0 || voice >= sample_voice_count) return;
  samples_[voice].status = VoiceStatus::Stopped;
}

// Back to the defaults: Free, volume 127, pan 63, one pass, full gains, no sound.
void Mixer::release_sample(int voice) {
  if (voice < 0 || voice >= sample_voice_count) return;
  samples_[voice] = SampleVoice{};
}

void Mixer::set_sample_volume(int voice, int volume) {
  if (voice < 0 || voice >= sample_voice_count) return;
  auto& v = samples_[voice];
  v.volume = clamp127(volume);
  v.gains = voice_gains(v.volume, v.pan);
}

void Mixer::set_sample_pan(int voice, int pan) {
  if (voice < 0 || voice >= sample_voice_count) return;
  auto& v = samples_[voice];
  v.pan = clamp127(pan);
  v.gains = voice_gains(v.volume, v.pan);
}

void Mixer::set_sample_loop_count(int voice, int count) {
  if (voice < 0 || voice >= sample_voice_count) return;
  // A negative count becomes 0, endless looping. Playing uses loops_left up and start_sample does
  // not restore it, so after a finite loop a restart plays once unless the count is set again.
  samples_[voice].loops_left = std::max(count, 0);
}

VoiceStatus Mixer::sample_status(int voice) const {
  // An out-of-range voice reads as Free.
  if (voice < 0 || voice >= sample_voice_count) return VoiceStatus::Free;
  return samples_[voice].status;
}

// The new source is not rewound; it plays from wherever it stands.
void Mixer::set_stream(int voice, std::shared_ptr<StreamSource> source) {
  if (voice < 0 || voice >= stream_voice_count) return;
  auto& v = streams_[voice];
  v.source = std::move(source);
  v.status = VoiceStatus::Done;
}

void Mixer::start_stream(int voice) {
  if (voice < 0 || voice >= stream_voice_count || !streams_[voice].source) return;
  streams_[voice].status = VoiceStatus::Playing;
}

void Mixer::release_stream(int voice) {
  if (voice < 0 || voice >= stream_voice_count) return;
  streams_[voice] = StreamVoice{};
}

void Mixer::set_stream_volume(int voice, int volume) {
  if (voice < 0 || voice >= stream_voice_count) return;
  auto& v = streams_[voice];
  v.volume = clamp127(volume);
  v.gains = voice_gains(v.volume, v.pan);
}

void Mixer::set_stream_loop_count(int voice, int count) {
  if (voice < 0 || voice >= stream_voice_count) return;
  streams_[voice].loops_left = std::max(count, 0);
}

VoiceStatus Mixer::stream_status(int voice) const {
  if (voice < 0 || voice >= stream_voice_count) return VoiceStatus::Free;
  return streams_[voice].status;
}

int Mixer::stream_volume(int voice) const {
  if (voice < 0 || voice >= stream_voice_count) return 0;
  return streams_[voice].volume;
}

std::shared_ptr<StreamSource> Mixer::stream_source(int voice) const {
  // An out-of-range voice gives no source; otherwise the caller shares ownership of it.
  if (voice < 0 || voice >= stream_voice_count) return nullptr;
  return streams_[voice].source;
}

}  // namespace platform
