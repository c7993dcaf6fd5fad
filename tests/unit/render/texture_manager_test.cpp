// The texture manager with real image files on disk: the database, uncached images and the
// extension order, alpha companions, power-of-two padding, references, collection and rebuilds.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <chrono>
#include <filesystem>

#include "render/image_database.h"
#include "render_fixture.h"

namespace brio::testing {
namespace {

using ::testing::ElementsAre;

// Drives the texture manager through a back end that records calls and keeps the pixel bytes it
// was given, so a test can check both what was uploaded and how often. A typical test puts image
// files under the data directory, asks for them by name, then compares the image's rectangle, its
// texture record, the report log and the renderer's totals. Handles hold counted references:
// dropping one frees nothing until GarbageCollect runs. Database text takes effect only once
// LoadImageDatabase has read it, so that call comes before any lookup relying on it.
class TextureManagerTest : public RenderFixture {
 protected:
  TextureManager& manager() { return GetTextureManager(); }
  // The lookup uses at(), so a texture whose hardware side was released fails the test instead of
  // quietly yielding an empty record.
  const RecordedTexture& Recorded(const Texture* texture) { return backend->textures.at(texture->handle); }
  // Pixel bytes R, G, B, A of a recorded texture as 0xRRGGBBAA.
  uint32_t TexturePixel(const Texture* texture, int x, int y) {
    const RecordedTexture& recorded = Recorded(texture);
    const uint8_t* p = reinterpret_cast<const uint8_t*>(&recorded.pixels[size_t(y) * recorded.width + x]);
    // The bytes are taken in memory order, which makes the result the same on any host. The first
    // one is widened before its shift because a value such as 0xFF moved up 24 bits does not fit a
    // signed int.
    return uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3];
  }
  void WriteDatabase(const std::string& name, const std::string& text) {
    temp.WriteFile("data/db/" + name, text);
  }
};

TEST_F(TextureManagerTest, AnUncachedImageIsPaddedToPowersOfTwoWithItsEdgesRepeated) {
  // The gradient is turned to run across the width, so neighbouring columns can differ and the
  // comparisons of columns 299 and 300 mean something. Colour type 2 stores plain RGB without an
  // alpha channel.
  MakeImage("gfx/wide.png",
            "-size 300x200 gradient:red-blue -rotate 90 -resize 300x200! -define png:color-type=2");
  ImageHandle image = manager().GetImage("gfx/wide.png");
  ASSERT_TRUE(image);
  EXPECT_TRUE(reports->Contains("loading uncached texture <gfx/wide.png>"));
  // The image's rectangle keeps the picture's own 300 x 200, while the texture grows to the next
  // powers of two, 512 x 256. Code that draws must therefore use the rectangle, not the texture's
  // size.
  EXPECT_EQ(image->right, 300);
  EXPECT_EQ(image->bottom, 200);
  Texture* texture = image->texture;
  EXPECT_EQ(texture->width, 512);
  EXPECT_EQ(texture->height, 256);
  EXPECT_EQ(texture->format, TextureFormat::kPng);
  EXPECT_EQ(texture->memory, 512 * 256 * 4);
  EXPECT_EQ(texture->ref_count, 1);
  // Column 300 and row 200 are the first ones outside the picture and repeat its last column and
  // row. A filtered sample at the border then blends with an equal colour rather than with the
  // zero padding. The x value 300 in the second loop covers the corner where both meet.
  for (int y : {0, 100, 199}) EXPECT_EQ(TexturePixel(texture, 300, y), TexturePixel(texture, 299, y)) << y;
  for (int x : {0, 150, 299, 300})
    EXPECT_EQ(TexturePixel(texture, x, 200), TexturePixel(texture, x, 199)) << x;
  EXPECT_NE(TexturePixel(texture, 299, 0), TexturePixel(texture, 0, 0));  // a real gradient
  // The repeat is one pixel wide: from column 301 and row 201 on, the padding is zero.
  EXPECT_EQ(TexturePixel(texture, 301, 0), 0u);
  EXPECT_EQ(TexturePixel(texture, 0, 201), 0u);
  EXPECT_EQ(renderer().Statistics().allocated_textures, 1);
  EXPECT_EQ(renderer().Statistics().allocated_texture_bytes, 512 * 256 * 4);
}

TEST_F(TextureManagerTest, WithoutPowerOfTwoTheTextureKeepsTheImageSize) {
  GetEngineConfig().tex_force_power_of_2 = false;
  MakeImage("gfx/wide.png", "-size 300x200 xc:red");
  // The request carries no extension and still finds the .png file. A width of 300 is no power of
  // two, so it can only come from an unpadded texture.
  ImageHandle image = manager().GetImage("gfx/wide");
  ASSERT_TRUE(image);
  EXPECT_EQ(image->texture->width, 300);
}

TEST_F(TextureManagerTest, TheExtensionIsDroppedAndDdsIsTriedFirst) {
  MakeImage("gfx/pic.png", "-size 4x4 xc:red");
  MakeImage("gfx/pic.jpg", "-size 4x4 xc:red");
  MakeImage("gfx/pic.dds", "-size 4x4 xc:red");
  // The request names the .png file, yet the .dds one is loaded: the extension in a request does
  // not choose the file.
  ImageHandle image = manager().GetImage("gfx/pic.png");
  ASSERT_TRUE(image);
  EXPECT_TRUE(reports->Contains("loading uncached texture <gfx/pic.dds>"));
  EXPECT_EQ(image->texture->format, TextureFormat::kDds);
}

TEST_F(TextureManagerTest, PngComesBeforeJpgTgaAndBmp) {
  MakeImage("gfx/pic.bmp", "-size 4x4 xc:red");
  MakeImage("gfx/pic.tga", "-size 4x4 xc:red");
  MakeImage("gfx/pic.jpg", "-size 4x4 xc:red");
  // Of the three files present the .jpg wins, although the request names the .bmp.
  ImageHandle jpg = manager().GetImage("gfx/pic.bmp");
  EXPECT_EQ(jpg->texture->format, TextureFormat::kJpg);
}

TEST_F(TextureManagerTest, AMissingImageWarnsAndGivesAnEmptyHandle) {
  // The leading slash is stripped before the lookup, which is why the warning shows the name
  // without it.
  ImageHandle image = manager().GetImage("/gfx/nothing.png");
  EXPECT_FALSE(image);
  EXPECT_TRUE(reports->Contains("Suitable texture for uncached image gfx/nothing.png could not be found!!!"));
}

TEST_F(TextureManagerTest, AnRgbImageWithoutCompanionStillGetsAlpha) {
  MakeImage("gfx/opaque.jpg", "-size 4x4 xc:'rgb(200,100,50)'");
  ImageHandle image = manager().GetImage("gfx/opaque");
  ASSERT_TRUE(image);
  EXPECT_TRUE(Recorded(image->texture).alpha);
  // Only the alpha byte is compared, since JPEG is lossy and the colour may come back slightly
  // changed.
  EXPECT_EQ(TexturePixel(image->texture, 1, 1) & 0xFF, 255u);
}

TEST_F(TextureManagerTest, TheAlphaCompanionGivesTheAlphaBytes) {
  MakeImage("gfx/ship.jpg", "-size 4x4 xc:'rgb(200,100,50)'");
  // The companion is found by adding "_alpha" to the base name and may have another extension than
  // the picture. Its grey level of 60 becomes the alpha of each pixel.
  MakeImage("gfx/ship_alpha.png", "-size 4x4 xc:'gray(60)' -define png:color-type=0");
  ImageHandle image = manager().GetImage("gfx/ship.jpg");
  ASSERT_TRUE(image);
  EXPECT_EQ(TexturePixel(image->texture, 2, 2) & 0xFF, 60u);
}

TEST_F(TextureManagerTest, ACompanionOfAnotherSizeIsFatal) {
  MakeImage("gfx/ship.png", "-size 4x4 xc:red -define png:color-type=2");
  // The heights agree; a width of 8 against 4 is enough to throw.
  MakeImage("gfx/ship_alpha.png", "-size 8x4 xc:gray");
  EXPECT_THROW(manager().GetImage("gfx/ship"), ErrorException);
  EXPECT_TRUE(reports->Contains(
      "Sizes of bitmap <gfx/ship.png> and its alpha file <gfx/ship_alpha.png> must be the same."));
}

TEST_F(TextureManagerTest, AnUndecodableFileGivesAnEmptyTexture) {
  temp.WriteFile("data/gfx/broken.png", "garbage");
  ImageHandle image = manager().GetImage("gfx/broken.png");
  // Unlike a missing file, a file that exists but cannot be decoded gives a handle that tests
  // true. A caller that needs pixels has to look at the texture's width as well.
  ASSERT_TRUE(image);
  EXPECT_EQ(image->texture->width, 0);
  EXPECT_TRUE(reports->Contains("Problems loading image."));
}

TEST_F(TextureManagerTest, AnImageTooLargeForATextureGivesAnEmptyTextureAndAWarning) {
  // One side over the limit is enough: 9000 exceeds 8192 while the height is only 2.
  MakeImage("gfx/huge.png", "-size 9000x2 xc:red");
  ImageHandle image = manager().GetImage("gfx/huge");
  ASSERT_TRUE(image);
  EXPECT_EQ(image->texture->width, 0);
  EXPECT_TRUE(
      reports->Contains("Image of 9000 x 2 pixels is too large: the largest side a texture takes is 8192."));
}

TEST_F(TextureManagerTest, RepeatedRequestsOfAnUncachedImageLoadItOnce) {
  MakeImage("gfx/pic.png", "-size 4x4 xc:red");
  ImageHandle first = manager().GetImage("gfx/pic.png");
  ImageHandle second = manager().GetImage("gfx/pic.png");
  EXPECT_EQ(first.get(), second.get());
  // Both handles point to the same image record, and each adds one reference to its texture.
  EXPECT_EQ(first->texture->ref_count, 2);
  EXPECT_EQ(backend->CallsStartingWith("CreateTextureFromSurface").size(), 1u);
  EXPECT_EQ(manager().GetImageName(first->id), "gfx/pic.png");
}

TEST_F(TextureManagerTest, TheDatabaseMapsNamesIntoAtlasesAndKeepsTheFirstLine) {
  MakeImage("gfx/atlas.png", "-size 64x32 xc:blue");
  // After the name and atlas come left, top, width, height, the source file scale and an optional
  // size factor. The first line gives right = 8 + 16 = 24 and bottom = 4 + 12 = 16; the second
  // "hero" line is ignored.
  WriteDatabase("b.txt", "hero,gfx/atlas,8,4,16,12,0.5,2\nhero,gfx/atlas,0,0,1,1,1\n");
  // The spaces around the atlas path must be trimmed, or "coin" would not share the texture that
  // "hero" uses.
  WriteDatabase("a.txt", "coin, gfx/atlas ,0,0,8,8,1\n");
  manager().LoadImageDatabase();
  ImageHandle hero = manager().GetImage("hero");
  ImageHandle coin = manager().GetImage("coin");
  ASSERT_TRUE(hero);
  EXPECT_EQ(hero->left, 8);
  EXPECT_EQ(hero->top, 4);
  EXPECT_EQ(hero->right, 24);
  EXPECT_EQ(hero->bottom, 16);
  EXPECT_FLOAT_EQ(hero->size_factor, 2);
  EXPECT_FLOAT_EQ(hero->source_file_scale, 0.5f);
  EXPECT_EQ(hero->texture, coin->texture);  // one atlas
  EXPECT_EQ(hero->texture->ref_count, 2);
  EXPECT_EQ(hero->texture->path, "gfx/atlas");
  EXPECT_THAT(backend->CallsStartingWith("CreateTextureFromSurface"),
              ElementsAre("CreateTextureFromSurface(64, 32, 1)"));
  EXPECT_EQ(manager().GetImageName(HashName("hero")), "hero");
  EXPECT_EQ(manager().GetImageName(12345), "");
}

// The same name asked for again finds what the image map holds now, not what it held before.
TEST_F(TextureManagerTest, ARepeatedNameFollowsAReloadedDatabase) {
  MakeImage("gfx/atlas.png", "-size 64x32 xc:blue");
  WriteDatabase("a.txt", "hero,gfx/atlas,0,0,8,8,1\n");
  manager().LoadImageDatabase();
  EXPECT_EQ(manager().GetImage("hero")->right, 8);
  WriteDatabase("a.txt", "hero,gfx/atlas,0,0,16,8,1\n");
  manager().LoadImageDatabase();
  EXPECT_EQ(manager().GetImage("hero")->right, 16);
  // ClearAll also forgets the database entries, so "hero" no longer leads to the atlas and the
  // lookup gives an empty handle.
  manager().ClearAll();
  CapturedReports quiet;
  EXPECT_FALSE(manager().GetImage("hero"));
}

TEST_F(TextureManagerTest, AnAtlasWhoseFileIsMissingIsFatal) {
  WriteDatabase("a.txt", "hero,gfx/none,0,0,8,8,1\n");
  manager().LoadImageDatabase();
  // Loading the database does not check that atlases exist; the failure comes with the first
  // request. A name from the database throws here, where an unknown uncached name only warns.
  EXPECT_THROW(manager().GetImage("hero"), ErrorException);
  EXPECT_TRUE(reports->Contains("Failed to load texture atlas (gfx/none) for cached image"));
}

TEST_F(TextureManagerTest, GarbageCollectionFreesWhatNoHandleHolds) {
  MakeImage("gfx/kept.png", "-size 4x4 xc:red");
  MakeImage("gfx/dropped.png", "-size 8x8 xc:red");
  ImageHandle kept = manager().GetImage("gfx/kept");
  // The number is saved outside the inner scope because the image handle must be gone before the
  // collection, while the release call is checked by that number afterwards.
  TextureHandle dropped_handle;
  {
    ImageHandle dropped = manager().GetImage("gfx/dropped");
    dropped_handle = dropped->texture->handle;
  }
  manager().GarbageCollect();
  EXPECT_TRUE(kept->texture->loaded);
  EXPECT_THAT(backend->CallsStartingWith("ReleaseTexture"),
              ElementsAre("ReleaseTexture(" + std::to_string(dropped_handle) + ")"));
  EXPECT_EQ(manager().LoadedTextures().size(), 1u);
  EXPECT_EQ(renderer().Statistics().allocated_textures, 1);
  EXPECT_EQ(manager().TotalMemory(), 4 * 4 * 4);
  // The record stays: asking again reloads it.
  ImageHandle again = manager().GetImage("gfx/dropped.png");
  EXPECT_TRUE(again->texture->loaded);
  // One creation for the kept image and two for the dropped one, before and after its collection.
  EXPECT_EQ(backend->CallsStartingWith("CreateTextureFromSurface").size(), 3u);
}

// An image drawn by name without a handle is collected after each frame: asked for again, its
// texture is made from the pixels decoded before as long as storage describes the same file (its
// size and time: here a file rewritten with other pixels and given back its time).
TEST_F(TextureManagerTest, ACollectedImageAskedForAgainIsMadeFromItsKeptPixels) {
  namespace fs = std::filesystem;
  MakeImage("gfx/pic.bmp", "-size 4x4 xc:red");
  const fs::path file = DataPath("gfx/pic.bmp");
  const fs::file_time_type written = fs::last_write_time(file);
  // The handle is local to the lambda, so its reference is gone on return and the next call can
  // collect the texture again.
  auto collected_and_asked_again = [&] {
    manager().GarbageCollect();
    ImageHandle image = manager().GetImage("gfx/pic");
    return TexturePixel(image->texture, 0, 0);
  };
  EXPECT_EQ(TexturePixel(manager().GetImage("gfx/pic")->texture, 0, 0), 0xff0000ffu);
  MakeImage("gfx/pic.bmp", "-size 4x4 xc:blue");
  // The blue file has the same byte size as the red one, and with the old time restored storage
  // describes both alike. Red is therefore the expected answer, and it proves that the file was
  // not decoded again.
  fs::last_write_time(file, written);
  EXPECT_EQ(collected_and_asked_again(), 0xff0000ffu);
  EXPECT_EQ(renderer().Statistics().allocated_textures, 1);
  EXPECT_EQ(manager().TotalMemory(), 4 * 4 * 4);
  fs::last_write_time(file, written + std::chrono::seconds(5));
  EXPECT_EQ(collected_and_asked_again(), 0x0000ffffu);
  MakeImage("gfx/pic.bmp", "-size 8x8 xc:lime");
  // The time stays as it was at the previous load, so only the changed file size can cause this
  // decode.
  fs::last_write_time(file, written + std::chrono::seconds(5));
  EXPECT_EQ(collected_and_asked_again(), 0x00ff00ffu);
  EXPECT_EQ(manager().TotalMemory(), 8 * 8 * 4);
}

// Within its budget: images decoded since push the oldest out, which is then decoded again.
TEST_F(TextureManagerTest, KeptPixelsStayWithinTheirBudget) {
  namespace fs = std::filesystem;
  MakeImage("gfx/first.bmp", "-size 4x4 xc:red");
  const fs::file_time_type written = fs::last_write_time(DataPath("gfx/first.bmp"));
  manager().GetImage("gfx/first");
  const int side = 512;  // 1 MB of pixels each
  // Each image takes 512 * 512 * 4 = 1048576 bytes. The inclusive bound makes one more image than
  // fits the budget, so a budget of N such images gets N + 1.
  for (size_t i = 0; i <= kDecodedImageBudget / (side * side * 4); ++i) {
    std::string name = "gfx/big" + std::to_string(i);
    MakeImage(name + ".bmp", "-size 512x512 xc:gray");
    manager().GetImage(name);
  }
  MakeImage("gfx/first.bmp", "-size 4x4 xc:blue");
  fs::last_write_time(DataPath("gfx/first.bmp"), written);
  // Without this collection the first image's texture would still be loaded and answer with red,
  // whether or not its decoded pixels had been pushed out.
  manager().GarbageCollect();
  EXPECT_EQ(TexturePixel(manager().GetImage("gfx/first")->texture, 0, 0), 0x0000ffffu);
}

TEST_F(TextureManagerTest, LoadTextureAtlasGivesTheCallerAReference) {
  MakeImage("gfx/sheet.png", "-size 4x4 xc:red");
  EXPECT_EQ(manager().LoadTextureAtlas("gfx/sheet.png"), nullptr);  // no texture has that path yet
  ImageHandle image = manager().GetImage("gfx/sheet.png");
  image.Reset();
  manager().GarbageCollect();
  // The record left by the collected image still knows its path, so this call reloads the texture.
  // The pointer it returns carries one reference, which the caller must give back through
  // ReleaseReference.
  Texture* texture = manager().LoadTextureAtlas("gfx/sheet.png");
  ASSERT_NE(texture, nullptr);
  EXPECT_TRUE(texture->loaded);
  EXPECT_EQ(texture->ref_count, 1);
  manager().GarbageCollect();
  EXPECT_TRUE(texture->loaded);
  manager().ReleaseReference(texture);
  manager().GarbageCollect();
  EXPECT_FALSE(texture->loaded);
  EXPECT_EQ(manager().LoadTextureAtlas(""), nullptr);
}

TEST_F(TextureManagerTest, BlankTexturesAndRenderTargets) {
  Texture* blank = manager().CreateBlankTexture(64, 32, {.dynamic = true, .keep_32bit = true});
  Texture* target =
      manager().CreateBlankTexture(128, 128, {.alpha = true, .depth = true, .render_target = true});
  ASSERT_NE(blank, nullptr);
  ASSERT_NE(target, nullptr);
  EXPECT_EQ(blank->path, "unnamed");
  EXPECT_EQ(blank->ref_count, 1);
  EXPECT_EQ(blank->format, TextureFormat::kNone);
  // Without alpha a pixel counts as three bytes, even with keep_32bit set: 64 * 32 * 3 = 6144.
  EXPECT_EQ(blank->memory, 64 * 32 * 3);
  EXPECT_NE(target->render_buffer, nullptr);
  // The four flags after the size are alpha, depth, dynamic and keep_32bit, in that order. A
  // render target takes a second back-end call after its texture is made.
  EXPECT_THAT(backend->calls, ElementsAre("CreateBlankTexture(64, 32, 0, 0, 1, 1)",
                                          "CreateBlankTexture(128, 128, 1, 1, 0, 0)",
                                          "CreateRenderTarget(2, 128, 128, 1, 1)"));
  EXPECT_EQ(renderer().Statistics().allocated_textures, 2);
  // A released blank texture is freed by the next collection; nothing can reload it.
  manager().ReleaseReference(target);
  manager().GarbageCollect();
  EXPECT_EQ(manager().BlankTextureCount(), 1u);
  EXPECT_EQ(renderer().Statistics().allocated_textures, 1);
}

TEST_F(TextureManagerTest, BlankTextureFailuresWarnAndGiveNothing) {
  backend->fail_textures = true;
  EXPECT_EQ(manager().CreateBlankTexture(8, 8, {.alpha = true}), nullptr);
  EXPECT_TRUE(reports->Contains("Failed to create hardware texture"));
  backend->fail_textures = false;
  // The texture itself succeeds here and the render target on top of it fails. The empty texture
  // list checked below shows that the half-made texture is released again.
  backend->fail_render_targets = true;
  EXPECT_EQ(manager().CreateBlankTexture(8, 8, {.alpha = true, .render_target = true}), nullptr);
  EXPECT_TRUE(reports->Contains("Failed to create OpenGL render to surface"));
  EXPECT_TRUE(backend->textures.empty());
  EXPECT_EQ(manager().CreateBlankTexture(0, 8, {.alpha = true}), nullptr);
  EXPECT_TRUE(reports->Contains("CreateBlankTexture - 0 x 8 is not a texture size"));
}

TEST_F(TextureManagerTest, AFailingHardwareTextureFromAFileIsFatal) {
  MakeImage("gfx/pic.png", "-size 4x4 xc:red");
  backend->fail_textures = true;
  // A blank texture that fails gives a null pointer, but the same failure for an image from a file
  // throws.
  EXPECT_THROW(manager().GetImage("gfx/pic"), ErrorException);
  EXPECT_TRUE(reports->Contains("Failed to create hardware OpenGL texture from surface"));
}

TEST_F(TextureManagerTest, ARendererRebuildReleasesAndRecreatesEveryTexture) {
  MakeImage("gfx/pic.png", "-size 4x4 xc:red");
  ImageHandle image = manager().GetImage("gfx/pic");
  Texture* target = manager().CreateBlankTexture(16, 16, {.alpha = true, .render_target = true});
  // The records outlive the rebuild but their hardware handles do not, so the old numbers are
  // saved for comparison. The order matters: hardware is released while the old renderer still
  // exists, and ReloadAll runs only after the new one is initialised.
  TextureHandle old_file = image->texture->handle, old_target = target->handle;
  manager().ReleaseAllHardware();
  EXPECT_FALSE(image->texture->loaded);
  EXPECT_FALSE(target->loaded);
  EXPECT_TRUE(backend->textures.empty());
  renderer().ShutdownRenderer();
  renderer().InitRenderer();
  EXPECT_EQ(renderer().Statistics().allocated_textures, 0);
  EXPECT_TRUE(manager().ReloadAll());
  EXPECT_TRUE(image->texture->loaded);
  EXPECT_TRUE(target->loaded);
  EXPECT_NE(target->render_buffer, nullptr);
  EXPECT_NE(image->texture->handle, old_file);
  EXPECT_NE(target->handle, old_target);
  EXPECT_EQ(renderer().Statistics().allocated_textures, 2);
  // The file's texture counts 64 bytes and the render target 1024, together 1088.
  EXPECT_EQ(manager().TotalMemory(), 4 * 4 * 4 + 16 * 16 * 4);
}

TEST_F(TextureManagerTest, MemoryInfoLogsEachLoadedTexture) {
  MakeImage("gfx/pic.png", "-size 4x4 xc:red");
  ImageHandle image = manager().GetImage("gfx/pic");
  manager().MemoryInfo();
  char expected[256];
  // The log line has fixed columns, so the expected text is built with the same widths. The 64
  // bytes of a 4 x 4 texture are about 0.00006 Mb and print as 0.00.
  std::snprintf(expected, sizeof expected, "# %-5i Texture: %-35s %55s: %-3i %35s:%dx%d %-3s:%4.2f", 0,
                "gfx/pic.png", "ref-count", 1, "size", 4, 4, "Mb", 64 / 1048576.0);
  EXPECT_TRUE(reports->Contains(expected)) << reports->Log();
}

TEST_F(TextureManagerTest, CachedImagesStayResident) {
  MakeImage("gfx/pic.png", "-size 4x4 xc:red");
  manager().CacheImage("gfx/pic.png");
  // No handle is held here, so the texture survives only because caching the image leaves a
  // reference in place.
  manager().GarbageCollect();
  ASSERT_EQ(manager().LoadedTextures().size(), 1u);
  EXPECT_TRUE(manager().LoadedTextures()[0]->loaded);
}

TEST_F(TextureManagerTest, ClearAllDropsEverythingAndOutlivingHandlesStaySafe) {
  MakeImage("gfx/pic.png", "-size 4x4 xc:red");
  ImageHandle image = manager().GetImage("gfx/pic");
  manager().CreateBlankTexture(8, 8, {.alpha = true});
  // Everything goes regardless of reference counts: both the held image and the blank texture
  // still have one. The surviving handle keeps its image record, but its texture pointer becomes
  // null, so a holder must check it before use.
  manager().ClearAll();
  EXPECT_TRUE(backend->textures.empty());
  EXPECT_EQ(renderer().Statistics().allocated_textures, 0);
  EXPECT_EQ(image->texture, nullptr);
  EXPECT_TRUE(manager().LoadedTextures().empty());
}

}  // namespace
}  // namespace brio::testing
