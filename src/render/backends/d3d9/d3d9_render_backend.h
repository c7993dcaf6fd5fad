// The Direct3D 9 back end (Windows): the device on the platform's window with its fall-backs,
// fixed-function state, draws from user memory, managed and default-pool textures made with
// D3DX, render targets, read-back, and the device-lost flag the frame loop rebuilds on.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "render/render_backend.h"

namespace brio {

class D3D9RenderBackend final : public RenderBackend {
 public:
  D3D9RenderBackend();
  ~D3D9RenderBackend() override;
  D3D9RenderBackend(const D3D9RenderBackend&) = delete;
  D3D9RenderBackend& operator=(const D3D9RenderBackend&) = delete;

  BackendKind Kind() const override { return BackendKind::kDirect3D; }
  // Fatal errors (source "render_d3d") when Direct3D or a device cannot be had.
  bool Init(int back_width, int back_height) override;
  void Shutdown() override;
  void Clear() override;
  bool BeginScene() override;
  void EndScene() override;
  bool Present() override;
  bool IsDeviceLost() const override { return device_lost_; }
  void LoadProjection(const Matrix4& projection) override;
  void SetViewport(int x, int y, int width, int height) override;
  void SetBlendFactors(int source, int destination) override;
  void SetBlendEnable(bool enabled) override;
  void SetBlendOp(BlendOp op) override;
  void SetColorMask(const ColourMask& mask) override;
  void SetAlphaFunc(int function, int reference) override;
  void DisableAlphaTest() override;
  void SetDepthTest(bool enabled) override;
  void SetCull(CullMode mode) override;
  void SetScissorRect(int x, int y, int width, int height) override;
  void DisableScissor() override;
  void BindTexture(TextureHandle handle, int hardware_width, int hardware_height) override;
  void SetAddressMode(int mode) override;
  void DrawIndexed(Vertex* vertices, int vertex_count, const uint16_t* indices, int index_count) override;
  void DrawLineStrip(Vertex* vertices, int vertex_count) override;
  TextureHandle CreateTextureFromSurface(const Surface& surface, int* hardware_width,
                                         int* hardware_height) override;
  TextureHandle CreateBlankTexture(int width, int height, const BlankTextureOptions& options) override;
  void ReleaseTexture(TextureHandle handle) override;
  void UpdateTexture(TextureHandle handle, int x, int y, int width, int height, const uint8_t* data,
                     PixelLayout layout) override;
  int64_t TextureMemory(int width, int height, bool alpha) const override;
  std::unique_ptr<RenderBuffer> CreateRenderTarget(TextureHandle handle, int width, int height,
                                                   const BlankTextureOptions& options) override;
  bool BeginRenderTarget(RenderBuffer& target, uint32_t clear_colour, bool depth) override;
  void EndRenderTarget() override;
  bool ReadBackBuffer(const BackBufferRect& rect, Surface* out) override;

 private:
  struct Device;  // the Direct3D objects (kept out of this header, which stays free of Win32)

  [[noreturn]] void FailInit(const char* format, long result, int line = __builtin_LINE());
  bool CreateDevice(int back_width, int back_height);
  void SetInitialState();
  void WaitForGpu();
  void UseTextureStage(bool textured);
  void ApplyProjection();

  std::unique_ptr<Device> d_;
  bool device_lost_ = false;
  bool zbuffer_ = false;
  Matrix4 projection_{};  // the front end's, before the pixel-centre shift
  int viewport_width_ = 0, viewport_height_ = 0;
  bool textured_stage_ = false;
  std::vector<uint8_t> scratch_;  // converted pixels, kept between uploads
};

}  // namespace brio
