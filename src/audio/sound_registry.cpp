// Registering sound files by scanning the storage chain, and decoding buffered ones on demand.
#include "audio/sound_registry.h"

#include <AL/al.h>

#include <atomic>
#include <memory>
#include <vector>

#include "audio/sound_stream.h"
#include "storage/path.h"
#include "storage/storage.h"

namespace brio {
namespace {

// Turns sound files found in storage into map entries keyed by bare name, and decodes the small
// ones into OpenAL buffers on request. Register fills the map without decoding, Load fills an
// entry's buffer, and Release and Unload drop buffers but keep the entries, so a sound can be
// loaded again. The buffer calls need a current OpenAL context.
std::atomic<SoundFileObserver> g_observer{nullptr};

// The size from which a file of this extension streams, or 0 for a file that is no sound.
int StreamingSizeFor(const std::string& name) {
  size_t dot = name.rfind('.');
  if (dot == std::string::npos) return 0;
  std::string_view extension = std::string_view(name).substr(dot + 1);
  if (extension == "ogg") return kOggStreamingSize;
  if (extension == "wav") return kWaveStreamingSize;
  return 0;
}

}  // namespace

void SetSoundFileObserver(SoundFileObserver observer) { g_observer = observer; }

void SoundRegistry::Register(const std::string& pattern) {
  FileInfoMap found;
  GetStorage().Search(pattern, &found, EntryKinds{});
  std::string directory = GetDirectoryFromPath(pattern);
  for (const auto& [name, info] : found) {
    if (name.empty() || name[0] == '.') continue;
    std::string path = directory.empty() ? name : directory + "/" + name;
    if (info.size < 0) {
      Register(path + "/*");
      continue;
    }
    int streaming_size = StreamingSizeFor(name);
    if (streaming_size == 0) continue;
    std::string key = GetPathWithoutExtension(name);
    // The limit itself streams: an Ogg file of 71680 bytes is streamed, one of 71679 is decoded
    // whole.
    SoundEntry entry{.streamed = info.size >= streaming_size, .path = path, .key = key};
    bool added = entries_.emplace(key, std::move(entry)).second;
    // The observer is read once into a local, so a change from another thread cannot turn it null
    // between test and call.
    if (SoundFileObserver observer = g_observer; added && observer) observer(key, path);
  }
}

SoundEntry* SoundRegistry::Find(const std::string& key) {
  auto found = entries_.find(key);
  return found == entries_.end() ? nullptr : &found->second;
}

void SoundRegistry::Load(SoundEntry& entry) {
  std::unique_ptr<BSoundStream> stream = OpenSoundStream(entry.path);
  std::vector<char> pcm = ReadWholeStream(*stream);
  // This overwrites the buffer name, so the entry must not be loaded already or its old buffer
  // would leak.
  alGenBuffers(1, &entry.buffer);
  alBufferData(entry.buffer, stream->format(), pcm.data(), static_cast<ALsizei>(pcm.size()),
               stream->sample_rate());
  alGetError();  // a buffer OpenAL refuses simply plays nothing
  stream->Close();
  entry.loaded = true;
}

void SoundRegistry::Release(const std::string& pattern,
                            const std::function<bool(const SoundEntry&)>& in_use) {
  for (auto& [key, entry] : entries_) {
    // A buffer still attached to a source cannot be deleted, hence the in_use test.
    if (!entry.streamed && !in_use(entry) && MatchWildcard(pattern, key)) Unload(entry);
  }
}

void SoundRegistry::Unload(SoundEntry& entry) {
  if (!entry.loaded) return;
  alDeleteBuffers(1, &entry.buffer);
  alGetError();
  entry.buffer = 0;
  entry.loaded = false;
}

void SoundRegistry::ReleaseAll() {
  for (auto& [key, entry] : entries_) {
    if (entry.loaded) alDeleteBuffers(1, &entry.buffer);
  }
  alGetError();
  entries_.clear();
}

}  // namespace brio
