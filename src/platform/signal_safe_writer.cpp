// SignalSafeWriter: text written straight to a file descriptor through a fixed buffer, with
// nothing but write(2), so that crash handlers on every platform can use it.
#include <unistd.h>

#include <cerrno>

#include "platform/crash_signals.h"

namespace brio {
namespace {

// Text collects in the writer's fixed buffer and reaches the descriptor when the buffer is full or
// Flush is called; the number methods build their digits on the stack and pass them through Text.
// A write interrupted by a signal is retried, a short one goes on from where it stopped, and any
// other error drops the rest silently.
void WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    auto written = write(fd, data, static_cast<unsigned>(size));
    if (written < 0) {
      if (errno == EINTR) continue;
      return;
    }
    data += written;
    size -= size_t(written);
  }
}

}  // namespace

SignalSafeWriter& SignalSafeWriter::Text(std::string_view text) {
  for (char c : text) {
    if (used_ == sizeof buffer_) Flush();
    buffer_[used_++] = c;
  }
  return *this;
}

SignalSafeWriter& SignalSafeWriter::Decimal(int64_t value) {
  char digits[24];
  size_t count = 0;
  // Negating as unsigned keeps the lowest int64_t valid: its magnitude, 2^63, has 19 digits. For
  // -42 the loop stores '2' then '4', read back in reverse.
  uint64_t magnitude = value < 0 ? uint64_t(0) - uint64_t(value) : uint64_t(value);
  do {
    digits[count++] = char('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude > 0);
  if (value < 0) Text("-");
  while (count > 0) Text(std::string_view(&digits[--count], 1));
  return *this;
}

SignalSafeWriter& SignalSafeWriter::Hex(uintptr_t value) {
  char digits[2 * sizeof value];
  size_t count = 0;
  do {
    digits[count++] = "0123456789abcdef"[value & 15];
    value >>= 4;
  } while (value > 0);
  Text("0x");
  while (count > 0) Text(std::string_view(&digits[--count], 1));
  return *this;
}

SignalSafeWriter& SignalSafeWriter::TwoDigits(int value) {
  if (value < 10) Text("0");
  return Decimal(value);
}

void SignalSafeWriter::Flush() {
  if (fd_ >= 0) WriteAll(fd_, buffer_, used_);
  used_ = 0;
}

}  // namespace brio
