// The strings file format: blank and comment lines, names, single-line values with the \n escape
// and trailing blanks trimmed, "@@" multi-line values, and the fatal messages for what else a
// line may hold.
#include "formats/strings_loader.h"

#include <string_view>

#include "base/report.h"
#include "base/report_sources.h"

namespace brio {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

bool IsNameCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

std::string_view SkipBlanks(std::string_view text) {
  size_t start = 0;
  while (start < text.size() && IsBlank(text[start])) ++start;
  return text.substr(start);
}

// The text up to the first carriage return, escapes \n made line feeds, trailing blanks removed.
std::string ReadSingleLineValue(std::string_view text) {
  text = text.substr(0, text.find('\r'));
  std::string value;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
      value.push_back('\n');
      ++i;
    } else {
      value.push_back(text[i]);
    }
  }
  while (!value.empty() && IsBlank(value.back())) value.pop_back();
  return value;
}

class StringsFileReader {
 public:
  StringsFileReader(StringsSource& source, const std::string& file) : source_(source), file_(file) {}

  int ReadInto(StringsTable& table) {
    int count = 0;
    while (NextLine()) {
      std::string_view rest = SkipBlanks(line_);
      if (!rest.empty() && rest[0] == '#') continue;
      size_t name_length = 0;
      while (name_length < rest.size() && IsNameCharacter(rest[name_length])) ++name_length;
      if (name_length > kMaxStringsNameLength) Fail("name longer than 1023 characters");
      std::string name(rest.substr(0, name_length));
      rest = SkipBlanks(rest.substr(name_length));
      if (rest.empty()) continue;  // blank line, or a name alone
      if (rest[0] != '=') Fail(line_);
      rest = SkipBlanks(rest.substr(1));
      table[name] = rest.starts_with("@@") ? ReadMultiLineValue(rest.substr(2)) : ReadSingleLineValue(rest);
      ++count;
    }
    return count;
  }

 private:
  // Lines are handled as the text before their first zero byte.
  bool NextLine() {
    if (!source_.ReadLine(line_)) return false;
    ++line_number_;
    size_t zero = line_.find('\0');
    if (zero != std::string::npos) line_.resize(zero);
    if (line_.size() > kMaxStringsLineLength) Fail("line longer than 16383 bytes");
    return true;
  }

  // From after the opening "@@" to the next "@@", each line break made one line feed. A carriage
  // return ends its line's part; nothing is trimmed or unescaped. At the end of the file the value
  // ends with the line feed of its last line.
  std::string ReadMultiLineValue(std::string_view first_part) {
    std::string value;
    std::string_view part = first_part;
    while (true) {
      part = part.substr(0, part.find('\r'));
      size_t close = part.find("@@");
      if (close != std::string_view::npos) {
        Append(value, part.substr(0, close));
        return value;
      }
      Append(value, part);
      Append(value, "\n");
      if (!NextLine()) return value;
      part = line_;
    }
  }

  void Append(std::string& value, std::string_view part) {
    if (value.size() + part.size() > kMaxStringsValueLength) {
      Fail("value longer than 16383 characters");
    }
    value += part;
  }

  [[noreturn]] void Fail(const std::string& what) {
    ReportError(report_source::kStringsLoader, __LINE__, "Error processing file <%s>\n Line %d: %s",
                file_.c_str(), line_number_, what.c_str());
  }

  StringsSource& source_;
  const std::string& file_;
  std::string line_;
  int line_number_ = 0;
};

}  // namespace

int LoadStrings(StringsSource& source, const std::string& name, StringsTable& table) {
  if (!source.Open(name)) return -1;
  int count = StringsFileReader(source, name).ReadInto(table);
  source.Close();
  return count;
}

}  // namespace brio
