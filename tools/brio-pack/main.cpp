// brio-pack: builds the engine's .pck files from a directory, lists them and extracts them,
// for game authors preparing their data.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "base/report.h"
#include "pack_writer.h"
#include "storage/pack_container.h"

namespace brio::tools {
namespace {

namespace fs = std::filesystem;

constexpr char kUsage[] =
    "usage:\n"
    "  brio-pack build DIRECTORY PACK [--scramble PATTERN]...\n"
    "      packs every file under DIRECTORY; entries whose names match a PATTERN\n"
    "      (engine wildcards: '*' does not cross '/') are scrambled with the build's key\n"
    "  brio-pack list PACK\n"
    "      shows size, stored length, scrambled flag and name of every entry\n"
    "  brio-pack extract PACK DIRECTORY [NAME]...\n"
    "      writes every entry (or the NAMEs given) under DIRECTORY, unscrambled\n";

// Exit codes: 1 when the work failed, 2 when the command line was wrong (nothing was done).
constexpr int kFailed = 1;
constexpr int kUsageError = 2;

void PrintError(const std::string& message) { std::fprintf(stderr, "brio-pack: %s\n", message.c_str()); }

int Fail(const std::string& message) {
  PrintError(message);
  return kFailed;
}

// A command line the tool cannot follow: what is wrong, then the usage.
int FailUsage(const std::string& message) {
  // One PrintError call carries both parts, so the program's prefix appears once, before the
  // reason.
  PrintError(message + "\n" + kUsage);
  return kUsageError;
}

// `args` starts after the command word: directory, pack, then options. All options are checked
// before the disk is touched, so a usage error leaves no output behind.
int Build(const std::vector<std::string>& args) {
  if (args.size() < 2) return FailUsage("build takes a directory and a pack");
  std::vector<std::string> scramble_patterns;
  // Options come in pairs, hence the step of two. With DIR PACK --scramble P, i = 2 takes P from
  // index 3 and the loop ends at 4. A last `--scramble` with no pattern is refused by the same
  // test as an unknown word.
  for (size_t i = 2; i < args.size(); i += 2) {
    if (args[i] != "--scramble" || i + 1 >= args.size()) return FailUsage("unknown option " + args[i]);
    scramble_patterns.push_back(args[i + 1]);
  }
  // CollectPackSources walks the directory with an iterator that throws when it cannot open it, so
  // a wrong path is turned into a plain message here.
  if (!fs::is_directory(args[0])) return Fail(args[0] + " is not a directory");
  std::string error;
  if (!WritePack(CollectPackSources(args[0], scramble_patterns), args[1], &error)) return Fail(error);
  return 0;
}

// Opens a pack the way the engine does. When it refuses the pack, the attempt is repeated with
// the engine's log shown on standard error, which says why.
std::unique_ptr<PackContainer> OpenPack(const std::string& path) {
  auto pack = std::make_unique<PackContainer>();
  if (pack->Init(path, "")) return pack;
  // The current sinks are kept so they can be put back once the second attempt is over.
  ReportSinks quiet = GetReportSinks();
  ReportSinks to_standard_error;
  to_standard_error.log_file = [](std::string_view line) {
    // A string_view need not end in a zero byte, so the line is written by its length.
    std::fwrite(line.data(), 1, line.size(), stderr);
  };
  SetReportSinks(to_standard_error);
  SetReportFlags(true, false);
  // The result is ignored: this attempt runs for its log lines, and the caller gets null whatever
  // it returns.
  pack->Init(path, "");
  SetReportFlags(false, false);
  SetReportSinks(quiet);
  return nullptr;
}

int List(const std::vector<std::string>& args) {
  if (args.size() != 1) return FailUsage("list takes one pack");
  std::unique_ptr<PackContainer> pack = OpenPack(args[0]);
  if (!pack) return Fail("cannot read " + args[0]);
  for (const PackEntry& entry : pack->Entries()) {
    // "plain" is padded to the nine letters of "scrambled" so that the names line up.
    std::printf("%10u %10u %s %s\n", entry.size, entry.stored_length,
                entry.scrambled ? "scrambled" : "plain    ", entry.name.c_str());
  }
  return 0;
}

// A name that stays below the extraction directory: relative, no empty, "." or ".." parts.
bool IsSafeEntryName(const std::string& name) {
  // A leading '/' has to be refused because joining a directory with an absolute path drops the
  // directory. "maps/one.txt" passes, while "maps/../../one.txt" fails at its first "..".
  if (name.empty() || name.front() == '/') return false;
  for (const fs::path& part : fs::path(name)) {
    if (part.empty() || part == "." || part == "..") return false;
  }
  return name.back() != '/';
}

// Prints its own reason for each failure and returns false, which leaves Extract free to go on
// with the next name.
bool ExtractEntry(PackContainer& pack, const std::string& name, const fs::path& directory) {
  if (!IsSafeEntryName(name)) {
    PrintError("refusing to extract the unsafe name " + name);
    return false;
  }
  int size = 0;
  // The unique_ptr takes over the array LoadFile returns and frees it on every path; null means
  // there is nothing to write.
  std::unique_ptr<char[]> data(pack.LoadFile(name, &size));
  if (!data) {
    PrintError(name + " is not in the pack");
    return false;
  }
  fs::path target = directory / name;
  std::error_code ignored;
  // The error can be dropped because a directory that could not be made shows up when the file
  // inside it fails to open.
  fs::create_directories(target.parent_path(), ignored);
  std::ofstream out(target, std::ios::binary | std::ios::trunc);
  out.write(data.get(), size);
  // A stream that failed to open stays failed through the write, so one test covers both.
  if (!out) PrintError("cannot write " + target.string());
  return static_cast<bool>(out);
}

int Extract(const std::vector<std::string>& args) {
  if (args.size() < 2) return FailUsage("extract takes a pack and a directory");
  std::unique_ptr<PackContainer> pack = OpenPack(args[0]);
  if (!pack) return Fail("cannot read " + args[0]);
  std::vector<std::string> names(args.begin() + 2, args.end());
  if (names.empty()) {
    for (const PackEntry& entry : pack->Entries()) names.push_back(entry.name);
  }
  bool all_written = true;
  // `&=` does not short-circuit, so each name is tried even after a failure. If the second of
  // three fails, the third is still written and the exit code is 1.
  for (const std::string& name : names) all_written &= ExtractEntry(*pack, name, args[1]);
  return all_written ? 0 : kFailed;
}

int Run(const std::vector<std::string>& args) {
  if (args.empty()) return FailUsage("no command given");
  if (args[0] == "--help" || args[0] == "-h") {
    std::printf("%s", kUsage);
    return 0;
  }
  // Dropping the command word lets each command count its operands from index 0.
  const std::vector<std::string> rest(args.begin() + 1, args.end());
  if (args[0] == "build") return Build(rest);
  if (args[0] == "list") return List(rest);
  if (args[0] == "extract") return Extract(rest);
  return FailUsage("unknown command " + args[0]);
}

}  // namespace
}  // namespace brio::tools

int main(int argc, char** argv) { return brio::tools::Run(std::vector<std::string>(argv + 1, argv + argc)); }
