// BSoundStream: a sound file turned into 8- or 16-bit PCM for OpenAL a chunk at a time, and
// OpenSoundStream, which picks the decoder (Ogg Vorbis or WAVE) for a storage path.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace brio {

// OpenAL's PCM formats (the values of AL_FORMAT_MONO8 ... AL_FORMAT_STEREO16).
inline constexpr int kFormatMono8 = 0x1100;
inline constexpr int kFormatMono16 = 0x1101;
inline constexpr int kFormatStereo8 = 0x1102;
inline constexpr int kFormatStereo16 = 0x1103;

// Streams read operating-system files that the storage chain opens directly, so sound files must
// lie in directory containers. They are used by the sound thread only.
class BSoundStream {
 public:
  virtual ~BSoundStream() = default;

  // Opens and parses the file; every failure is a fatal error naming the path.
  virtual void Open(const std::string& path) = 0;
  virtual void Close() = 0;
  // Decodes up to `bytes` bytes of interleaved PCM, always whole sample frames; 0 at the end.
  virtual int Read(char* buffer, int bytes) = 0;
  // Continues from the first sample.
  virtual void Rewind() = 0;

  int channels() const { return channels_; }
  int sample_rate() const { return sample_rate_; }
  int format() const { return format_; }
  double duration() const { return duration_; }
  int frames() const { return frames_; }
  int byte_size() const { return byte_size_; }
  const std::string& path() const { return path_; }
  // The sound's name: its registry key, or the music path it was started with.
  const std::string& name() const { return name_; }
  void set_name(std::string name) { name_ = std::move(name); }
  void set_path(std::string path) { path_ = std::move(path); }

 protected:
  int channels_ = 0;
  int sample_rate_ = 0;
  int format_ = 0;
  double duration_ = 0;
  int frames_ = 0;
  int byte_size_ = 0;
  std::string path_;
  std::string name_;
};

// A BOggStream when the path contains ".ogg" anywhere, else a BWaveStream when it contains
// ".wav"; otherwise fatal "Unknown sound format for \"%s\"". The stream is open on return.
std::unique_ptr<BSoundStream> OpenSoundStream(const std::string& path);

// Reads the whole stream from where it stands, at most its byte size: what a buffered sound
// hands to OpenAL in one piece. Grows with the data decoded, never with what a header claims.
std::vector<char> ReadWholeStream(BSoundStream& stream);

}  // namespace brio
