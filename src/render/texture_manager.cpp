// The texture manager: image database, cached and uncached images, alpha companions, hardware
// textures with power-of-two padding, reference counts, garbage collection, rebuilds, memory log.
#include "render/texture_manager.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "base/engine_config.h"
#include "base/report.h"
#include "base/report_sources.h"
#include "render/image_database.h"
#include "render/image_loader.h"
#include "render/renderer.h"
#include "render/surface.h"
#include "storage/path.h"
#include "storage/storage.h"

namespace brio {
namespace {

// May be null. LoadFileSurface calls it for each file requested, even when the pixels then come
// from `decoded_`.
ImageFileObserver g_image_file_observer = nullptr;

constexpr const char* kSource = report_source::kTextureManager;
// The order is used twice: FindImageFile takes the first extension that exists, and FormatOfFile
// turns the index into a TextureFormat, so the enum must keep the same order.
constexpr std::array<const char*, 5> kImageExtensions = {"dds", "png", "jpg", "tga", "bmp"};

std::unique_ptr<TextureManager> g_texture_manager;

TextureFormat FormatOfFile(const std::string& file) {
  std::string extension = GetExtensionFromPath(file);
  for (size_t i = 0; i < kImageExtensions.size(); ++i)
    if (extension == kImageExtensions[i]) return TextureFormat(i);
  return TextureFormat::kNone;
}

bool FileExists(const std::string& path) {
  FileInfo info;
  return GetStorage().GetFileInfo(path, &info);
}

// 200 becomes 256 and 256 stays. Zero and negative values come back unchanged, so an empty surface
// counts as needing no padding.
int NextPowerOfTwo(int value) {
  int power = 1;
  while (power < value) power *= 2;
  return value <= 0 ? value : power;
}

// "ui/leaf.jpg" gives "ui/leaf_alpha.png".
std::string AlphaCompanionOf(const std::string& file) { return GetPathWithoutExtension(file) + "_alpha.png"; }

// Dropping one leading slash makes "/ui/leaf" and "ui/leaf" hash to the same id.
std::string NormalizeImageName(std::string_view name) {
  std::string normalised = NormalizePath(name);
  if (!normalised.empty() && normalised[0] == '/') normalised.erase(0, 1);
  return normalised;
}

}  // namespace

void SetImageFileObserver(ImageFileObserver observer) { g_image_file_observer = observer; }

// The count lives on the texture, so handles to different images of one atlas add to the same
// number. It keeps GarbageCollect from releasing the hardware, while the shared pointer keeps the
// Image itself alive.
ImageHandle::ImageHandle(std::shared_ptr<Image> image) : image_(std::move(image)) { AddReference(); }

ImageHandle::ImageHandle(const ImageHandle& other) : image_(other.image_) { AddReference(); }

ImageHandle& ImageHandle::operator=(const ImageHandle& other) {
  // Without this test, self-assignment would reset `image_` before copying from it.
  if (this != &other) {
    Reset();
    image_ = other.image_;
    AddReference();
  }
  return *this;
}

// The reference moves along with the pointer: the source is left null, so its destructor counts
// nothing down.
ImageHandle::ImageHandle(ImageHandle&& other) noexcept : image_(std::move(other.image_)) {}

ImageHandle& ImageHandle::operator=(ImageHandle&& other) noexcept {
  if (this != &other) {
    Reset();
    image_ = std::move(other.image_);
  }
  return *this;
}

ImageHandle::~ImageHandle() { Reset(); }

void ImageHandle::AddReference() {
  if (image_ && image_->texture) ++image_->texture->ref_count;
}

void ImageHandle::Reset() {
  // ClearAll sets the texture to null in images that handles may still hold, so a handle outliving
  // the manager's textures touches no freed record here.
  if (image_ && image_->texture) --image_->texture->ref_count;
  image_.reset();
}

// Extends the surface to powers of two: 100 × 60 becomes 128 × 64, with column 100 repeating
// column 99 and row 60 repeating row 59. The surface is replaced in place, so callers needing the
// image's own size must read it first.
void PadToPowerOfTwo(Surface* surface) {
  int width = surface->width(), height = surface->height();
  int padded_width = NextPowerOfTwo(width), padded_height = NextPowerOfTwo(height);
  if (padded_width == width && padded_height == height) return;
  std::unique_ptr<Surface> padded = surface->ResizedCopy(padded_width, padded_height);
  // One repeated column and row keep filtering at the right and bottom edges from pulling in black.
  if (padded_width > width)
    for (int y = 0; y < height; ++y)
      std::memcpy(padded->PixelBytes(width, y), padded->PixelBytes(width - 1, y), 4);
  // The row copy includes the repeated column, which fills the corner pixel as well; `min` covers
  // a width that needed no padding.
  int copied_columns = std::min(padded_width, width + 1);
  if (padded_height > height)
    std::memcpy(padded->PixelBytes(0, height), padded->PixelBytes(0, height - 1), size_t(copied_columns) * 4);
  *surface = std::move(*padded);
}

TextureManager::TextureManager() = default;

TextureManager::~TextureManager() { ClearAll(); }

Texture* TextureManager::FindTexture(uint32_t id) const {
  auto found = textures_.find(id);
  return found == textures_.end() ? nullptr : found->second.get();
}

// Compares addresses and never follows `pointer`, so it can be asked about a texture that may
// already be gone.
bool TextureManager::HoldsTexture(const void* pointer) const {
  auto is_it = [pointer](const auto& entry) { return entry.get() == pointer; };
  if (std::any_of(blank_textures_.begin(), blank_textures_.end(), is_it)) return true;
  return std::any_of(textures_.begin(), textures_.end(),
                     [&](const auto& entry) { return is_it(entry.second); });
}

const Image* TextureManager::FindImage(uint32_t id) const {
  auto found = images_.find(id);
  return found == images_.end() ? nullptr : found->second.get();
}

// Only records are made here; the pixels are loaded when FindImageInUse first meets an image.
// Existing texture records are kept and reused, so pointers to them stay valid when the database
// is read again.
void TextureManager::LoadImageDatabase() {
  // `recent_` would otherwise go on answering with an image of the previous database.
  recent_ = RecentImage();
  images_.clear();
  Storage& storage = GetStorage();
  FileInfoMap listed;
  storage.Search("db/*", &listed, {.dirs = false});
  for (const auto& [name, info] : listed) {
    std::string path = "db/" + name;
    int size = 0;
    std::unique_ptr<char[]> data(storage.LoadFile(path, &size));
    for (ImageDatabaseEntry& entry : ParseImageDatabase(std::string_view(data.get(), size_t(size)), path)) {
      uint32_t texture_id = HashName(entry.texture_name);
      // Indexing inserts an empty slot for a new id; later entries naming the same atlas find the
      // record and share it.
      std::unique_ptr<Texture>& texture = textures_[texture_id];
      if (!texture) {
        texture = std::make_unique<Texture>();
        texture->id = texture_id;
        texture->path = entry.texture_name;
      }
      uint32_t image_id = HashName(entry.image_name);
      if (images_.count(image_id)) continue;  // the first line naming an image wins
      images_[image_id] = std::make_shared<Image>(Image{texture.get(), image_id, texture_id, entry.left,
                                                        entry.top, entry.right, entry.bottom,
                                                        entry.size_factor, entry.source_file_scale});
    }
  }
}

std::string TextureManager::FindImageFile(const std::string& base) const {
  for (const char* extension : kImageExtensions) {
    std::string candidate = base + "." + extension;
    if (FileExists(candidate)) return candidate;
  }
  return {};
}

// On success FindImageInUse leaves the image in `recent_`, whose shared pointer the handle then
// takes and counts. A name that is not found gives an empty handle.
ImageHandle TextureManager::GetImage(std::string_view name) {
  return FindImageInUse(name) ? ImageHandle(recent_.image) : ImageHandle();
}

// Repeating the last request, spelled the same way, skips normalising and hashing. The pointer
// returned adds no reference, so it alone does not protect the texture from GarbageCollect.
Image* TextureManager::FindImageInUse(std::string_view requested) {
  if (!recent_.image || requested != recent_.requested) {
    std::shared_ptr<Image> image = LookUpImage(requested);
    if (!image) return nullptr;
    // Set only after the lookup, because LoadUncachedTexture resets `recent_` on its way.
    recent_ = RecentImage{std::string(requested), std::move(image)};
  }
  Image& image = *recent_.image;
  // Needed even for the remembered image: GarbageCollect may have released its hardware since the
  // last request.
  if (image.texture) EnsureLoaded(*image.texture, "Failed to load texture atlas (%s) for cached image");
  return &image;
}

// Tries the full name, then the name without its extension, then the files. Once "ui/leaf.png" has
// been loaded as an uncached image, a request for "ui/leaf" or "ui/leaf.jpg" finds that same
// image.
std::shared_ptr<Image> TextureManager::LookUpImage(std::string_view requested) {
  std::string name = NormalizeImageName(requested);
  auto found = images_.find(HashName(name));
  std::shared_ptr<Image> image = found == images_.end() ? nullptr : found->second;
  if (!image) {
    // An uncached image is known by its name without extension once it has been loaded.
    std::string base = GetPathWithoutExtension(name);
    auto loaded_before = images_.find(HashName(base));
    if (loaded_before != images_.end()) {
      image = loaded_before->second;
    } else {
      std::string file = FindImageFile(base);
      if (file.empty()) {
        ReportWarning(kSource, __LINE__, "Suitable texture for uncached image %s could not be found!!!",
                      name.c_str());
        return nullptr;
      }
      image = LoadUncachedTexture(file);
    }
  }
  // Overwritten by every lookup that succeeds, so GetImageName gives the normalised name last
  // looked up for the image.
  names_[image->id] = name;
  return image;
}

std::string TextureManager::GetImageName(uint32_t image_id) const {
  auto found = names_.find(image_id);
  return found == names_.end() ? std::string() : found->second;
}

// `failure_format` must take exactly one string, the texture's path.
void TextureManager::EnsureLoaded(Texture& texture, const char* failure_format) {
  if (texture.loaded) return;
  if (!ReloadTexture(texture)) ReportError(kSource, __LINE__, failure_format, texture.path.c_str());
  // GarbageCollect removes what it releases from `loaded_`, so a texture that comes back has to be
  // entered again.
  MarkLoaded(texture);
}

// Keeps each texture in the list once, so collection and the memory log do not meet it twice.
void TextureManager::MarkLoaded(Texture& texture) {
  if (std::find(loaded_.begin(), loaded_.end(), &texture) == loaded_.end()) loaded_.push_back(&texture);
}

Texture* TextureManager::LoadTextureAtlas(const std::string& path) {
  std::string name = NormalizeImageName(path);
  if (name.empty()) return nullptr;
  Texture* texture = FindTexture(HashName(name));
  // Textures of uncached images are stored under their name without extension, so the second try
  // finds those.
  if (!texture) texture = FindTexture(HashName(GetPathWithoutExtension(name)));
  if (!texture) return nullptr;
  EnsureLoaded(*texture, "Failed to load texture atlas (%s) for cached image");
  ++texture->ref_count;  // the caller's reference
  return texture;
}

std::shared_ptr<Image> TextureManager::LoadUncachedTexture(const std::string& file) {
  LogMessage("loading uncached texture <%s>", file.c_str());
  Surface surface;
  LoadFileSurface(file, &surface);
  uint32_t id = HashName(GetPathWithoutExtension(file));
  // A database atlas of the same base name is the same file: its record is reused.
  std::unique_ptr<Texture>& texture = textures_[id];
  if (!texture) texture = std::make_unique<Texture>();
  texture->id = id;
  texture->path = file;
  texture->format = FormatOfFile(file);
  // Read before CreateHardwareTexture, which may pad the surface: an image 100 wide must keep 100
  // as its right edge though its texture is 128 wide.
  int width = surface.width(), height = surface.height();
  CreateHardwareTexture(*texture, surface);
  MarkLoaded(*texture);
  auto image = std::make_shared<Image>(Image{texture.get(), id, id, 0, 0, width, height, 1.0f, 1.0f});
  // The entry in `images_` may be replaced below, and `recent_` must not keep handing out the old
  // one.
  recent_ = RecentImage();
  images_[id] = image;
  return image;
}

// Searches by the path without its extension, so the file found may be of another type than the
// one recorded; the format is updated to match. When no file is found, the texture is left as it
// was.
bool TextureManager::ReloadTexture(Texture& texture) {
  std::string file = FindImageFile(GetPathWithoutExtension(texture.path));
  if (file.empty()) {
    LogMessage("Path for texture reload is empty - file system did not find appropriate file to load (%s)",
               texture.path.c_str());
    return false;
  }
  Surface surface;
  LoadFileSurface(file, &surface);
  texture.format = FormatOfFile(file);
  CreateHardwareTexture(texture, surface);
  return true;
}

void TextureManager::ReloadImageFile(const std::string& file) {
  // Dropped first, so that the kept pixels of this file are not used again and the file is decoded
  // anew.
  decoded_.Drop(file);
  for (Texture* texture : loaded_) {
    if (texture->path != file) continue;
    Surface surface;
    LoadFileSurface(file, &surface);
    int width = surface.width(), height = surface.height();
    // The same Texture record gets the new hardware, so images, handles and the reference count
    // carry over.
    CreateHardwareTexture(*texture, surface);
    // An image of the whole file (an uncached image: named as its texture) covers the new pixels;
    // the rectangles of the image database stay as the database gives them.
    auto image = images_.find(texture->id);
    // Uncached images share their texture's id; the pointer comparison makes sure the image found
    // really draws from this texture.
    if (image != images_.end() && image->second->texture == texture) {
      image->second->right = width;
      image->second->bottom = height;
    }
  }
  recent_ = RecentImage();
}

// Keeps the pixels as decoded, before CreateHardwareTexture can pad them, so a later hit still has
// the image's own size.
void TextureManager::LoadFileSurface(const std::string& file, Surface* surface) {
  if (ImageFileObserver observer = g_image_file_observer) observer(file);
  ImageFileIdentity identity = IdentityOf(file);
  if (decoded_.Take(file, identity, surface)) return;
  LoadSurfaceWithAlpha(file, surface);
  decoded_.Keep(file, identity, *surface);
}

// Covers the alpha companion as well, so a change to that file alone gives a new identity. A
// missing companion is recorded as a default FileInfo.
ImageFileIdentity TextureManager::IdentityOf(const std::string& file) const {
  ImageFileIdentity identity;
  Storage& storage = GetStorage();
  storage.GetFileInfo(file, &identity.file);
  if (!storage.GetFileInfo(AlphaCompanionOf(file), &identity.companion)) identity.companion = FileInfo();
  return identity;
}

// The companion is looked for only when the image has no alpha of its own. CopyAlphaFrom takes one
// byte of each companion pixel as alpha.
void TextureManager::LoadSurfaceWithAlpha(const std::string& file, Surface* surface) const {
  surface->Load(file);
  if (!surface->has_alpha()) {
    std::string companion = AlphaCompanionOf(file);
    if (FileExists(companion)) {
      Surface alpha;
      alpha.Load(companion);
      if (alpha.width() != surface->width() || alpha.height() != surface->height())
        ReportError(kSource, __LINE__, "Sizes of bitmap <%s> and its alpha file <%s> must be the same.",
                    file.c_str(), companion.c_str());
      surface->CopyAlphaFrom(alpha);
    }
  }
  surface->set_has_alpha(true);  // file textures always get a texel format with alpha
}

void TextureManager::CreateHardwareTexture(Texture& texture, Surface& surface) {
  // Must come first: it subtracts the old `memory` from the totals, and that value is overwritten
  // below.
  ReleaseCounted(texture);
  if (GetEngineConfig().tex_force_power_of_2) PadToPowerOfTwo(&surface);
  Renderer& renderer = GetRenderer();
  RenderBackend& backend = renderer.Backend();
  int width = 0, height = 0;
  // The back end reports the size it really made, and the record and the memory count use that
  // size.
  TextureHandle handle = backend.CreateTextureFromSurface(surface, &width, &height);
  if (!handle)
    ReportError(kSource, __LINE__, "Failed to create hardware %s texture from surface",
                backend.Kind() == BackendKind::kOpenGL ? "OpenGL" : "d3d9");
  texture.handle = handle;
  texture.width = width;
  texture.height = height;
  texture.memory = backend.TextureMemory(width, height, surface.has_alpha());
  texture.loaded = true;
  renderer.CountTextureCreated(texture.memory);
  total_memory_ += texture.memory;
}

// The caller starts with one reference and gives it back through ReleaseReference. All blank
// textures share the id of "unnamed", so they are held in a list of their own instead of the map
// by id. Null is returned for a size outside 1 to kMaxImageSide or when the hardware cannot be
// made.
Texture* TextureManager::CreateBlankTexture(int width, int height, const BlankTextureOptions& options) {
  if (width <= 0 || height <= 0 || width > kMaxImageSide || height > kMaxImageSide) {
    ReportWarning(kSource, __LINE__, "CreateBlankTexture - %d x %d is not a texture size", width, height);
    return nullptr;
  }
  auto texture = std::make_unique<Texture>();
  texture->id = HashName("unnamed");
  texture->path = "unnamed";
  texture->width = width;
  texture->height = height;
  texture->ref_count = 1;
  texture->blank = options;
  if (!CreateBlankHardware(*texture)) return nullptr;
  blank_textures_.push_back(std::move(texture));
  return blank_textures_.back().get();
}

// Works from the size and options in the record alone, which lets ReloadAll use it to make a blank
// texture again.
bool TextureManager::CreateBlankHardware(Texture& texture) {
  Renderer& renderer = GetRenderer();
  RenderBackend& backend = renderer.Backend();
  texture.handle = backend.CreateBlankTexture(texture.width, texture.height, texture.blank);
  if (!texture.handle) {
    ReportWarning(kSource, __LINE__, "Failed to create hardware texture");
    return false;
  }
  if (texture.blank.render_target) {
    texture.render_buffer =
        backend.CreateRenderTarget(texture.handle, texture.width, texture.height, texture.blank);
    if (!texture.render_buffer) {
      ReportWarning(kSource, __LINE__, "Failed to create OpenGL render to surface");
      // Undoes the first half, so a failure leaves the record with no handle and not loaded.
      backend.ReleaseTexture(texture.handle);
      texture.handle = 0;
      return false;
    }
    // The render target may differ in size from what was asked; its size is taken before the
    // memory is worked out.
    texture.width = texture.render_buffer->width;
    texture.height = texture.render_buffer->height;
  }
  texture.memory = backend.TextureMemory(texture.width, texture.height, texture.blank.alpha);
  texture.loaded = true;
  renderer.CountTextureCreated(texture.memory);
  total_memory_ += texture.memory;
  return true;
}

// Releases nothing by itself; a texture whose count reaches 0 keeps its hardware until the next
// GarbageCollect.
void TextureManager::ReleaseReference(Texture* texture) {
  if (texture) --texture->ref_count;
}

void TextureManager::ReleaseHardware(Texture& texture) {
  if (!texture.loaded) return;
  // Quads already batched with this texture are drawn while it still exists, as a state change
  // draws them first: a collection inside render() must not leave them to a deleted texture.
  if (HasRenderer()) GetRenderer().Flush(kFlushAllLayers);
  // The render target was made from the texture's handle, so it goes before the texture does.
  texture.render_buffer.reset();
  if (HasRenderer()) GetRenderer().Backend().ReleaseTexture(texture.handle);
  texture.handle = 0;
  texture.loaded = false;
  // The `loaded` test at the top ensures that the memory is subtracted once for each creation.
  total_memory_ -= texture.memory;
}

// Also lowers the renderer's own count. It is for releases while the renderer lives on;
// ReleaseAllHardware skips this step.
void TextureManager::ReleaseCounted(Texture& texture) {
  if (!texture.loaded) return;
  if (HasRenderer()) GetRenderer().CountTextureReleased(texture.memory);
  ReleaseHardware(texture);
}

// Textures from files lose their hardware and their place in `loaded_`, but their records stay in
// `textures_`, so images still point to something valid and the next request reloads it.
void TextureManager::GarbageCollect() {
  std::erase_if(loaded_, [this](Texture* texture) {
    if (texture->ref_count > 0) return false;
    if (!texture->loaded)
      ReportWarning(
          kSource, __LINE__,
          "Trying to garbage collect texture that is not loaded ? Is the name in layout correct (%s) ?",
          texture->path.c_str());
    ReleaseCounted(*texture);
    return true;
  });
  // Blank textures cannot be reloaded from anything: unreferenced ones go for good.
  std::erase_if(blank_textures_, [this](const std::unique_ptr<Texture>& texture) {
    if (texture->ref_count > 0) return false;
    ReleaseCounted(*texture);
    return true;
  });
}

// Records and lists stay as they are, which is how ReloadAll knows what to make again. Reference
// counts are untouched, so handles survive a rebuild of the renderer.
void TextureManager::ReleaseAllHardware() {
  // The renderer's counters are not touched: InitRenderer zeroes them.
  for (Texture* texture : loaded_) ReleaseHardware(*texture);
  for (auto& texture : blank_textures_) ReleaseHardware(*texture);
}

// Makes only what has no hardware. A file texture that cannot be reloaded stays unloaded in
// `loaded_`, and FindImageInUse tries it again on the next request.
bool TextureManager::ReloadAll() {
  for (Texture* texture : loaded_)
    if (!texture->loaded) ReloadTexture(*texture);
  for (auto& texture : blank_textures_)
    if (!texture->loaded) CreateBlankHardware(*texture);
  return true;
}

void TextureManager::MemoryInfo() {
  int index = 0;
  std::erase_if(loaded_, [&index](Texture* texture) {
    // Counted for every entry, removed ones too, so the logged number is the place in the list
    // before this call.
    int position = index++;
    if (!texture->loaded) {
      ReportWarning(
          kSource, __LINE__,
          "Trying to garbage collect texture that is not loaded ? Is the name in layout correct (%s) ?",
          texture->path.c_str());
      return true;
    }
    LogMessage("# %-5i Texture: %-35s %55s: %-3i %35s:%dx%d %-3s:%4.2f", position, texture->path.c_str(),
               "ref-count", texture->ref_count, "size", texture->width, texture->height, "Mb",
               double(texture->memory) / 1048576.0);
    return false;
  });
}

// The stored handle holds a reference until ClearAll, which keeps GarbageCollect away from the
// texture. A name that is not found stores an empty handle.
void TextureManager::CacheImage(const std::string& name) { cache_[name] = GetImage(name); }

// The order matters: the cached handles count down on their textures, so they go while the records
// exist, and the images are cut loose before the records are destroyed. `loaded_` holds plain
// pointers into `textures_` and must not be read between the two clears.
void TextureManager::ClearAll() {
  recent_ = RecentImage();
  decoded_.Clear();
  cache_.clear();
  // Handles still held elsewhere keep their Image but no longer count on a texture.
  for (auto& [id, image] : images_) image->texture = nullptr;
  images_.clear();
  for (auto& [id, texture] : textures_) ReleaseCounted(*texture);
  for (auto& texture : blank_textures_) ReleaseCounted(*texture);
  textures_.clear();
  blank_textures_.clear();
  loaded_.clear();
  names_.clear();
}

// Calling this again destroys the previous manager and all its textures, once the new one has been
// built.
void CreateTextureManager() { g_texture_manager = std::make_unique<TextureManager>(); }

void DestroyTextureManager() { g_texture_manager.reset(); }

bool HasTextureManager() { return g_texture_manager != nullptr; }

// The reference is valid until DestroyTextureManager or the next CreateTextureManager, so it
// should not be stored.
TextureManager& GetTextureManager() {
  if (!g_texture_manager) ReportError(kSource, __LINE__, "The texture manager is used before it exists");
  return *g_texture_manager;
}

}  // namespace brio
