// Parcon, the engine's text format of nested lists: the tree (lists of strings and lists), the
// reader that builds it from files with an include stack, and the cursor that reads typed values.
#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brio {

struct ParconList;

enum class ParconItemKind { kList, kString };

// One element of a list. Item 0 of a list is its name item: the first token after "(", a string
// without text after "[", or "__root__" at the top of a file.
struct ParconItem {
  ParconItemKind kind = ParconItemKind::kString;
  const ParconList* list = nullptr;   // for kind list; owned by the reader
  std::optional<std::string> text;    // for kind string; absent for the name of a "[" list
  const std::string* file = nullptr;  // the file the item's token was read from; owned by the reader
};

// An ordered list of items. A list opened by "(" and closed at once ("()") holds no item at all.
struct ParconList {
  std::vector<ParconItem> items;
  const std::string* file = nullptr;  // the file the list was opened in
};

// Builds the tree of one file (and of any file opened while it is read). The tree and the file
// names the items point to live as long as the reader.
class ParconReader {
 public:
  static constexpr int kMaxOpenFiles = 6;
  static constexpr size_t kMaxLineLength = 8000;  // longer lines are cut here

  ParconReader();
  ~ParconReader();
  ParconReader(const ParconReader&) = delete;
  ParconReader& operator=(const ParconReader&) = delete;

  // Pushes the file, loaded from the storage chain, on the include stack; false (and nothing
  // pushed) when no container holds it. A seventh open file is a fatal error.
  bool Open(const std::string& file_name);
  // Pushes text already in memory, read as the file `file_name`.
  void OpenText(const std::string& file_name, std::string text);

  // Reads every open file: "__root__" followed by every top-level item. A surplus closer at the
  // top ends the root list and the rest is not read; the end of input closes every open list.
  const ParconList& ParseRoot();

 private:
  struct Level;
  enum class TokenKind { kNone, kOpenNamed, kOpenUnnamed, kClose, kString };

  void CheckDepth() const;
  void Push(const std::string& file_name, std::string data);
  TokenKind NextToken(std::string& token);
  bool FetchLine(Level& level);
  ParconList* NewList();
  ParconItem& Append(ParconList& list, ParconItemKind kind);

  std::vector<std::unique_ptr<Level>> levels_;      // the include stack, newest last
  std::deque<std::string> file_names_;              // every file opened, for the items' file pointers
  std::vector<std::unique_ptr<ParconList>> lists_;  // every list of the tree; the root first
};

// Walks one list. It starts on the name item; every read first moves to the next item.
class ParconCursor {
 public:
  explicit ParconCursor(const ParconList& list) : list_(&list) {}

  // Moves to the next item when there is one.
  bool Advance();
  // Whether the next item exists and is a string; the cursor stays.
  bool HasNextString() const;
  const std::string* CurrentString() const;  // null when the item is a list or has no text
  const ParconList* CurrentList() const;     // null when the item is a string

  // These move to the next item; past the last one they raise the fatal data error.
  const std::string* NextString();  // null when the item is a list
  float NextFloat(float fallback);  // a list gives the fallback; a word without a number gives 0
  int NextInt();                    // a list gives 0

  const std::string* ListName() const;  // the text of item 0; null for a "[" list
  // The list's name equals `name` without regard to ASCII case.
  bool ListNameIs(std::string_view name) const;

  const ParconList& list() const { return *list_; }
  size_t index() const { return index_; }

 private:
  const ParconItem* Current() const;
  const ParconItem& MoveToNextOrFail();

  const ParconList* list_;
  size_t index_ = 0;
};

// ASCII comparison without regard to case, as parcon names are compared.
bool ParconNameEquals(std::string_view text, std::string_view name);

}  // namespace brio
