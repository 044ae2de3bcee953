// Sounds that are no plain PCM WAV (MP3, compressed WAV), decoded by FFmpeg: whole from
// memory for effects, a piece at a time from disk for music.
#include <algorithm>
#include <cstring>

#include "platform/audio_device.h"
#include "platform/ffmpeg_audio.h"
#include "platform/wav.h"

namespace platform {
namespace {

// Bytes of the buffer handed to avio_alloc_context; FFmpeg asks memory_read for at most this many
// bytes per call.
constexpr int io_buffer_size = 16384;

// A read position over a byte block owned by the caller; memory_read and memory_seek both keep pos
// within 0..size.
struct MemoryFile {
  const std::uint8_t* data;
  std::size_t size, pos;
};

int memory_read(void* opaque, std::uint8_t* buf, int len) {
  auto* m = static_cast<MemoryFile*>(opaque);
  // A negative len counts as 0, and the copy never passes size. For example, with size 100, pos 90
  // and len 16384, 10 bytes are copied. Because pos never exceeds size, the subtraction cannot
  // wrap.
  std::size_t n = std::min(std::size_t(len > 0 ? len : 0), m->size - m->pos);
  // When nothing is left to copy, the function reports end of file rather than a read of 0 bytes.
  if (n == 0) return AVERROR_EOF;
  std::memcpy(buf, m->data + m->pos, n);
  m->pos += n;
  return int(n);
}

std::int64_t memory_seek(void* opaque, std::int64_t offset, int whence) {
  auto* m = static_cast<MemoryFile*>(opaque);
  // AVSEEK_SIZE asks only for the total size and leaves pos where it is.
  if (whence & AVSEEK_SIZE) return std::int64_t(m->size);
  // The low two bits choose the origin; SEEK_SET and any other value count from 0.
  std::int64_t base = (whence & 3) == SEEK_CUR   ? std::int64_t(m->pos)
                      : (whence & 3) == SEEK_END ? std::int64_t(m->size)
                                                 : 0;
  std::int64_t to = base + offset;
  // A target before the start or past the end fails with -1 and leaves pos unchanged.
  if (to < 0 || to > std::int64_t(m->size)) return -1;
  m->pos = std::size_t(to);
  return to;
}

// An open container with its best audio stream's decoder.
class AudioFile {
 public:
  // The container is closed first because it reads through io_. avformat_close_input leaves a
  // caller-supplied pb alone, so the AVIO context and its buffer are freed here.
  ~AudioFile() {
    avformat_close_input(&container_);
    if (io_) {
      // io_->buffer is freed rather than the pointer passed to avio_alloc_context, since FFmpeg
      // may have replaced the buffer.
      av_freep(&io_->buffer);
      avio_context_free(&io_);
    }
    av_packet_free(&packet_);
  }

  bool open_memory(const std::uint8_t* data, std::size_t size, std::string& error) {
    // memory_ is a member, so the &memory_ given to FFmpeg as opaque stays valid only while this
    // AudioFile stays where it is.
    memory_ = MemoryFile{data, size, 0};
    auto* buffer = static_cast<std::uint8_t*>(av_malloc(io_buffer_size));
    // The write flag is 0 and there is no write callback, so the context is read-only.
    io_ = buffer ? avio_alloc_context(buffer, io_buffer_size, 0, &memory_, memory_read, nullptr, memory_seek)
                 : nullptr;
    if (!io_) {
      av_free(buffer);
      error = "out of memory";
      return false;
    }
    container_ = avformat_alloc_context();
    if (!container_) return false;
    container_->pb = io_;
    // A null path makes avformat_open_input read through container_->pb instead of opening a file.
    return finish_open(nullptr, error);
  }

  bool open_path(const std::string& path, std::string& error) { return finish_open(path.c_str(), error); }

  // Appends the next decoded frames to out; false at the end of the file.
  bool decode_more(PcmFrames& out) {
    // Packets of other streams are dropped until one belongs to the audio stream. On end or error,
    // one null packet drains the decoder; flushed_ keeps later calls from draining again, so they
    // append nothing.
    for (;;) {
      int r = av_read_frame(container_, packet_);
      if (r < 0) {
        if (!flushed_) audio_.decode(nullptr, out);
        flushed_ = true;
        return false;
      }
      bool ours = packet_->stream_index == audio_.stream_index();
      if (ours) audio_.decode(packet_, out);
      // The packet is released on each pass so av_read_frame can fill packet_ again.
      av_packet_unref(packet_);
      if (ours) return true;
    }
  }

