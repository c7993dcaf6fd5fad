// BStoreTokenizer: splits the text of a key-value store into bare words, quoted strings and
// single brackets, counting lines for the parser's messages.
#pragma once

#include <cstddef>
#include <string>

namespace brio {

class BStoreTokenizer {
 public:
  // Longest token, quotes included; a longer one is a fatal error.
  static constexpr size_t kMaxTokenLength = 1023;

  // Copies the text, so the caller's bytes need not outlive the tokenizer.
  BStoreTokenizer(const char* text, size_t length);

  // The next token into `token`; false when the text has no further complete token (a quoted
  // token still open at the end is dropped).
  bool Next(std::string& token);

  // The line of the current position, counted from 1: after a bracket token, the bracket's line.
  int line() const { return line_; }

 private:
  void Advance();
  static void Take(std::string& token, char c);

  std::string buffer_;
  size_t position_ = 0;
  int line_ = 1;
};

}  // namespace brio
