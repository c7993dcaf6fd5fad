// The parcon reader (include stack, line-by-line tokenizer, list builder) and the cursor's typed
// reads with their data error.
#include "formats/parcon.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "base/report.h"
#include "base/report_sources.h"
#include "formats/number_text.h"
#include "storage/storage.h"

namespace brio {
namespace {

constexpr const char* kSource = report_source::kParcon;

// The name of items made while no file is open.
const std::string kNoFile;

bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
bool IsBracket(char c) { return c == '(' || c == ')' || c == '[' || c == ']'; }

}  // namespace

// One open file: its bytes, where the next line starts, and the line being tokenized.
struct ParconReader::Level {
  const std::string* file_name = nullptr;
  std::string data;
  size_t next_line = 0;  // offset in data of the first byte not yet read into line
  std::string line;
  size_t position = 0;  // next unread character of line
};

ParconReader::ParconReader() = default;
ParconReader::~ParconReader() = default;

bool ParconReader::Open(const std::string& file_name) {
  CheckDepth();
  int size = 0;
  char* bytes = GetStorage().TryLoadFile(file_name, &size);
  if (!bytes) return false;
  std::string data(bytes, static_cast<size_t>(size));
  delete[] bytes;
  Push(file_name, std::move(data));
  return true;
}

void ParconReader::OpenText(const std::string& file_name, std::string text) {
  CheckDepth();
  Push(file_name, std::move(text));
}

void ParconReader::CheckDepth() const {
  if (levels_.size() < kMaxOpenFiles) return;
  ReportError(kSource, __LINE__, "Parcon Error: Maximum allowed depth for file includes is %d!",
              kMaxOpenFiles - 1);
}

void ParconReader::Push(const std::string& file_name, std::string data) {
  auto level = std::make_unique<Level>();
  file_names_.push_back(file_name);
  level->file_name = &file_names_.back();
  level->data = std::move(data);
  level->line.reserve(kMaxLineLength);
  levels_.push_back(std::move(level));
}

// The next line of the level's file into its line buffer: without its line feed, without the
// carriage return of a CR LF pair, cut at kMaxLineLength characters and at a NUL byte. False
// when the file has no further line.
bool ParconReader::FetchLine(Level& level) {
  if (level.next_line >= level.data.size()) return false;
  size_t end = level.data.find('\n', level.next_line);
  if (end == std::string::npos) end = level.data.size();
  size_t length = end - level.next_line;
  if (length > 0 && level.data[end - 1] == '\r') --length;
  length = std::min(length, kMaxLineLength);
  const char* start = level.data.data() + level.next_line;
  const void* nul = std::memchr(start, '\0', length);
  if (nul) length = static_cast<const char*>(nul) - start;
  level.line.assign(start, length);
  level.position = 0;
  level.next_line = end + 1;
  return true;
}

// Reads the next token from the newest open file, popping files that have ended. A line feed,
// carriage return, hash sign or the end of the line where a token would start discards the rest
// of the line. Quoted text is always a string, even when it is a single bracket.
ParconReader::TokenKind ParconReader::NextToken(std::string& token) {
  while (!levels_.empty()) {
    Level& level = *levels_.back();
    const std::string& line = level.line;
    size_t& at = level.position;
    for (;;) {
      char c = at < line.size() ? line[at] : '\0';
      if (c == '\0' || c == '\n' || c == '\r' || c == '#') {
        if (!FetchLine(level)) break;
        continue;
      }
      if (IsSpace(c)) {
        ++at;
        continue;
      }
      token.clear();
      if (c == '"') {
        for (++at; at < line.size() && line[at] != '"'; ++at) {
          if (line[at] == '\\' && at + 1 < line.size() && line[at + 1] == '"') ++at;
          token += line[at];
        }
        if (at < line.size()) ++at;  // the closing quote
        return TokenKind::kString;
      }
      if (IsBracket(c)) {
        ++at;
        if (c == '(') return TokenKind::kOpenNamed;
        if (c == '[') return TokenKind::kOpenUnnamed;
        return TokenKind::kClose;
      }
      while (at < line.size() && !IsSpace(line[at]) && !IsBracket(line[at])) token += line[at++];
      return TokenKind::kString;
    }
    levels_.pop_back();  // frees the file's bytes; reading goes on where the file below stopped
  }
  return TokenKind::kNone;
}

ParconList* ParconReader::NewList() {
  lists_.push_back(std::make_unique<ParconList>());
  ParconList* list = lists_.back().get();
  list->file = levels_.empty() ? &kNoFile : levels_.back()->file_name;
  return list;
}

ParconItem& ParconReader::Append(ParconList& list, ParconItemKind kind) {
  ParconItem& item = list.items.emplace_back();
  item.kind = kind;
  item.file = levels_.empty() ? &kNoFile : levels_.back()->file_name;
  return item;
}

// Builds the tree with a stack of open lists instead of recursion, so that deeply nested input
// cannot exhaust the call stack. The lists are owned by the reader, not by their parents, so the
// tree is freed without recursion too.
const ParconList& ParconReader::ParseRoot() {
  ParconList* root = NewList();
  Append(*root, ParconItemKind::kString).text = "__root__";
  std::vector<ParconList*> open{root};
  std::string token;
  token.reserve(kMaxLineLength);
  while (!open.empty()) {
    TokenKind kind = NextToken(token);
    if (kind == TokenKind::kNone) break;  // the end of input closes every open list
    if (kind == TokenKind::kClose) {
      open.pop_back();
      continue;
    }
    ParconItem& item =
        Append(*open.back(), kind == TokenKind::kString ? ParconItemKind::kString : ParconItemKind::kList);
    if (kind == TokenKind::kString) {
      item.text = token;
      continue;
    }
    ParconList* list = NewList();
    item.list = list;
    if (kind == TokenKind::kOpenUnnamed) Append(*list, ParconItemKind::kString);  // no name
    open.push_back(list);
  }
  return *root;
}

bool ParconCursor::Advance() {
  if (index_ + 1 >= list_->items.size()) return false;
  ++index_;
  return true;
}

bool ParconCursor::HasNextString() const {
  return index_ + 1 < list_->items.size() && list_->items[index_ + 1].kind == ParconItemKind::kString;
}

const ParconItem* ParconCursor::Current() const {
  return index_ < list_->items.size() ? &list_->items[index_] : nullptr;
}

const std::string* ParconCursor::CurrentString() const {
  const ParconItem* item = Current();
  if (!item || item->kind != ParconItemKind::kString || !item->text) return nullptr;
  return &*item->text;
}

const ParconList* ParconCursor::CurrentList() const {
  const ParconItem* item = Current();
  return item && item->kind == ParconItemKind::kList ? item->list : nullptr;
}

const ParconItem& ParconCursor::MoveToNextOrFail() {
  if (!Advance()) {
    const ParconItem* item = Current();
    const std::string* text = CurrentString();
    const std::string* name = ListName();
    ReportError(kSource, __LINE__,
                "Parcon Error: More data expected! Last read:\n\nFile: %s\nValue: %s\nList name: %s",
                (item ? item->file : list_->file)->c_str(), text ? text->c_str() : "(null)",
                name ? name->c_str() : "bez nazwy");
  }
  return list_->items[index_];
}

const std::string* ParconCursor::NextString() {
  MoveToNextOrFail();
  return CurrentString();
}

float ParconCursor::NextFloat(float fallback) {
  const ParconItem& item = MoveToNextOrFail();
  if (item.kind == ParconItemKind::kList) return fallback;
  return item.text ? ReadLeadingFloat(*item.text) : 0.0f;
}

int ParconCursor::NextInt() {
  const ParconItem& item = MoveToNextOrFail();
  if (item.kind == ParconItemKind::kList) return 0;
  return item.text ? ReadLeadingInt(*item.text) : 0;
}

const std::string* ParconCursor::ListName() const {
  if (list_->items.empty()) return nullptr;
  const ParconItem& name = list_->items[0];
  if (name.kind != ParconItemKind::kString || !name.text) return nullptr;
  return &*name.text;
}

bool ParconCursor::ListNameIs(std::string_view name) const {
  const std::string* own = ListName();
  return own && ParconNameEquals(*own, name);
}

bool ParconNameEquals(std::string_view text, std::string_view name) {
  if (text.size() != name.size()) return false;
  for (size_t i = 0; i < name.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[i])) !=
        std::tolower(static_cast<unsigned char>(name[i])))
      return false;
  }
  return true;
}

}  // namespace brio
