// The key-value store's tokenizer: word characters, brackets, quoted tokens with the \" escape,
// the token length limit and line counting.
#include "formats/bstore_tokenizer.h"

#include "base/report.h"
#include "base/report_sources.h"

namespace brio {
namespace {

bool IsWordCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '"' || c == '-' ||
         c == '.' || c == '_';
}

bool IsBracket(char c) { return c == '{' || c == '[' || c == '}' || c == ']'; }

}  // namespace

// The line feed and carriage return put after the text make every bare token end inside the
// buffer, so only an unterminated quoted token can reach the end.
BStoreTokenizer::BStoreTokenizer(const char* text, size_t length) : buffer_(text, length) {
  buffer_ += "\n\r";
}

bool BStoreTokenizer::Next(std::string& token) {
  token.clear();
  bool in_token = false;
  bool in_quotes = false;
  while (position_ < buffer_.size()) {
    char c = buffer_[position_];
    if (!in_token) {
      if (IsBracket(c)) {
        token.assign(1, c);
        Advance();
        return true;
      }
      if (IsWordCharacter(c)) {
        in_token = true;
        in_quotes = c == '"';
        if (!in_quotes) continue;
        Take(token, c);
      }
      Advance();
      continue;
    }
    // Inside quotes \" stands for a " that does not end the token; every other byte is taken as
    // it is, so a backslash before anything else stays. The byte after an escape is taken as it
    // is too, without looking for a second escape there: "\"\"" holds "\ and then ends.
    if (in_quotes && c == '\\' && position_ + 1 < buffer_.size() && buffer_[position_ + 1] == '"') {
      Advance();
      Take(token, '"');
      Advance();
      c = buffer_[position_];
    }
    if (!in_quotes && !IsWordCharacter(c)) return true;
    Take(token, c);
    Advance();
    // A " ends a quoted token, and also a bare one it appears in.
    if (c == '"') return true;
  }
  return false;
}

void BStoreTokenizer::Advance() {
  if (buffer_[position_] == '\n') ++line_;
  ++position_;
}

void BStoreTokenizer::Take(std::string& token, char c) {
  if (token.size() >= kMaxTokenLength) {
    ReportError(report_source::kBStore, __LINE__, "Parsing error: token buffer too small");
  }
  token.push_back(c);
}

}  // namespace brio
