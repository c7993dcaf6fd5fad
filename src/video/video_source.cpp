// The file and memory sources of video clips.
#include "video/video_source.h"

#include <algorithm>
#include <cstring>

namespace brio {

VideoFileSource::~VideoFileSource() {
  if (file_) std::fclose(file_);
}

size_t VideoFileSource::Read(uint8_t* buffer, size_t size) { return std::fread(buffer, 1, size, file_); }

bool VideoFileSource::Rewind() {
  // The error flag has to be cleared by hand: a successful seek resets only the end-of-file mark.
  std::clearerr(file_);
  return std::fseek(file_, 0, SEEK_SET) == 0;
}

size_t VideoMemorySource::Read(uint8_t* buffer, size_t size) {
  // The position never passes the end, so the subtraction cannot wrap; at the end it gives 0.
  size_t count = std::min(size, bytes_.size() - position_);
  if (count > 0) std::memcpy(buffer, bytes_.data() + position_, count);
  position_ += count;
  return count;
}

bool VideoMemorySource::Rewind() {
  position_ = 0;
  return true;
}

}  // namespace brio
