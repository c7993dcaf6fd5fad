// UTF-8 / UTF-16 conversion through the system's own converters.
#include "platform/win32/win32_text.h"

#include <windows.h>

#include <cwctype>

namespace brio {

// Converts in two passes: the first call has no buffer and only returns the number of UTF-16
// units, the second fills a string of exactly that size. The length is passed explicitly, so the
// view needs no terminator.
std::wstring Utf8ToWide(std::string_view text) {
  // MultiByteToWideChar treats a length of zero as an error, so empty text never reaches it.
  if (text.empty()) return {};
  int units = MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0);
  std::wstring wide(size_t(units), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), wide.data(), units);
  return wide;
}

namespace {

bool IsDeviceName(std::wstring_view name) {
  // Windows takes "NUL.txt" for the device too, so only the part before the first dot is compared.
  // Without a dot, find gives npos and substr keeps the whole name.
  std::wstring_view base = name.substr(0, name.find(L'.'));
  while (!base.empty() && base.back() == L' ') base.remove_suffix(1);
  auto is = [&](std::wstring_view device) {
    return base.size() == device.size() && CompareStringOrdinal(base.data(), int(base.size()), device.data(),
                                                                int(device.size()), TRUE) == CSTR_EQUAL;
  };
  if (is(L"CON") || is(L"PRN") || is(L"AUX") || is(L"NUL") || is(L"CONIN$") || is(L"CONOUT$")) return true;
  // "com7" is refused, while "COM0" and "COM10" pass as ordinary names.
  if (base.size() == 4 && base[3] >= L'1' && base[3] <= L'9') {
    return is(std::wstring(L"COM") + base[3]) || is(std::wstring(L"LPT") + base[3]);
  }
  return false;
}

bool IsPlainPath(const std::wstring& path, bool search_pattern) {
  size_t start = 0;
  // The scan starts behind the drive, so its colon is not refused; a colon anywhere else is.
  if (path.size() >= 2 && path[1] == L':' && iswalpha(path[0])) start = 2;  // a drive
  for (size_t i = start; i < path.size(); ++i) {
    wchar_t c = path[i];
    if (c < 32 || c == L'<' || c == L'>' || c == L'"' || c == L'|' || c == L':') return false;
    if (!search_pattern && (c == L'*' || c == L'?')) return false;
  }
  // Checks each component: "saves\nul.sav" gives "saves", then "nul.sav", which is refused. A
  // trailing backslash leaves an empty last component, which is no device.
  for (size_t begin = start; begin <= path.size();) {
    size_t end = path.find(L'\\', begin);
    if (end == std::wstring::npos) end = path.size();
    if (IsDeviceName(std::wstring_view(path).substr(begin, end - begin))) return false;
    begin = end + 1;
  }
  return true;
}

}  // namespace

bool PathToWide(std::string_view path, std::wstring* wide, bool search_pattern) {
  *wide = Utf8ToWide(path);
  for (wchar_t& c : *wide) {
    if (c == L'/') c = L'\\';
  }
  return wide->size() <= kMaxPathUnits && IsPlainPath(*wide, search_pattern);
}

std::string WideToUtf8(std::wstring_view text, size_t max_bytes) {
  if (text.empty()) return {};
  int bytes = WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr);
  std::string utf8(size_t(bytes), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), utf8.data(), bytes, nullptr, nullptr);
  if (utf8.size() > max_bytes) {
    // Backs up over continuation bytes (10xxxxxx) to a lead byte. "aé" is 3 bytes; with a limit of
    // 2, utf8[2] is a continuation, so the cut moves to 1 and "a" remains.
    size_t cut = max_bytes;
    while (cut > 0 && (static_cast<unsigned char>(utf8[cut]) & 0xC0) == 0x80) --cut;
    utf8.resize(cut);
  }
  return utf8;
}

}  // namespace brio
