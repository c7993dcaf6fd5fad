// BStore and BValue: the tree of the engine's key-value text format (configuration, animation
// data, font definitions), its parse and the typed reads its users call.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace brio {

enum class BValueKind {
  kQuoted = 1,  // written in quotes
  kBool = 2,    // the bare words true and false
  kOther = 3,   // numbers and every other bare word
};

struct BValue {
  std::string text;  // quotes removed
  BValueKind kind = BValueKind::kOther;
};

// One group or list of the tree; the root is the store a user creates. Keys are ordered byte by
// byte, so a list's items ("0", "1", ...) iterate as "0", "1", "10", "11", ..., "2", ...
class BStore {
 public:
  // std::less<> lets lookups take a string_view without building a string.
  using ValueMap = std::map<std::string, BValue, std::less<>>;
  using GroupMap = std::map<std::string, std::unique_ptr<BStore>, std::less<>>;

  BStore() = default;
  ~BStore();
  BStore(BStore&&) = default;
  BStore& operator=(BStore&&) = default;

  // Reads the file from the first container of the storage chain that holds it; fatal
  // "Parsing error: can't load file %s" when none does.
  static BStore LoadFromStorage(const std::string& path);

  // Adds what the text holds to what this node already holds; `name` is the file name used in
  // error messages. Every malformation is a fatal error.
  void Parse(const char* text, size_t length, std::string_view name);

  const BValue* FindValue(std::string_view key) const;
  const BStore* FindGroup(std::string_view key) const;  // groups and lists alike

  // When the key is present: out = (its value is exactly "true") and true is returned; otherwise
  // false, leaving out unchanged.
  bool GetBool(std::string_view key, bool& out) const;
  std::string GetString(std::string_view key, const std::string& fallback) const;
  // The value's longest decimal floating-point prefix (0 when none), or the fallback when absent.
  float GetFloat(std::string_view key, float fallback) const;
  // The value's leading integer the way the configuration reads integers (ReadLeadingInt), or
  // the fallback when absent.
  int GetInt(std::string_view key, int fallback) const;

  const ValueMap& Values() const { return values_; }
  const GroupMap& Groups() const { return groups_; }
  bool IsList() const { return is_list_; }
  // The file name given to the last Parse of this node; empty on nodes created by a parse.
  const std::string& name() const { return name_; }

 private:
  friend class BStoreParser;

  ValueMap values_;
  GroupMap groups_;
  std::string name_;
  bool is_list_ = false;
  int next_index_ = 0;  // key of the next item of a list
};

}  // namespace brio
