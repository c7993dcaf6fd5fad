// TextureManager: turns image names into drawable images (a texture plus a rectangle in it) from
// the image database and uncached image files; counts references, collects, rebuilds textures.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "render/decoded_image_cache.h"
#include "render/renderer.h"
#include "render/texture.h"

namespace brio {

class Surface;

struct Image {
  Texture* texture = nullptr;                    // the texture holding the pixels
  uint32_t id = 0;                               // hash of the image name
  uint32_t texture_id = 0;                       // hash of the texture (atlas) name
  int left = 0, top = 0, right = 0, bottom = 0;  // texture pixels
  float size_factor = 1.0f;                      // display scale of the rectangle (drawing components)
  float source_file_scale = 1.0f;                // scale of the file the atlas was built from
};

// Sets the quad's texture coordinates to the image's rectangle in its texture, which must be
// set and have a size.
inline void SetImageCoordinates(ImageQuad& quad, const Image& image) {
  float texture_width = float(image.texture->width), texture_height = float(image.texture->height);
  quad.u_left = float(image.left) / texture_width;
  quad.v_top = float(image.top) / texture_height;
  quad.u_right = float(image.right) / texture_width;
  quad.v_bottom = float(image.bottom) / texture_height;
}

// Holds one Image; while it exists it holds one reference on the image's texture.
class ImageHandle {
 public:
  ImageHandle() = default;
  explicit ImageHandle(std::shared_ptr<Image> image);
  ImageHandle(const ImageHandle& other);
  ImageHandle& operator=(const ImageHandle& other);
  ImageHandle(ImageHandle&& other) noexcept;
  ImageHandle& operator=(ImageHandle&& other) noexcept;
  ~ImageHandle();

  Image* get() const { return image_.get(); }
  Image* operator->() const { return image_.get(); }
  explicit operator bool() const { return image_ != nullptr; }
  void Reset();

 private:
  void AddReference();
  std::shared_ptr<Image> image_;
};

// Told of the storage path of every image file a texture is made from (the developer's hot reload
// watches them); null for none.
using ImageFileObserver = void (*)(const std::string& file);
void SetImageFileObserver(ImageFileObserver observer);

// Bytes of decoded pixels the texture manager keeps of collected image files.
inline constexpr size_t kDecodedImageBudget = 4 << 20;

class TextureManager {
 public:
  TextureManager();
  ~TextureManager();
  TextureManager(const TextureManager&) = delete;
  TextureManager& operator=(const TextureManager&) = delete;

  // Rebuilds the image map from every "db/*" file of the storage chain, in name order.
  void LoadImageDatabase();
  // An empty handle (after a warning) when no image of that name can be found.
  ImageHandle GetImage(std::string_view name);
  // The same image without a handle, for drawing it at once: the pointer lasts until the image
  // map changes or textures are collected, so it must not be kept.
  Image* FindImageInUse(std::string_view name);
  std::string GetImageName(uint32_t image_id) const;
  // The texture of `path`, loaded when needed, with one more reference for the caller; null when
  // no texture has that path.
  Texture* LoadTextureAtlas(const std::string& path);
  // A blank texture or render target with one reference; null (after a warning) on failure.
  Texture* CreateBlankTexture(int width, int height, const BlankTextureOptions& options);
  // Drops one reference taken by LoadTextureAtlas or CreateBlankTexture.
  void ReleaseReference(Texture* texture);

  // Releases every loaded texture and every blank texture that nothing references.
  void GarbageCollect();
  void ReleaseAllHardware();  // every hardware texture, records kept
  // The image file changed on disk: the loaded textures made from it are made again from its new
  // pixels, and an image of the whole file takes the new size.
  void ReloadImageFile(const std::string& file);
  bool ReloadAll();
  void MemoryInfo();
  void CacheImage(const std::string& name);
  void ClearAll();

  int64_t TotalMemory() const { return total_memory_; }
  const std::vector<Texture*>& LoadedTextures() const { return loaded_; }
  size_t BlankTextureCount() const { return blank_textures_.size(); }
  Texture* FindTexture(uint32_t id) const;
  // Whether `pointer` is one of the texture records the manager holds (as a bitmap value).
  bool HoldsTexture(const void* pointer) const;
  const Image* FindImage(uint32_t id) const;

 private:
  // The last name asked for and what it found: sprites drawn by name ask for the same image again
  // and again, and the name's normalisation and lookups are most of a sprite's cost. Forgotten
  // whenever the image map changes.
  struct RecentImage {
    std::string requested;
    std::shared_ptr<Image> image;
  };

  // The pixels of an image file with its alpha companion applied: kept ones when the decoded-image
  // cache has them for the same files, else read and decoded (and kept).
  void LoadFileSurface(const std::string& file, Surface* surface);
  ImageFileIdentity IdentityOf(const std::string& file) const;
  std::shared_ptr<Image> LookUpImage(std::string_view requested);
  std::string FindImageFile(const std::string& base) const;
  std::shared_ptr<Image> LoadUncachedTexture(const std::string& file);
  void EnsureLoaded(Texture& texture, const char* failure_format);
  bool ReloadTexture(Texture& texture);
  void LoadSurfaceWithAlpha(const std::string& file, Surface* surface) const;
  void CreateHardwareTexture(Texture& texture, Surface& surface);
  bool CreateBlankHardware(Texture& texture);
  void ReleaseCounted(Texture& texture);
  void ReleaseHardware(Texture& texture);
  void MarkLoaded(Texture& texture);

  std::map<std::string, ImageHandle> cache_;
  std::vector<std::unique_ptr<Texture>> blank_textures_;
  std::map<uint32_t, std::shared_ptr<Image>> images_;
  std::map<uint32_t, std::unique_ptr<Texture>> textures_;
  std::vector<Texture*> loaded_;
  std::map<uint32_t, std::string> names_;
  RecentImage recent_;
  // A game that draws an image by name every frame without holding it has the texture collected
  // after each frame: its pixels wait here for the next request. CPU memory only: the texture
  // counts and memory figures follow the hardware textures alone.
  DecodedImageCache decoded_{kDecodedImageBudget};
  int64_t total_memory_ = 0;
};

// The process-wide texture manager, made after the renderer and destroyed before it.
void CreateTextureManager();
void DestroyTextureManager();
bool HasTextureManager();
TextureManager& GetTextureManager();

// Pads `surface` to power-of-two sides, repeating its last column and row once into the padding.
void PadToPowerOfTwo(Surface* surface);

}  // namespace brio
