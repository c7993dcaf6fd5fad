// TextStringsSource: the lines of a strings file held in memory, the way the loader reads them
// whether the text came from storage or from a caller.
#pragma once

#include <cstddef>
#include <string>
#include <utility>

#include "formats/strings_source.h"

namespace brio {

class TextStringsSource : public StringsSource {
 public:
  TextStringsSource() = default;
  explicit TextStringsSource(std::string text) : text_(std::move(text)) {}

  // Starts again at the first line; the name only matters to sources that look files up.
  bool Open(const std::string& name) override;
  bool ReadLine(std::string& line) override;

 protected:
  void SetText(std::string text);

 private:
  std::string text_;
  size_t position_ = 0;
};

}  // namespace brio
