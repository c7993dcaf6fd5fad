// VideoDataSource: where a clip reads its Ogg bytes from, either a file of a data directory opened
// by the storage chain (VideoFileSource) or bytes in memory (VideoMemorySource).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace brio {

// Read by one thread at a time: the caller's while a clip reads its headers, then the clip's
// decoding thread.
class VideoDataSource {
 public:
  virtual ~VideoDataSource() = default;
  // Up to `size` bytes into `buffer`; 0 at the end and after a read error.
  virtual size_t Read(uint8_t* buffer, size_t size) = 0;
  // Back to the first byte; false when that is not possible.
  virtual bool Rewind() = 0;
};

// Owns an open file and closes it.
class VideoFileSource final : public VideoDataSource {
 public:
  explicit VideoFileSource(std::FILE* file) : file_(file) {}
  ~VideoFileSource() override;
  VideoFileSource(const VideoFileSource&) = delete;
  VideoFileSource& operator=(const VideoFileSource&) = delete;

  size_t Read(uint8_t* buffer, size_t size) override;
  bool Rewind() override;

 private:
  std::FILE* file_;
};

class VideoMemorySource final : public VideoDataSource {
 public:
  explicit VideoMemorySource(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}

  size_t Read(uint8_t* buffer, size_t size) override;
  bool Rewind() override;

 private:
  std::vector<uint8_t> bytes_;
  size_t position_ = 0;
};

}  // namespace brio