  bool rewind() {
    // The first attempt seeks the audio stream back to the key frame at or before timestamp 0. If
    // the demuxer refuses, avformat_seek_file tries target 0 over all streams.
    if (av_seek_frame(container_, audio_.stream_index(), 0, AVSEEK_FLAG_BACKWARD) < 0 &&
        avformat_seek_file(container_, -1, INT64_MIN, 0, INT64_MAX, 0) < 0)
      return false;
    // Resetting the decoder and clearing flushed_ lets the next end of file drain the decoder once
    // more.
    audio_.restart();
    flushed_ = false;
    return true;
  }

 private:
  bool finish_open(const char* path, std::string& error) {
    quiet_ffmpeg();
    packet_ = av_packet_alloc();
    if (!packet_ || avformat_open_input(&container_, path, nullptr, nullptr) < 0) {
      // On failure FFmpeg has freed the context (our AVIO context stays ours).
      container_ = nullptr;
      error = "cannot read the sound's container";
      return false;
    }
    if (avformat_find_stream_info(container_, nullptr) < 0) {
      error = "cannot read the sound's streams";
      return false;
    }
    // When there is no audio stream, the negative index goes to audio_.open as it is.
    int index = av_find_best_stream(container_, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    return audio_.open(container_, index, error);
  }

  MemoryFile memory_{};
  AVIOContext* io_ = nullptr;
  AVFormatContext* container_ = nullptr;
  AVPacket* packet_ = nullptr;
  FfmpegAudio audio_;
  bool flushed_ = false;
};

// Music source: read decodes on demand into pending_ and copies out stereo 16-bit frames.
class FfmpegStreamSource : public StreamSource {
 public:
  bool open(const std::string& host_path, std::string& error) { return file_.open_path(host_path, error); }

  int read(std::int16_t* out, int frames) override {
    // pending_ holds two samples per frame, and taken_ counts frames already handed out. For
    // example, with 2000 samples and taken_ 900, 100 frames are unread, so a request for 256
    // frames decodes more.
    while (pending_.size() / 2 - taken_ < std::size_t(frames) && !ended_) {
      // Dropping the frames already read before each decode keeps pending_ from growing over the
      // whole song.
      compact();
      if (!file_.decode_more(pending_)) ended_ = true;
    }
    // read returns fewer frames than asked only once the file has ended, and 0 once everything has
    // been read.
    std::size_t n = std::min(pending_.size() / 2 - taken_, std::size_t(frames));
    // Each frame is two int16 samples, which is 4 bytes.
    std::memcpy(out, pending_.data() + 2 * taken_, n * 4);
    taken_ += n;
    return int(n);
  }

  // at_end is true only when the decoder has finished and every buffered frame has been read.
  bool at_end() const override { return ended_ && taken_ * 2 >= pending_.size(); }

  bool rewind() override {
    pending_.clear();
    taken_ = 0;
    // A failed rewind marks the source ended, so read then returns 0.
    ended_ = !file_.rewind();
    return !ended_;
  }

 private:
  void compact() {
    // This removes 2*taken_ samples, which is taken_ frames.
    pending_.erase(pending_.begin(), pending_.begin() + std::ptrdiff_t(2 * taken_));
    taken_ = 0;
  }

  AudioFile file_;
  PcmFrames pending_;
  std::size_t taken_ = 0;
  bool ended_ = false;
};

}  // namespace

bool ffmpeg_decode_sound(const std::uint8_t* data, std::size_t size, PcmFrames& out, std::string& error) {
  out.clear();
  if (!data || size == 0) {
    error = "no sound data";
    return false;
  }
  AudioFile file;
  if (!file.open_memory(data, size, error)) return false;
  while (file.decode_more(out))
    if (out.size() / 2 > max_sound_frames) {
      error = "sound too long";
      out.clear();
      return false;
    }
  return true;
}

std::shared_ptr<StreamSource> ffmpeg_open_stream(const std::string& host_path, std::string& error) {
  auto source = std::make_shared<FfmpegStreamSource>();
  if (!source->open(host_path, error)) return nullptr;
  return source;
}

}  // namespace platform
