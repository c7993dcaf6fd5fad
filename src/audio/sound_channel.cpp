// Sound channels over OpenAL sources: buffered and streamed playback, refilling, fades.
#include "audio/sound_channel.h"

#include <AL/al.h>

#include <algorithm>

#include "base/report.h"
#include "base/report_sources.h"

namespace brio {

// Plays one sound at a time through an OpenAL source, either from a whole buffer held by a
// SoundEntry or from a stream decoded into two alternating buffers. A caller attaches a sound,
// calls Start, then calls Update regularly to advance fades, refill the stream and notice the end.
// Stop drops the attached sound but keeps the source for the next one, while Release gives up the
// OpenAL objects. Gain is the product of master, volume and fade.
void SoundChannel::Init() {
  if (ready_) ReportError(report_source::kSound, __LINE__, "INITIALIZED");
  alGenBuffers(2, buffers_);
  alGenSources(1, &source_);
  alSource3f(source_, AL_POSITION, 0, 0, 0);
  alSource3f(source_, AL_VELOCITY, 0, 0, 0);
  alSource3f(source_, AL_DIRECTION, 0, 0, 0);
  alSourcef(source_, AL_ROLLOFF_FACTOR, 0);
  // Together with the zero position and rolloff, this ties the source to the listener, so distance
  // never changes its loudness.
  alSourcei(source_, AL_SOURCE_RELATIVE, AL_TRUE);
  alGetError();
  volume_ = 1;
  master_ = 1;
  fading_ = false;
  loop_ = false;
  ready_ = true;
}

void SoundChannel::Release() {
  if (!ready_) return;
  // Stopping first detaches the buffers, which OpenAL refuses to delete while a source uses them.
  // An entry's own buffer is not deleted here.
  Stop();
  alDeleteSources(1, &source_);
  alDeleteBuffers(2, buffers_);
  alGetError();
  ready_ = false;
}

// Unlike AttachEntry this does not call Init, so the channel must be initialised beforehand. Any
// running fade is dropped.
void SoundChannel::AttachStream(std::unique_ptr<BSoundStream> stream) {
  Stop();
  stream_ = std::move(stream);
  fading_ = false;
}

void SoundChannel::AttachEntry(const SoundEntry* entry) {
  if (!ready_) Init();
  Stop();
  entry_ = entry;
  fading_ = false;
}

bool SoundChannel::Start(std::vector<char>& decode_buffer) {
  if (!HasSound()) return false;
  if (IsPlaying()) return true;
  if (stream_) {
    alSourcei(source_, AL_BUFFER, 0);
    // A stream that yields nothing at all counts as a failed start and is released.
    if (!FillBuffer(buffers_[0], decode_buffer)) {
      Stop();
      return false;
    }
    // A sound shorter than one buffer plays from the first alone.
    int queued = FillBuffer(buffers_[1], decode_buffer) ? 2 : 1;
    alSourceQueueBuffers(source_, queued, buffers_);
  } else {
    alSourcei(source_, AL_BUFFER, static_cast<ALint>(entry_->buffer));
  }
  alSourcePlay(source_);
  alGetError();
  return true;
}

void SoundChannel::Stop() {
  if (!ready_) return;
  alSourceStop(source_);
  // Has to follow alSourceStop, because OpenAL rejects a buffer change on a playing source.
  alSourcei(source_, AL_BUFFER, 0);  // unqueues every buffer of a stopped source
  alGetError();
  stream_.reset();
  entry_ = nullptr;
}

void SoundChannel::Pause(bool pause) {
  if (!ready_) return;
  int state = SourceState();
  if (pause && state == AL_PLAYING) alSourcePause(source_);
  // Only a paused source is resumed, so unpausing never starts a sound that has stopped.
  if (!pause && state == AL_PAUSED) alSourcePlay(source_);
  alGetError();
}

// Returns whether the channel still has a sound to play; a paused one counts, since only
// AL_STOPPED leads to the end.
bool SoundChannel::Update(float dt, std::vector<char>& decode_buffer) {
  if (!HasSound()) return false;
  if (fading_) {
    fade_elapsed_ += dt;
    if (fade_elapsed_ > fade_duration_) {
      fade_elapsed_ = fade_duration_;
      fading_ = false;
      // A fade to silence ends the sound, stream or entry, instead of leaving it running unheard.
      if (fade_end_ == 0) {
        Stop();
        return false;
      }
    }
    ApplyGain();
  }
  if (stream_) RefillProcessedBuffers(decode_buffer);
  if (SourceState() != AL_STOPPED) return true;
  // A stream that ran dry because a tick came late goes on with the buffers just refilled.
  ALint queued = 0;
  if (stream_) alGetSourcei(source_, AL_BUFFERS_QUEUED, &queued);
  if (queued > 0) {
    alSourcePlay(source_);
    alGetError();
    return true;
  }
  Stop();
  return false;
}

void SoundChannel::RefillProcessedBuffers(std::vector<char>& decode_buffer) {
  ALint processed = 0;
  alGetSourcei(source_, AL_BUFFERS_PROCESSED, &processed);
  for (; processed > 0; --processed) {
    ALuint buffer = 0;
    alSourceUnqueueBuffers(source_, 1, &buffer);
    // At the end of the stream the buffer is not queued again, so the queue drains and Update then
    // stops the channel.
    if (FillBuffer(buffer, decode_buffer)) alSourceQueueBuffers(source_, 1, &buffer);
  }
  alGetError();
}

// Only an empty decode_buffer is resized, so one that arrives filled must already hold
// kStreamBufferBytes.
bool SoundChannel::FillBuffer(unsigned buffer, std::vector<char>& decode_buffer) {
  if (decode_buffer.empty()) decode_buffer.resize(kStreamBufferBytes);
  int got = stream_->Read(decode_buffer.data(), kStreamBufferBytes);
  // Looping joins end and start in one buffer: if 3000 of 8000 bytes were left, the other 5000 are
  // read from the beginning, with no gap.
  if (loop_ && got < kStreamBufferBytes) {
    stream_->Rewind();
    got += stream_->Read(decode_buffer.data() + got, kStreamBufferBytes - got);
  }
  if (got <= 0) return false;
  alBufferData(buffer, stream_->format(), decode_buffer.data(), got, stream_->sample_rate());
  alGetError();
  return true;
}

int SoundChannel::SourceState() const {
  ALint state = AL_INITIAL;
  // A channel without a source reports AL_INITIAL, which counts as neither playing nor paused.
  if (ready_) alGetSourcei(source_, AL_SOURCE_STATE, &state);
  return state;
}

bool SoundChannel::IsPlaying() const { return SourceState() == AL_PLAYING; }

bool SoundChannel::IsPlayingOrPaused() const {
  int state = SourceState();
  return state == AL_PLAYING || state == AL_PAUSED;
}

std::string_view SoundChannel::SoundName() const {
  if (stream_) return stream_->name();
  if (entry_) return entry_->key;
  return {};
}

void SoundChannel::SetLoop(bool loop) {
  loop_ = loop;
  // OpenAL looping would repeat the queued pieces of a stream, so streams loop in FillBuffer
  // instead. The choice depends on the sound attached now, so call this after attaching.
  alSourcei(source_, AL_LOOPING, !stream_ && loop ? AL_TRUE : AL_FALSE);
  alGetError();
}

void SoundChannel::ApplyGain() {
  alSourcef(source_, AL_GAIN, master_ * volume_ * FadeFactor());
  alGetError();
}

void SoundChannel::StartFade(float start, float end, float duration) {
  fading_ = true;
  fade_start_ = start;
  fade_end_ = end;
  fade_duration_ = duration;
  fade_elapsed_ = 0;
}

// `full_duration` is the time for a whole 0 to 1 sweep. From 0.75 to 1 with 2 seconds, the fade
// takes 2 * 0.25 = 0.5 seconds.
void SoundChannel::FadeTo(float end, float full_duration) {
  float present = FadeFactor();
  // From where the gain stands, so that turning a fade round never makes the gain jump.
  StartFade(present, end, full_duration * std::abs(end - present));
}

float SoundChannel::FadeFactor() const {
  if (!fading_) return 1;
  // Avoids dividing by zero: a fade without length stands at its end value at once.
  if (fade_duration_ <= 0) return fade_end_;
  // Linear: from 1 to 0 over 2 seconds, 0.5 seconds in, gives 1 - 0.5 / 2 = 0.75.
  return fade_start_ + (fade_end_ - fade_start_) * fade_elapsed_ / fade_duration_;
}

}  // namespace brio
