// SoundChannel: one OpenAL source with its two stream buffers, playing either a buffered sound
// entry or a stream, with a gain made of a master volume, its own volume and a fade.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "audio/sound_registry.h"
#include "audio/sound_stream.h"

namespace brio {

// Bytes decoded into each stream buffer; the sound system shares one decode buffer of this size.
inline constexpr int kStreamBufferBytes = 65536;

class SoundChannel {
 public:
  // Makes the source and the two stream buffers; readying a ready channel is fatal.
  void Init();
  // Stops, closes the stream and deletes the source and buffers.
  void Release();
  bool ready() const { return ready_; }

  // Stops what plays and takes the stream (named already), with no fade.
  void AttachStream(std::unique_ptr<BSoundStream> stream);
  // Stops what plays and points at the entry, whose buffer is loaded, with no fade.
  void AttachEntry(const SoundEntry* entry);
  // Starts what is attached unless it already plays; false when a stream yields nothing.
  bool Start(std::vector<char>& decode_buffer);
  // Stops the source, unqueues its buffers, closes the stream and forgets the entry.
  void Stop();
  void Pause(bool pause);
  // One tick: the fade moves on, played stream buffers are refilled, a finished sound is
  // stopped. False when the channel is idle afterwards.
  bool Update(float dt, std::vector<char>& decode_buffer);

  bool HasSound() const { return stream_ || entry_; }
  const SoundEntry* entry() const { return entry_; }
  bool IsPlaying() const;
  bool IsPlayingOrPaused() const;
  // The stream's name or the entry's key; empty when idle.
  std::string_view SoundName() const;
  bool PlaysStream(std::string_view name) const { return stream_ && stream_->name() == name; }

  void SetVolume(float volume) { volume_ = volume; }
  void SetMaster(float master) { master_ = master; }
  // A stream rewinds at its end when looping; a buffer loops in OpenAL.
  void SetLoop(bool loop);
  // Hands master × volume × fade factor to OpenAL.
  void ApplyGain();

  // Fades linearly from `start` to `end` over `duration` seconds.
  void StartFade(float start, float end, float duration);
  // Fades from the present factor to `end`, at the rate of a whole fade over `full_duration`.
  void FadeTo(float end, float full_duration);
  bool fading() const { return fading_; }
  float fade_end() const { return fade_end_; }
  float FadeFactor() const;

 private:
  int SourceState() const;
  bool FillBuffer(unsigned buffer, std::vector<char>& decode_buffer);
  void RefillProcessedBuffers(std::vector<char>& decode_buffer);

  bool ready_ = false;
  unsigned buffers_[2] = {0, 0};
  unsigned source_ = 0;
  std::unique_ptr<BSoundStream> stream_;
  const SoundEntry* entry_ = nullptr;
  float volume_ = 1;
  float master_ = 1;
  bool loop_ = false;
  bool fading_ = false;
  float fade_start_ = 1;
  float fade_end_ = 1;
  float fade_duration_ = 0;
  float fade_elapsed_ = 0;
};

}  // namespace brio
