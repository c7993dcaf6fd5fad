// The OpenAL functions the sound system calls, for a Windows build without a static OpenAL Soft:
// each forwards to OpenAL32.dll (the system's OpenAL, or OpenAL Soft's DLL shipped beside the
// game), loaded when the sound system first opens a device. Without the DLL no device opens, and
// the game runs silent as on a machine without a sound card.
#include <windows.h>  // first: the others build on it

#include <AL/al.h>
#include <AL/alc.h>

#include <initializer_list>

namespace brio {
namespace {

// Each function: result type, name, parameters, arguments.
#define BRIO_OPENAL_FUNCTIONS(X)                                                                      \
  X(ALenum, alGetError, (void), ())                                                                   \
  X(void, alListener3f, (ALenum p, ALfloat a, ALfloat b, ALfloat c), (p, a, b, c))                    \
  X(void, alListenerfv, (ALenum p, const ALfloat* v), (p, v))                                         \
  X(void, alGenSources, (ALsizei n, ALuint * s), (n, s))                                              \
  X(void, alDeleteSources, (ALsizei n, const ALuint* s), (n, s))                                      \
  X(void, alSourcef, (ALuint s, ALenum p, ALfloat v), (s, p, v))                                      \
  X(void, alSource3f, (ALuint s, ALenum p, ALfloat a, ALfloat b, ALfloat c), (s, p, a, b, c))         \
  X(void, alSourcei, (ALuint s, ALenum p, ALint v), (s, p, v))                                        \
  X(void, alGetSourcei, (ALuint s, ALenum p, ALint * v), (s, p, v))                                   \
  X(void, alSourcePlay, (ALuint s), (s))                                                              \
  X(void, alSourceStop, (ALuint s), (s))                                                              \
  X(void, alSourcePause, (ALuint s), (s))                                                             \
  X(void, alSourceQueueBuffers, (ALuint s, ALsizei n, const ALuint* b), (s, n, b))                    \
  X(void, alSourceUnqueueBuffers, (ALuint s, ALsizei n, ALuint * b), (s, n, b))                       \
  X(void, alGenBuffers, (ALsizei n, ALuint * b), (n, b))                                              \
  X(void, alDeleteBuffers, (ALsizei n, const ALuint* b), (n, b))                                      \
  X(void, alBufferData, (ALuint b, ALenum f, const ALvoid* d, ALsizei s, ALsizei r), (b, f, d, s, r)) \
  X(ALCcontext*, alcCreateContext, (ALCdevice * d, const ALCint* a), (d, a))                          \
  X(ALCboolean, alcMakeContextCurrent, (ALCcontext * c), (c))                                         \
  X(void, alcDestroyContext, (ALCcontext * c), (c))                                                   \
  X(ALCboolean, alcCloseDevice, (ALCdevice * d), (d))                                                 \
  X(ALCenum, alcGetError, (ALCdevice * d), (d))

struct OpenAL {
#define BRIO_OPENAL_POINTER(result, name, parameters, arguments) \
  result(AL_APIENTRY* name) parameters = nullptr;
  BRIO_OPENAL_FUNCTIONS(BRIO_OPENAL_POINTER)
#undef BRIO_OPENAL_POINTER
  ALCdevice*(ALC_APIENTRY* alcOpenDevice)(const ALCchar*) = nullptr;
  bool loaded = false;
};
OpenAL g_openal;

template <typename Function>
void Find(HMODULE library, const char* name, Function* function, bool* all_found) {
  *function = reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(library, name)));
  if (!*function) *all_found = false;
}

// Once: the first DLL that has every function the sound system calls.
bool LoadOpenAL() {
  static bool tried = false;
  if (tried) return g_openal.loaded;
  tried = true;
  for (const wchar_t* name : {L"OpenAL32.dll", L"soft_oal.dll"}) {
    HMODULE library = LoadLibraryW(name);
    if (!library) continue;
    OpenAL functions;
    bool all_found = true;
#define BRIO_OPENAL_FIND(result, name, parameters, arguments) \
  Find(library, #name, &functions.name, &all_found);
    BRIO_OPENAL_FUNCTIONS(BRIO_OPENAL_FIND)
#undef BRIO_OPENAL_FIND
    Find(library, "alcOpenDevice", &functions.alcOpenDevice, &all_found);
    if (!all_found) {
      FreeLibrary(library);
      continue;
    }
    functions.loaded = true;
    g_openal = functions;
    return true;
  }
  return false;
}

}  // namespace
}  // namespace brio

// Before a device is open nothing else is called; without the DLL every call answers "nothing".
extern "C" {

ALC_API ALCdevice* ALC_APIENTRY alcOpenDevice(const ALCchar* name) {
  return brio::LoadOpenAL() ? brio::g_openal.alcOpenDevice(name) : nullptr;
}

#define BRIO_OPENAL_FORWARD(result, name, parameters, arguments)             \
  AL_API result AL_APIENTRY name parameters {                                \
    using Result = result;                                                   \
    return brio::g_openal.loaded ? brio::g_openal.name arguments : Result(); \
  }
BRIO_OPENAL_FUNCTIONS(BRIO_OPENAL_FORWARD)
#undef BRIO_OPENAL_FORWARD

}  // extern "C"
