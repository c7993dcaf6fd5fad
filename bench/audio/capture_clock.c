/* An LD_PRELOAD shim for the audio benchmark: when OpenAL Soft's wave writer opens the file named
 * by CAPTURE_FILE, every fwrite to it is stamped with CLOCK_MONOTONIC and the byte count written
 * so far; the stamps go to CAPTURE_CLOCK_LOG ("seconds bytes" lines) when the file is closed.
 * That tells when each captured sample was written, in both engines alike. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

enum { kMaxStamps = 1 << 20 };
static FILE* capture;
static long long written;
static int stamp_count;
static double stamp_seconds[kMaxStamps];
static long long stamp_bytes[kMaxStamps];

static double Now(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (double)t.tv_sec + t.tv_nsec * 1e-9;
}

static FILE* OpenAndWatch(FILE* (*real)(const char*, const char*), const char* path, const char* mode) {
  FILE* file = real(path, mode);
  const char* watched = getenv("CAPTURE_FILE");
  if (file && watched && strcmp(path, watched) == 0) {
    capture = file;
    written = 0;
    stamp_count = 0;
  }
  return file;
}

FILE* fopen(const char* path, const char* mode) {
  static FILE* (*real)(const char*, const char*);
  if (!real) real = (FILE * (*)(const char*, const char*)) dlsym(RTLD_NEXT, "fopen");
  return OpenAndWatch(real, path, mode);
}

FILE* fopen64(const char* path, const char* mode) {
  static FILE* (*real)(const char*, const char*);
  if (!real) real = (FILE * (*)(const char*, const char*)) dlsym(RTLD_NEXT, "fopen64");
  return OpenAndWatch(real, path, mode);
}

size_t fwrite(const void* data, size_t size, size_t count, FILE* file) {
  static size_t (*real)(const void*, size_t, size_t, FILE*);
  if (!real) real = (size_t(*)(const void*, size_t, size_t, FILE*))dlsym(RTLD_NEXT, "fwrite");
  size_t done = real(data, size, count, file);
  if (capture && file == capture && stamp_count < kMaxStamps) {
    written += (long long)(done * size);
    stamp_seconds[stamp_count] = Now();
    stamp_bytes[stamp_count] = written;
    ++stamp_count;
  }
  return done;
}

int fclose(FILE* file) {
  static int (*real)(FILE*);
  if (!real) real = (int (*)(FILE*))dlsym(RTLD_NEXT, "fclose");
  if (capture && file == capture) {
    const char* log = getenv("CAPTURE_CLOCK_LOG");
    int fd = log ? open(log, O_WRONLY | O_CREAT | O_TRUNC, 0644) : -1;
    for (int i = 0; fd >= 0 && i < stamp_count; ++i) {
      char line[64];
      int n = snprintf(line, sizeof line, "%.6f %lld\n", stamp_seconds[i], stamp_bytes[i]);
      if (write(fd, line, (size_t)n) != n) break;
    }
    if (fd >= 0) close(fd);
    capture = NULL;
  }
  return real(file);
}
