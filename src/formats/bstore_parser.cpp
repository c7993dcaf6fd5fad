// BStore::Parse: pairs the tokens into keys and values, opens and closes groups and lists, and
// reports misplaced brackets with the file name and line.
#include <string>
#include <vector>

#include "base/report.h"
#include "base/report_sources.h"
#include "formats/bstore.h"
#include "formats/bstore_tokenizer.h"

namespace brio {

// The state of one parse: the chain of groups being filled, innermost last.
class BStoreParser {
 public:
  BStoreParser(BStore& root, const char* text, size_t length)
      : root_(root), tokenizer_(text, length), open_{&root} {}

  void Run() {
    std::string key;
    std::string value;
    while (tokenizer_.Next(key)) {
      if (ConsumeStructureToken(key)) continue;
      if (!tokenizer_.Next(value)) break;
      Add(key, value);
    }
    // Groups and lists still open here keep what they hold.
  }

 private:
  // Inside a list every token is consumed (as an item or as its closing bracket); inside a
  // group only the closing brace is, and any other token is the key of a pair.
  bool ConsumeStructureToken(const std::string& token) {
    BStore& top = *open_.back();
    if (top.is_list_) {
      if (token == "}") Fail("expected ']', got '}'");
      if (token == "]") {
        open_.pop_back();
      } else {
        Add(std::to_string(top.next_index_++), token);
      }
      return true;
    }
    if (token == "]") Fail("expected '}', got ']'");
    // A brace at the outermost level has nothing to close; it is rejected rather than ignored,
    // because it almost always means the brackets above it do not match.
    if (token == "}" && open_.size() == 1) Fail("'}' closes no open group");
    if (token != "}") return false;
    open_.pop_back();
    return true;
  }

  void Add(const std::string& key, const std::string& value) {
    BStore& top = *open_.back();
    std::string name = StripKeyQuotes(key);
    if (value == "{" || value == "[") {
      // A group already under this key is replaced with everything it held.
      auto child = std::make_unique<BStore>();
      child->is_list_ = value == "[";
      open_.push_back(child.get());
      top.groups_[name] = std::move(child);
      return;
    }
    top.values_[name] = MakeValue(value);
  }

  static std::string StripKeyQuotes(const std::string& key) {
    if (key.size() > 2 && key.front() == '"' && key.back() == '"') {
      return key.substr(1, key.size() - 2);
    }
    return key;
  }

  // Unlike a key, a value of two quotes alone is stripped too: "" is the empty string.
  static BValue MakeValue(const std::string& token) {
    if (token.size() > 1 && token.front() == '"' && token.back() == '"') {
      return {token.substr(1, token.size() - 2), BValueKind::kQuoted};
    }
    if (token == "true" || token == "false") return {token, BValueKind::kBool};
    return {token, BValueKind::kOther};
  }

  [[noreturn]] void Fail(const std::string& what) {
    ReportError(report_source::kBStore, __LINE__, "Error parsing <%s>, line %d: %s", root_.name_.c_str(),
                tokenizer_.line(), what.c_str());
  }

  BStore& root_;
  BStoreTokenizer tokenizer_;
  std::vector<BStore*> open_;
};

void BStore::Parse(const char* text, size_t length, std::string_view name) {
  name_ = name;
  BStoreParser(*this, text, length).Run();
}

}  // namespace brio
