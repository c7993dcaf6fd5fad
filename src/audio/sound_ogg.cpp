// Ogg Vorbis streams over Debian's stb_vorbis (the implementation comes from libstb).
#include "audio/sound_ogg.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include "audio/vorbis_comment_check.h"
#include "base/report.h"
#include "base/report_sources.h"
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

}  // namespace

BOggStream::~BOggStream() { Close(); }

void BOggStream::Open(const std::string& path) {
  Close();
  path_ = path;
  std::FILE* file = GetStorage().OpenFileDirectly(path);
  if (!file) ReportError(kSource, __LINE__, "OggStream(\"%s\") failed: fopen failed", path.c_str());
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
}

int BOggStream::Read(char* buffer, int bytes) {
  if (!decoder_ || bytes <= 0) return 0;
  int frames = stb_vorbis_get_samples_short_interleaved(decoder_, channels_, reinterpret_cast<short*>(buffer),
                                                        bytes / 2);
  return frames * channels_ * 2;
}

void BOggStream::Rewind() {
  if (!decoder_) return;
  stb_vorbis_get_error(decoder_);  // forget what the last read left behind
  stb_vorbis_seek_start(decoder_);
  if (stb_vorbis_get_error(decoder_) != VORBIS_missing_capture_pattern) return;
  LogMessage("VORBIS_missing_capture_pattern in %s", name_.c_str());
  Open(path_);
}

}  // namespace brio
