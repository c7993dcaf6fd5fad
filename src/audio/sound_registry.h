// The registry of known sounds: entries found by scanning the storage chain, addressed by bare
// file name, with the OpenAL buffers of those decoded whole.
#pragma once

#include <functional>
#include <map>
#include <string>

namespace brio {

// Told (on the sound thread) of the storage path of every sound file registered; null for none.
// The developer's hot reload watches them.
using SoundFileObserver = void (*)(const std::string& key, const std::string& path);
void SetSoundFileObserver(SoundFileObserver observer);

// Files of at least these sizes are streamed from disk; smaller ones are decoded once.
inline constexpr int kOggStreamingSize = 71680;
inline constexpr int kWaveStreamingSize = 133120;

struct SoundEntry {
  unsigned buffer = 0;  // OpenAL buffer name, valid while loaded
  bool streamed = false;
  bool loaded = false;
  std::string path;  // storage path of the file
  std::string key;   // file name without directory and extension
};

class SoundRegistry {
 public:
  // Scans the storage chain for `pattern` ("sounds/*"), directories recursively. Files ending in
  // "ogg" or "wav" become entries; a key already known keeps its first entry. Nothing is decoded.
  void Register(const std::string& pattern);
  SoundEntry* Find(const std::string& key);
  // Decodes the entry's whole file into a new OpenAL buffer.
  void Load(SoundEntry& entry);
  // Deletes the buffers of the loaded, buffered entries whose key matches `pattern` and that
  // `in_use` does not claim.
  void Release(const std::string& pattern, const std::function<bool(const SoundEntry&)>& in_use);
  // Deletes the entry's buffer when it has one; its next play decodes the file again.
  void Unload(SoundEntry& entry);
  // Deletes every buffer and forgets every entry.
  void ReleaseAll();
  size_t size() const { return entries_.size(); }

 private:
  std::map<std::string, SoundEntry> entries_;  // byte-wise order of keys
};

}  // namespace brio
