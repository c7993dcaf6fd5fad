// Ogg Vorbis streams over Debian's stb_vorbis (the implementation comes from libstb).
#include "audio/sound_ogg.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstdint>
#include <cstdio>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include "audio/vorbis_comment_check.h"
#include "base/report.h"
#include "base/report_sources.h"
#include "platform/file_system.h"
#include "storage/storage.h"

namespace brio {
namespace {

constexpr const char* kSource = report_source::kSoundOgg;

long RemainingLength(std::FILE* file) {
  long start = std::ftell(file);
  std::fseek(file, 0, SEEK_END);
  long end = std::ftell(file);
  std::fseek(file, start, SEEK_SET);
  return std::max(end - start, 0L);
}

// The decoder's own float-to-16-bit rounding, bit for bit: adding 1.5 * 2^8 leaves the sample
// times 2^15, rounded to the nearest integer, in the low bits of the float's mantissa; beyond
// 16 bits it is clamped. The difference of the bit patterns is taken unsigned, so that a wild
// value from a damaged stream wraps (as in the decoder) instead of overflowing.
short ToPcm16(float sample) {
  constexpr uint32_t kMagicBits = std::bit_cast<uint32_t>(384.0f);
  auto scaled = static_cast<int32_t>(std::bit_cast<uint32_t>(sample + 384.0f) - kMagicBits);
  return static_cast<short>(std::clamp(scaled, -32768, 32767));
}

// Interleaves `frames` samples of one or two channels from `from` on. The decoder's own
// interleaving runs a loop over the channels for every sample; this one walks each channel's
// array straight through, which makes decoding (most of the sound thread's time) about 7 %
// cheaper.
void InterleavePcm16(float* const* channels, int channel_count, int from, int frames, short* out) {
  const float* left = channels[0] + from;
  if (channel_count == 1) {
    for (int i = 0; i < frames; ++i) out[i] = ToPcm16(left[i]);
    return;
  }
  const float* right = channels[1] + from;
  for (int i = 0; i < frames; ++i) {
    out[2 * i] = ToPcm16(left[i]);
    out[2 * i + 1] = ToPcm16(right[i]);
  }
}

}  // namespace

BOggStream::~BOggStream() { Close(); }

void BOggStream::Open(const std::string& path) {
  Close();
  path_ = path;
  std::FILE* file = GetStorage().OpenFileDirectly(path);
  if (!file) ReportError(kSource, __LINE__, "OggStream(\"%s\") failed: fopen failed", path.c_str());
  // Only one thread at a time reads a stream, and the decoder reads its file a byte per call:
  // stdio's lock around every one of those calls is wasted work.
  SetOsFileSingleThreaded(file);
  unsigned length = static_cast<unsigned>(std::min<long>(RemainingLength(file), UINT_MAX));
  if (!IsVorbisCommentHeaderSound(file)) {
    std::fclose(file);
    ReportError(kSource, __LINE__, "OggStream(\"%s\") failed: %d", path.c_str(), VORBIS_invalid_setup);
  }
  int error = 0;
  // The decoder owns the file from here on, also when it fails to open.
  decoder_ = stb_vorbis_open_file_section(file, /*close_on_free=*/1, &error, nullptr, length);
  if (!decoder_) ReportError(kSource, __LINE__, "OggStream(\"%s\") failed: %d", path.c_str(), error);
  stb_vorbis_info info = stb_vorbis_get_info(decoder_);
  // More than two channels are mixed down to stereo by the decoder: OpenAL's formats here are
  // mono and stereo only.
  channels_ = std::clamp(info.channels, 1, 2);
  mixes_down_ = info.channels > 2;
  sample_rate_ = static_cast<int>(info.sample_rate);
  format_ = channels_ == 1 ? kFormatMono16 : kFormatStereo16;
  // The length comes from the last page's granule position, which a damaged file may make huge.
  unsigned frames = stb_vorbis_stream_length_in_samples(decoder_);
  frames_ = static_cast<int>(std::min<unsigned>(frames, INT_MAX / (channels_ * 2)));
  byte_size_ = frames_ * channels_ * 2;
  duration_ = sample_rate_ > 0 ? double(frames_) / sample_rate_ : 0;
}

void BOggStream::Close() {
  if (decoder_) stb_vorbis_close(decoder_);
  decoder_ = nullptr;
  frame_at_ = frame_end_ = 0;
}

int BOggStream::Read(char* buffer, int bytes) {
  if (!decoder_ || bytes <= 0) return 0;
  short* out = reinterpret_cast<short*>(buffer);
  if (mixes_down_)
    return stb_vorbis_get_samples_short_interleaved(decoder_, channels_, out, bytes / 2) * channels_ * 2;
  int wanted = bytes / (2 * channels_);
  int done = 0;
  while (done < wanted && (frame_at_ < frame_end_ || DecodeNextFrame())) {
    int count = std::min(frame_end_ - frame_at_, wanted - done);
    InterleavePcm16(frame_, channels_, frame_at_, count, out + done * channels_);
    frame_at_ += count;
    done += count;
  }
  return done * channels_ * 2;
}

bool BOggStream::DecodeNextFrame() {
  frame_at_ = 0;
  frame_end_ = stb_vorbis_get_frame_float(decoder_, nullptr, &frame_);
  return frame_end_ > 0;
}

void BOggStream::Rewind() {
  if (!decoder_) return;
  frame_at_ = frame_end_ = 0;
  stb_vorbis_get_error(decoder_);  // forget what the last read left behind
  stb_vorbis_seek_start(decoder_);
  if (stb_vorbis_get_error(decoder_) != VORBIS_missing_capture_pattern) return;
  LogMessage("VORBIS_missing_capture_pattern in %s", name_.c_str());
  Open(path_);
}

}  // namespace brio
