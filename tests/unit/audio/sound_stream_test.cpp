// The WAVE and Ogg Vorbis streams over real files: the shared test inputs (sox, ffmpeg,
// libsndfile, oggenc and Debian's own sound files) and a few made here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include "audio/sound_ogg.h"
#include "audio/sound_stream.h"
#include "audio/sound_wave.h"
#include "audio_capture.h"
#include "base/report.h"
#include "storage/storage.h"
#include "test_support.h"

namespace brio::testing {
namespace {

const std::string kAssets = BRIO_TEST_ASSETS;

// The shared inputs' sounds/ and a scratch directory, mounted in that order.
class SoundStreamTest : public ::testing::Test {
 protected:
  SoundStreamTest() {
    InitStorage();
    GetStorage().AddDirectoryStorage(kAssets + "/sounds");
    GetStorage().AddDirectoryStorage(scratch.path());
  }
  ~SoundStreamTest() override { ShutdownStorage(); }

  // The fatal report that opening `path` makes, or "" when it opens.
  std::string OpenError(const std::string& path) {
    CapturedReports captured;
    try {
      OpenSoundStream(path);
    } catch (const ErrorException&) {
      return captured.Log();
    }
    return "";
  }

  TempDir scratch;
};

std::vector<char> ReadAll(BSoundStream& stream) {
  std::vector<char> all;
  std::vector<char> chunk(65536);
  while (int got = stream.Read(chunk.data(), static_cast<int>(chunk.size())))
    all.insert(all.end(), chunk.begin(), chunk.begin() + got);
  return all;
}

struct Layout {
  const char* file;
  int format, rate, frames, bytes_read;
};

TEST_F(SoundStreamTest, WaveFilesOfPcmWithTheCanonicalHeaderOpen) {
  const Layout layouts[] = {
      {"wav/pcm8-mono.wav", kFormatMono8, 22050, 4410, 4410},
      {"wav/pcm8-stereo.wav", kFormatStereo8, 22050, 4410, 8820},
      {"wav/pcm16-mono.wav", kFormatMono16, 22050, 4410, 8820},
      {"wav/pcm16-stereo.wav", kFormatStereo16, 22050, 4410, 17640},
      {"wav/pcm16-stereo-44100.wav", kFormatStereo16, 44100, 8820, 35280},
      {"wav/mirrormagic-base.wav", kFormatMono8, 0, 67, 67},  // odd data size, no pad byte
      // Cut short: the header promises 8820 bytes, 2000 are there.
      {"wav/pcm16-mono-truncated.wav", kFormatMono16, 22050, 4410, 2000},
  };
  for (const Layout& layout : layouts) {
    SCOPED_TRACE(layout.file);
    std::unique_ptr<BSoundStream> stream = OpenSoundStream(layout.file);
    EXPECT_EQ(stream->format(), layout.format);
    if (layout.rate) {
      EXPECT_EQ(stream->sample_rate(), layout.rate);
    }
    EXPECT_EQ(stream->frames(), layout.frames);
    EXPECT_EQ(ReadAll(*stream).size(), size_t(layout.bytes_read));
    EXPECT_EQ(stream->Read(nullptr, 100), 0);
  }
}

// Files written to a pipe claim a data chunk of up to 4 GiB; only what is there is read.
TEST_F(SoundStreamTest, WaveHeaderClaimingMoreThanTheFileHoldsReadsWhatIsThere) {
  for (const char* file : {"wav/pcm16-mono-streamed-sox.wav", "wav/pcm16-mono-streamed-ffmpeg.wav"}) {
    SCOPED_TRACE(file);
    std::unique_ptr<BSoundStream> stream = OpenSoundStream(file);
    EXPECT_GT(stream->byte_size(), 1 << 30);
    EXPECT_EQ(ReadWholeStream(*stream).size(), 8820u);
  }
}

TEST_F(SoundStreamTest, WaveFilesOutsideTheHeaderRulesAreFatal) {
  scratch.WriteFile("empty.wav", "");
  std::string header = ReadFile(kAssets + "/sounds/wav/pcm16-mono.wav");
  scratch.WriteFile("fmt-only.wav", header.substr(0, 40));
  const std::pair<const char*, const char*> cases[] = {
      {"empty.wav", "Wrong wave file"},
      {"fmt-only.wav", "Wrong wave data"},
      {"wav/pcm24-mono.wav", "Incompatible wave format"},
      {"wav/pcm24-mono-extensible.wav", "Incompatible wave format"},
      {"wav/pcm16-mono-extensible.wav", "Incompatible wave format"},
      {"wav/float32-mono.wav", "Incompatible wave format"},
      {"wav/ulaw-mono.wav", "Incompatible wave format"},
      {"wav/msadpcm-mono.wav", "Incompatible wave format"},
      {"wav/imaadpcm-mono.wav", "Incompatible wave format"},
      {"wav/pcm16-mono-rifx-bigendian.wav", "Incompatible wave format"},
      {"wav/pcm16-mono-list-before-data.wav", "Wrong wave data"},
      {"wav/pcm8-stereo-list-before-data.wav", "Wrong wave data"},
      {"wav/mirrormagic-door.wav", "Wrong wave data"},
      {"wav/pcm16-mono-fmt18.wav", "Wrong wave data"},
      {"wav/lbreakout2-extraball.wav", "Wrong wave data"},
      {"wav/lbreakout2-attach.wav", "Wrong wave data"},
  };
  for (const auto& [file, message] : cases) {
    EXPECT_NE(OpenError(file).find(std::string("ERROR AT sound_wave, LINE ")), std::string::npos) << file;
    EXPECT_NE(OpenError(file).find(message), std::string::npos) << file << ": " << OpenError(file);
  }
}

TEST_F(SoundStreamTest, WaveRewindRepeatsTheDataAndNeverReadsPastIt) {
  std::vector<int16_t> samples = {100, -200, 300, -400, 500};
  WriteWave16(scratch / "five.wav", 1, 44100, samples);
  std::string file = ReadFile(scratch / "five.wav");
  scratch.WriteFile("five.wav", file + "LIST" + std::string(4, '\x10') + std::string(16, '\x7f'));
  std::unique_ptr<BSoundStream> stream = OpenSoundStream("five.wav");
  std::vector<char> first = ReadAll(*stream);
  ASSERT_EQ(first.size(), 10u);
  stream->Rewind();
  std::vector<char> again = ReadAll(*stream);
  EXPECT_EQ(again, first);
  EXPECT_EQ(std::memcmp(first.data(), samples.data(), 10), 0);
}

TEST_F(SoundStreamTest, OggVorbisFilesOpenWithTheirLength) {
  const Layout layouts[] = {
      {"ogg/vorbis-mono-22050.ogg", kFormatMono16, 22050, 22050, 44100},
      {"ogg/vorbis-stereo-44100.ogg", kFormatStereo16, 44100, 44100, 176400},
      // Six channels are mixed down to two.
      {"ogg/vorbis-6ch.ogg", kFormatStereo16, 44100, 22050, 88200},
  };
  for (const Layout& layout : layouts) {
    SCOPED_TRACE(layout.file);
    std::unique_ptr<BSoundStream> stream = OpenSoundStream(layout.file);
    EXPECT_EQ(stream->format(), layout.format);
    EXPECT_EQ(stream->sample_rate(), layout.rate);
    EXPECT_EQ(stream->frames(), layout.frames);
    EXPECT_EQ(stream->byte_size(), layout.bytes_read);
    EXPECT_EQ(ReadAll(*stream).size(), size_t(layout.bytes_read));
  }
}

TEST_F(SoundStreamTest, DamagedOggFilesEndEarlyAndOddOnesAreFatal) {
  // Cut at 40000 bytes: the length is that of the last whole page, and reading ends there.
  std::unique_ptr<BSoundStream> truncated = OpenSoundStream("ogg/vorbis-truncated.ogg");
  EXPECT_GT(truncated->frames(), 0);
  EXPECT_LT(truncated->frames(), 242550);
  EXPECT_LE(ReadWholeStream(*truncated).size(), size_t(truncated->byte_size()));
  EXPECT_GT(ReadAll(*truncated).size() + ReadWholeStream(*OpenSoundStream("ogg/vorbis-truncated.ogg")).size(),
            0u);
  // Chained: the first link plays; the decoder never reads past its buffer into the second.
  for (const char* chained : {"ogg/vorbis-chained.ogg", "ogg/vorbis-chained-one-page-first-link.ogg"}) {
    std::unique_ptr<BSoundStream> stream = OpenSoundStream(chained);
    EXPECT_GT(ReadWholeStream(*stream).size(), 0u) << chained;
    ReadAll(*stream);
  }
  // A comment header claiming more comments than it holds: refused before the decoder, whose
  // failure path would crash on it.
  std::string ogg = ReadFile(kAssets + "/sounds/ogg/vorbis-mono-22050.ogg");
  size_t comment = ogg.find("\x03vorbis");
  ASSERT_NE(comment, std::string::npos);
  uint32_t vendor = 0;
  std::memcpy(&vendor, ogg.data() + comment + 7, 4);
  ogg.replace(comment + 11 + vendor, 4, "\xff\xff\xff\x7f");
  scratch.WriteFile("comments.ogg", ogg);
  EXPECT_NE(OpenError("comments.ogg").find("OggStream(\"comments.ogg\") failed: 20"), std::string::npos);

  scratch.WriteFile("empty.ogg", "");
  scratch.WriteFile("text.ogg", "not a sound at all");
  for (const char* file : {"ogg/opus-mono.ogg", "empty.ogg", "text.ogg"}) {
    std::string error = OpenError(file);
    EXPECT_NE(error.find("OggStream(\"" + std::string(file) + "\") failed: "), std::string::npos)
        << file << ": " << error;
  }
}

TEST_F(SoundStreamTest, OggRewindStartsAgainFromTheFirstSample) {
  std::unique_ptr<BSoundStream> stream = OpenSoundStream("ogg/vorbis-stereo-44100.ogg");
  std::vector<char> all = ReadAll(*stream);
  stream->Rewind();
  std::vector<char> again = ReadAll(*stream);
  EXPECT_EQ(again, all);
}

// The stream converts the decoder's float frames itself: the samples must be the decoder's own
// 16-bit ones, bit for bit, whatever the size of the reads and after a rewind mid-way.
TEST_F(SoundStreamTest, OggSamplesAreTheDecodersOwnInAnyReadSizes) {
  for (const char* file : {"ogg/vorbis-mono-22050.ogg", "ogg/vorbis-stereo-44100.ogg"}) {
    SCOPED_TRACE(file);
    int channels = 0, rate = 0;
    short* decoded = nullptr;
    int frames =
        stb_vorbis_decode_filename((kAssets + "/sounds/" + file).c_str(), &channels, &rate, &decoded);
    ASSERT_GT(frames, 0);
    std::vector<char> expected(reinterpret_cast<char*>(decoded),
                               reinterpret_cast<char*>(decoded) + size_t(frames) * channels * 2);
    std::free(decoded);
    std::unique_ptr<BSoundStream> stream = OpenSoundStream(file);
    // Reads of one frame, of an odd number of frames, and of more than the stream holds.
    for (int frames_per_read : {1, 3001, 1 << 20}) {
      SCOPED_TRACE(frames_per_read);
      std::vector<char> chunk(size_t(frames_per_read) * channels * 2);
      std::vector<char> all;
      while (int got = stream->Read(chunk.data(), static_cast<int>(chunk.size())))
        all.insert(all.end(), chunk.begin(), chunk.begin() + got);
      EXPECT_TRUE(all == expected);
      // Part of a frame read, then a rewind: the next read starts at the first sample.
      stream->Rewind();
      stream->Read(chunk.data(), std::min<int>(static_cast<int>(chunk.size()), 1000 * channels));
      stream->Rewind();
    }
  }
}

// The decoder is chosen by ".ogg" or ".wav" anywhere in the path.
TEST_F(SoundStreamTest, TheFormatComesFromTheNameAnywhereInThePath) {
  std::filesystem::create_directories(scratch / "music");
  std::filesystem::copy_file(kAssets + "/sounds/ogg/vorbis-mono-22050.ogg", scratch / "music/a.ogg.bak");
  EXPECT_EQ(OpenSoundStream("music/a.ogg.bak")->frames(), 22050);
  EXPECT_NE(
      OpenError("ogg/freedesktop-bell.oga").find("Unknown sound format for \"ogg/freedesktop-bell.oga\""),
      std::string::npos);
  EXPECT_NE(OpenError("wav/absent.wav").find("Storage: OpenFileDirectly - file not found: wav/absent.wav"),
            std::string::npos);
}

TEST(WaveHeaderTest, ParsesOnlyTheBytesItIsGiven) {
  std::string file = ReadFile(kAssets + "/sounds/wav/pcm16-stereo.wav");
  std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(file.data()), file.size());
  WaveLayout layout;
  for (size_t length = 0; length < kWaveHeaderBytes; ++length) {
    WaveHeaderError expected =
        length < kWaveFormatBytes ? WaveHeaderError::kWrongFile : WaveHeaderError::kWrongData;
    EXPECT_EQ(ParseWaveHeader(bytes.first(length), &layout), expected) << length;
  }
  ASSERT_EQ(ParseWaveHeader(bytes.first(kWaveHeaderBytes), &layout), WaveHeaderError::kNone);
  EXPECT_EQ(layout.channels, 2);
  EXPECT_EQ(layout.sample_rate, 22050);
  EXPECT_EQ(layout.bits, 16);
  EXPECT_EQ(layout.data_size, 17640u);
}

}  // namespace
}  // namespace brio::testing
