// TheoraStream over real files: the formats and frame slots of the Debian videos and of ffmpeg's
// (Skeleton and Vorbis streams beside the Theora one, zero-length frames, offset pictures, the
// three chroma samplings), the files it refuses with their reasons, damaged and cut streams.
#include "video/theora_stream.h"

#include <gtest/gtest.h>

#include <memory>

#include "test_support.h"
#include "theora_writer.h"
#include "video_test_files.h"

namespace brio::testing {
namespace {

// Checks a decoder by opening it on whole files held in memory and counting what it gives for each
// frame slot. A test loads a real, altered or freshly written file through SourceOf, opens a
// stream on it, and compares the reason for a refusal or the totals that DecodeAll gathers up to
// the end. The stream gets its source as a bare pointer, so the source is declared first and
// outlives it.
std::vector<uint8_t> Bytes(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

std::unique_ptr<VideoMemorySource> SourceOf(const std::string& path) {
  return std::make_unique<VideoMemorySource>(Bytes(ReadFile(path)));
}

// Slots that brought a new picture and slots that brought none; together they are the stream's
// length, as 218 + 2 = 220 for lightsoff.ogv.
struct SlotCounts {
  int pictures = 0, repeats = 0;
};

SlotCounts DecodeAll(TheoraStream& stream) {
  SlotCounts counts;
  for (;;) {
    // Peeking must not consume the frame: the decode that follows has to report the very kind that
    // was announced, at the end of the stream too.
    TheoraStream::FrameKind peeked = stream.PeekFrame();
    TheoraStream::FrameKind kind = stream.DecodeFrame();
    EXPECT_EQ(kind, peeked);
    if (kind == TheoraStream::FrameKind::kEnd) return counts;
    ++(kind == TheoraStream::FrameKind::kPicture ? counts.pictures : counts.repeats);
  }
}

// `picture` is filled in the order x, y, width, height, chroma shifts: {0, 0, 200, 150, 1, 1} is a
// 200 x 150 picture at the corner of its frame, in 4:2:0.
struct RealFile {
  const char* path;
  int frame_width, frame_height;
  PictureRegion picture;
  double rate;
  int pictures, repeats;
};

TEST(TheoraStreamTest, ReadsTheFormatAndEveryFrameOfRealFiles) {
  const RealFile files[] = {
      {"video/theora-320x240-2s.ogv", 320, 240, {0, 0, 320, 240, 1, 1}, 24, 48, 0},
      {"video/theora-320x240-2s-yuv444.ogv", 320, 240, {0, 0, 320, 240, 0, 0}, 24, 48, 0},
      // The picture takes the top of a frame rounded up to whole blocks.
      {"video/theora-200x150-2s.ogv", 208, 160, {0, 0, 200, 150, 1, 1}, 24, 48, 0},
      {"video/theora-vorbis-320x240-2s.ogv", 320, 240, {0, 0, 320, 240, 1, 1}, 25, 50, 0},
      {"video/theora-vorbis-truncated.ogv", 320, 240, {0, 0, 320, 240, 1, 1}, 25, 24, 0},
      {"video/lightsoff.ogv", 384, 384, {0, 0, 378, 382, 1, 1}, 15, 218, 2},
      // A Skeleton stream comes first; nearly half the frames repeat the one before.
      {"video/mahjongg-video.ogv", 448, 336, {0, 0, 448, 336, 1, 1}, 15, 110, 117},
  };
  for (const RealFile& file : files) {
    SCOPED_TRACE(file.path);
    auto source = SourceOf(TestAssetPath(file.path));
    TheoraStream stream;
    ASSERT_TRUE(stream.Open(source.get(), VideoLimits{})) << stream.error();
    const VideoFormat& format = stream.format();
    EXPECT_EQ(format.frame_width, file.frame_width);
    EXPECT_EQ(format.frame_height, file.frame_height);
    const PictureRegion& picture = format.picture;
    EXPECT_EQ(picture.x, file.picture.x);
    EXPECT_EQ(picture.y, file.picture.y);
    EXPECT_EQ(picture.width, file.picture.width);
    EXPECT_EQ(picture.height, file.picture.height);
    EXPECT_EQ(picture.chroma_shift_x, file.picture.chroma_shift_x);
    EXPECT_EQ(picture.chroma_shift_y, file.picture.chroma_shift_y);
    EXPECT_DOUBLE_EQ(format.frames_per_second, file.rate);
    SlotCounts counts = DecodeAll(stream);
    EXPECT_EQ(counts.pictures, file.pictures);
    EXPECT_EQ(counts.repeats, file.repeats);
    // Reaching the end is no error, not even in the truncated file, which gives 24 pictures and
    // then kEnd.
    EXPECT_EQ(stream.error(), "");
    // A second pass after rewinding gives the same frames.
    ASSERT_TRUE(stream.Rewind());
    SlotCounts again = DecodeAll(stream);
    EXPECT_EQ(again.pictures, file.pictures);
    EXPECT_EQ(again.repeats, file.repeats);
  }
}

// 4:2:2 halves the chroma across but not down, hence a shift of 1 in x and 0 in y.
TEST(TheoraStreamTest, ReadsFourTwoTwoSampling) {
  TempDir temp;
  MakeNumberedVideo(temp / "422.ogv", {.frames = 3, .pixel_format = "yuv422p"});
  auto source = SourceOf(temp / "422.ogv");
  TheoraStream stream;
  ASSERT_TRUE(stream.Open(source.get(), VideoLimits{})) << stream.error();
  EXPECT_EQ(stream.format().picture.chroma_shift_x, 1);
  EXPECT_EQ(stream.format().picture.chroma_shift_y, 0);
  EXPECT_EQ(DecodeAll(stream).pictures, 3);
}

TEST(TheoraStreamTest, RefusesFilesItCannotPlayAndSaysWhy) {
  TempDir temp;
  temp.WriteFile("empty.ogv", "");
  temp.WriteFile("text.ogv", std::string(100000, 'x'));
  temp.MakeImage("image.png", "-size 16x16 xc:red");
  std::string video = ReadFile(TestAssetPath("video/theora-320x240-2s.ogv"));
  temp.WriteFile("headers-cut.ogv", video.substr(0, 200));
  // Half of the first page's bytes are lost: the rest is no page at all.
  temp.WriteFile("no-start.ogv", video.substr(30));
  struct Case {
    std::string path;
    const char* reason;
  };
  // Cutting 30 bytes from the start takes the 27-byte page header away, yet later pages are still
  // found: the reason is a missing Theora stream, not a file that is no Ogg.
  const Case cases[] = {
      {temp / "empty.ogv", "it is not an Ogg file"},
      {temp / "text.ogv", "it is not an Ogg file"},
      {temp / "image.png", "it is not an Ogg file"},
      {TestAssetPath("sounds/ogg/vorbis-mono-22050.ogg"), "it holds no Theora stream"},
      {TestAssetPath("sounds/ogg/opus-mono.ogg"), "it holds no Theora stream"},
      {temp / "headers-cut.ogv", "it ends inside its Theora headers"},
      {temp / "no-start.ogv", "it holds no Theora stream"},
  };
  for (const Case& item : cases) {
    SCOPED_TRACE(item.path);
    auto source = SourceOf(item.path);
    TheoraStream stream;
    EXPECT_FALSE(stream.Open(source.get(), VideoLimits{}));
    EXPECT_EQ(stream.error(), item.reason);
    // A refused stream can still be asked for frames and reports its end at once.
    EXPECT_EQ(stream.DecodeFrame(), TheoraStream::FrameKind::kEnd);
  }
}

TEST(TheoraStreamTest, RefusesPicturesLargerThanItsLimitBeforeDecoding) {
  auto source = SourceOf(TestAssetPath("video/theora-320x240-2s.ogv"));
  TheoraStream stream;
  // The width of 320 just fits and only the height, 240 against 200, is over: one side too large
  // is enough to refuse.
  EXPECT_FALSE(stream.Open(source.get(), VideoLimits{.max_width = 320, .max_height = 200}));
  EXPECT_EQ(stream.error(),
            "its pictures of 320 x 240 pixels are larger than the largest it may have, 320 x 200");
}

// The first Ogg page of `file`: its 27-byte header, the segment table, then the segments.
std::string FirstPage(const std::string& file) {
  // The casts matter where char is signed: a length of 200 would otherwise be read as -56. A page
  // with one segment of 42 bytes comes to 27 + 1 + 42 = 70. The file must begin with a page, as
  // nothing here checks for one.
  size_t segments = uint8_t(file[26]), size = 27 + segments;
  for (size_t i = 0; i < segments; ++i) size += uint8_t(file[27 + i]);
  return file.substr(0, size);
}

TEST(TheoraStreamTest, LooksForItsHeadersInTheFirstSixteenMegabytesOnly) {
  TempDir temp;
  // One megabyte more than the limit, with no page in it. The reason then depends on what came
  // before the junk: nothing in junk.ogv, a whole first page in the other file.
  std::string junk(size_t(17) << 20, 'x');
  temp.WriteFile("junk.ogv", junk);
  temp.WriteFile("theora-then-junk.ogv",
                 FirstPage(ReadFile(TestAssetPath("video/theora-320x240-2s.ogv"))) + junk);
  const std::pair<std::string, const char*> cases[] = {
      {"junk.ogv", "it is not an Ogg file"},
      {"theora-then-junk.ogv", "its first 16 MB hold no complete Theora headers"},
  };
  for (const auto& [file, reason] : cases) {
    auto source = SourceOf(temp / file);
    TheoraStream stream;
    EXPECT_FALSE(stream.Open(source.get(), VideoLimits{}));
    EXPECT_EQ(stream.error(), reason) << file;
  }
}

TEST(TheoraStreamTest, FramesAfterALostPageWaitForTheNextKeyframe) {
  TempDir temp;
  std::string video = ReadFile(TestAssetPath("video/theora-vorbis-320x240-2s.ogv"));
  // A damaged byte in the middle fails that page's checksum: the page is lost.
  video[video.size() / 2] ^= 0x55;
  temp.WriteFile("damaged.ogv", video);
  auto source = SourceOf(temp / "damaged.ogv");
  TheoraStream stream;
  ASSERT_TRUE(stream.Open(source.get(), VideoLimits{}));
  // Undamaged, this file gives 50 pictures and no repeats. Slots that lost their picture must come
  // back as repeats, more than one picture must be missing, and more than 30 must remain.
  SlotCounts counts = DecodeAll(stream);
  EXPECT_GT(counts.repeats, 0);
  EXPECT_LT(counts.pictures, 49);
  EXPECT_GT(counts.pictures, 30);
  EXPECT_EQ(stream.error(), "");
}

TEST(TheoraStreamTest, ZeroLengthFramesBeforeAnyPictureBringNone) {
  TempDir temp;
  TheoraGeometry geometry;
  {
    // The inner block ends the writer, whose destructor flushes the last pages and closes the
    // file, before the file is read.
    TheoraWriter writer(temp / "repeats.ogv", geometry);
    for (int i = 0; i < 5; ++i) writer.AddRepeatedFrame();
  }
  auto source = SourceOf(temp / "repeats.ogv");
  TheoraStream stream;
  ASSERT_TRUE(stream.Open(source.get(), VideoLimits{})) << stream.error();
  SlotCounts counts = DecodeAll(stream);
  EXPECT_EQ(counts.pictures, 0);
  EXPECT_EQ(counts.repeats, 5);
}

}  // namespace
}  // namespace brio::testing
