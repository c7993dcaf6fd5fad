// UTF-8 / UTF-16 conversion through the system's own converters.
#include "platform/win32/win32_text.h"

#include <windows.h>

namespace brio {

std::wstring Utf8ToWide(std::string_view text) {
  if (text.empty()) return {};
  int units = MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0);
  std::wstring wide(size_t(units), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), wide.data(), units);
  return wide;
}

bool PathToWide(std::string_view path, std::wstring* wide) {
  *wide = Utf8ToWide(path);
  for (wchar_t& c : *wide) {
    if (c == L'/') c = L'\\';
  }
  return wide->size() <= kMaxPathUnits;
}

std::string WideToUtf8(std::wstring_view text, size_t max_bytes) {
  if (text.empty()) return {};
  int bytes = WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr);
  std::string utf8(size_t(bytes), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), utf8.data(), bytes, nullptr, nullptr);
  if (utf8.size() > max_bytes) {
    size_t cut = max_bytes;
    while (cut > 0 && (static_cast<unsigned char>(utf8[cut]) & 0xC0) == 0x80) --cut;
    utf8.resize(cut);
  }
  return utf8;
}

}  // namespace brio
