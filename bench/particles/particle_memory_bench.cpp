// Allocations of a running particle effect: counts every C++ allocation while an effect file is
// loaded, then over 300 frames of stepping and drawing it at its steady particle count, on a back
// end that draws nothing (so that only the engine's own allocations are counted).
// Usage: particle_memory_bench DATA_DIR EFFECT_FILE [EMITTERS]
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "particles/effect_loader.h"
#include "render/render_backend.h"
#include "render/renderer.h"
#include "render/surface.h"
#include "render/texture_manager.h"
#include "storage/storage.h"

namespace {

// Counts calls to operator new and never goes down, as the deletes leave it alone. The difference
// between two readings is therefore the number of allocations made in between, not the number
// still held, so a block taken and freed within one frame still shows up.
std::atomic<long> g_allocations{0};

}  // namespace

// Replaces the global operator new for the whole program; the standard library's default new[]
// forwards here and is counted too, while direct malloc calls are not. A size of 0 becomes 1
// because malloc(0) may return null, which would be taken for running out of memory.
void* operator new(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
// Both forms must hand the block to free, since operator new above takes it from malloc.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace brio {
namespace {

// Accepts every call and draws nothing; textures get made-up handles.
class NullBackend final : public RenderBackend {
 public:
  BackendKind Kind() const override { return BackendKind::kOpenGL; }
  bool Init(int, int) override { return true; }
  void Shutdown() override {}
  void Clear() override {}
  bool BeginScene() override { return true; }
  void EndScene() override {}
  bool Present() override { return true; }
  bool IsDeviceLost() const override { return false; }
  void LoadProjection(const Matrix4&) override {}
  void SetViewport(int, int, int, int) override {}
  void SetBlendFactors(int, int) override {}
  void SetBlendEnable(bool) override {}
  void SetBlendOp(BlendOp) override {}
  void SetColorMask(const ColourMask&) override {}
  void SetAlphaFunc(int, int) override {}
  void DisableAlphaTest() override {}
  void SetDepthTest(bool) override {}
  void SetCull(CullMode) override {}
  void SetScissorRect(int, int, int, int) override {}
  void DisableScissor() override {}
  void BindTexture(TextureHandle, int, int) override {}
  void SetAddressMode(int) override {}
  void DrawIndexed(Vertex*, int, const uint16_t*, int) override {}
  void DrawLineStrip(Vertex*, int) override {}
  TextureHandle CreateTextureFromSurface(const Surface& surface, int* width, int* height) override {
    *width = surface.width();
    *height = surface.height();
    // Incremented before use, so the first handle is 1 and 0 is never given out. Blank textures
    // draw from the same counter, which keeps the handles distinct.
    return ++handles_;
  }
  TextureHandle CreateBlankTexture(int, int, const BlankTextureOptions&) override { return ++handles_; }
  void ReleaseTexture(TextureHandle) override {}
  void UpdateTexture(TextureHandle, int, int, int, int, const uint8_t*, PixelLayout) override {}
  // Four bytes per pixel, widened to 64 bits before multiplying: 1024 x 1024 gives 4194304.
  int64_t TextureMemory(int width, int height, bool) const override { return int64_t(width) * height * 4; }
  std::unique_ptr<RenderBuffer> CreateRenderTarget(TextureHandle, int, int,
                                                   const BlankTextureOptions&) override {
    return nullptr;
  }
  bool BeginRenderTarget(RenderBuffer&, uint32_t, bool) override { return false; }
  void EndRenderTarget() override {}
  bool ReadBackBuffer(const BackBufferRect&, Surface*) override { return false; }

 private:
  TextureHandle handles_ = 0;
};

// Returns 0 when the measured frames allocate nothing, 1 when an effect fails to load and 2 when a
// frame allocates.
int Run(const std::string& data, const std::string& file, int emitters) {
  InitStorage();
  GetStorage().AddDirectoryStorage(data);
  CreateRenderer(std::make_unique<NullBackend>());
  GetRenderer().SetBackBufferSize(1024, 768);
  GetRenderer().InitRenderer();
  GetRenderer().CreateBatchBuffers();
  CreateTextureManager();
  std::vector<std::unique_ptr<ParticleEffect>> effects;
  // Read after the renderer and texture manager are set up, so their allocations stay out of the
  // load figure; growth of the effects vector is included.
  long before_load = g_allocations.load();
  for (int i = 0; i < emitters; ++i) {
    effects.push_back(LoadEffect(file));
    if (!effects.back()) {
      std::fprintf(stderr, "cannot load %s from %s\n", file.c_str(), data.c_str());
      return 1;
    }
  }
  long load = g_allocations.load() - before_load;
  auto frame = [&] {
    for (auto& effect : effects) effect->Step(1.0f / 60);
    GetRenderer().BeginFrame();
    GetRenderer().StartFrameDrawing();
    for (auto& effect : effects) effect->Render();
    GetRenderer().EndFrame();
  };
  // 150 steps of 1/60 s make 2.5 s, longer than the particle life, and buffers that grow on first
  // use do so before the next reading.
  for (int i = 0; i < 150; ++i) frame();  // to the steady count: 2 s of particle life
  long before_frames = g_allocations.load();
  for (int i = 0; i < 300; ++i) frame();
  long frames = g_allocations.load() - before_frames;
  size_t live = 0;
  for (auto& effect : effects)
    for (auto& generator : effect->generators)
      for (const Particle& particle : generator->pool()) live += particle.alive;
  std::printf("particle allocations emitters=%d live=%zu load=%ld frames=300 during_frames=%ld\n", emitters,
              live, load, frames);
  // The effects go while the texture manager and renderer still exist; the rest is then torn down
  // in reverse order of creation.
  effects.clear();
  DestroyTextureManager();
  DestroyRenderer();
  ShutdownStorage();
  return frames == 0 ? 0 : 2;
}

}  // namespace
}  // namespace brio

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s DATA_DIR EFFECT_FILE [EMITTERS]\n", argv[0]);
    return 1;
  }
  return brio::Run(argv[1], argv[2], argc > 3 ? std::atoi(argv[3]) : 1);
}
