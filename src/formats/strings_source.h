// StringsSource: where the strings loader takes the lines of a strings file from, so that the
// loader works the same on files from storage and on text already in memory.
#pragma once

#include <string>

namespace brio {

class StringsSource {
 public:
  virtual ~StringsSource() = default;
  // Releases what Open acquired.
  virtual void Close() {}
  // Makes the named file's lines available; false when they cannot be read.
  virtual bool Open(const std::string& name) = 0;
  // The next line without its line feed (a carriage return before the line feed stays part of
  // the line); false when nothing more can be read.
  virtual bool ReadLine(std::string& line) = 0;
};

}  // namespace brio
