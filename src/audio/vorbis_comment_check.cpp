// Reassembling the comment packet from the first Ogg pages and checking its lengths.
#include "audio/vorbis_comment_check.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace brio {
namespace {

constexpr int kPageHeaderBytes = 27;
constexpr size_t kLongestPacket = 64u << 20;  // a comment header with pictures stays far below

uint32_t Little32(const std::string& bytes, size_t at) {
  uint32_t value = 0;
  std::memcpy(&value, bytes.data() + at, 4);
  return value;
}

// The first two packets, as the pages' lacing values cut them; false when the file ends first.
bool ReadFirstTwoPackets(std::FILE* file, std::string* comment) {
  std::string packet;
  int finished = 0;
  while (finished < 2) {
    unsigned char header[kPageHeaderBytes];
    if (std::fread(header, 1, sizeof header, file) != sizeof header) return false;
    if (std::memcmp(header, "OggS", 4) != 0) return false;
    unsigned char lacing[255];
    size_t segments = header[26];
    if (std::fread(lacing, 1, segments, file) != segments) return false;
    for (size_t i = 0; i < segments && finished < 2; ++i) {
      size_t had = packet.size();
      if (had + lacing[i] > kLongestPacket) return false;
      packet.resize(had + lacing[i]);
      if (std::fread(packet.data() + had, 1, lacing[i], file) != lacing[i]) return false;
      if (lacing[i] < 255) {
        if (++finished == 2) *comment = std::move(packet);
        packet.clear();
      }
    }
  }
  return true;
}

bool AreCommentLengthsSound(const std::string& packet) {
  if (packet.size() < 11 || packet[0] != 3 || packet.compare(1, 6, "vorbis") != 0)
    return true;  // the decoder's say
  size_t at = 7;
  auto take = [&](size_t bytes) {
    if (packet.size() - at < bytes) return false;
    at += bytes;
    return true;
  };
  uint32_t vendor = Little32(packet, at);
  if (!take(4) || !take(vendor) || !take(4)) return false;
  uint32_t count = Little32(packet, at - 4);
  for (uint32_t i = 0; i < count; ++i) {
    if (packet.size() - at < 4) return false;
    uint32_t length = Little32(packet, at);
    if (!take(4) || !take(length)) return false;
  }
  return true;
}

}  // namespace

bool IsVorbisCommentHeaderSound(std::FILE* file) {
  long start = std::ftell(file);
  std::string comment;
  bool sound = ReadFirstTwoPackets(file, &comment) && AreCommentLengthsSound(comment);
  std::fseek(file, start, SEEK_SET);
  return sound;
}

}  // namespace brio
