// TextStringsSource: splits an in-memory text at its line feeds; a last line without a line feed
// is still a line, an empty text has none.
#include "formats/text_strings_source.h"

namespace brio {

bool TextStringsSource::Open(const std::string& name) {
  position_ = 0;
  return true;
}

bool TextStringsSource::ReadLine(std::string& line) {
  if (position_ >= text_.size()) return false;
  size_t end = text_.find('\n', position_);
  if (end == std::string::npos) end = text_.size();
  line.assign(text_, position_, end - position_);
  position_ = end + 1;
  return true;
}

void TextStringsSource::SetText(std::string text) {
  text_ = std::move(text);
  position_ = 0;
}

}  // namespace brio
