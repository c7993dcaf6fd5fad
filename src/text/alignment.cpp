// The alignment keywords and their parse.
#include "text/alignment.h"

#include <cctype>
#include <string>

namespace brio {
namespace {

// Turns an alignment text into flag bits: ParseAlignment gathers each word in lower case, WordBit
// finds it in the keyword table, so the table's words must be lower case too, and the bits found
// are ORed together.
struct AlignmentWord {
  const char* word;
  int bit;
};

constexpr AlignmentWord kAlignmentWords[] = {
    {"left", kAlignLeft},
    {"right", kAlignRight},
    {"center", kAlignCenter},
    {"top", kAlignTop},
    {"bottom", kAlignBottom},
    {"vcenter", kAlignVCenter},
    {"block_left", kAlignBlockLeft},
    {"block_right", kAlignBlockRight},
    {"block_center", kAlignBlockCenter},
    {"block_top", kAlignBlockTop},
    {"block_bottom", kAlignBlockBottom},
    {"block_vcenter", kAlignBlockVCenter},
    {"const_width", kAlignConstWidth},
    {"const_height", kAlignConstHeight},
    {"const_size", kAlignConstWidth | kAlignConstHeight},
};

constexpr size_t kReadLength = 59;

int WordBit(const std::string& word) {
  for (const AlignmentWord& entry : kAlignmentWords)
    if (word == entry.word) return entry.bit;
  // Zero adds nothing when ORed in, which also covers the empty word between the comma and the
  // space of "right, vcenter".
  return 0;
}

}  // namespace

int ParseAlignment(std::string_view text) {
  text = text.substr(0, kReadLength);
  int flags = 0;
  std::string word;
  for (size_t i = 0; i <= text.size(); ++i) {
    char c = i < text.size() ? text[i] : ' ';
    if (c == ' ' || c == ',' || c == ';') {
      flags |= WordBit(word);
      word.clear();
    } else {
      word.push_back(char(std::tolower(static_cast<unsigned char>(c))));
    }
  }
  return flags;
}

}  // namespace brio
