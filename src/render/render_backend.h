// RenderBackend: the renderer's back-end operation list (device, frame, state, textures, draws of
// prepared vertices, render targets, read-back). OpenGL, Direct3D 9 and the recorder implement it.
#pragma once

#include <cstdint>
#include <memory>

#include "render/camera.h"
#include "render/texture.h"
#include "render/vertex.h"

namespace brio {

class Surface;

enum class BackendKind { kOpenGL, kDirect3D };
// kSubtract takes the destination from the source (particle effects' "subtr" blending).
enum class BlendOp { kAdd, kMax, kSubtract };
enum class CullMode { kNone, kBack, kFront };

// Blend factor numbers (Direct3D numbering); kBlendKeep leaves a factor unchanged where the
// back end can (Direct3D), and means ONE where it cannot (OpenGL).
inline constexpr int kBlendZero = 1;
inline constexpr int kBlendOne = 2;
inline constexpr int kBlendSrcAlpha = 5;
inline constexpr int kBlendInvSrcAlpha = 6;
inline constexpr int kBlendKeep = 2147483647;

// Alpha-test comparisons 0 NEVER .. 6 GREATEREQUAL; 7 ALWAYS switches the test off.
inline constexpr int kAlphaAlways = 7;

// Pixel layouts of UpdateTexture.
enum class PixelLayout {
  kRgb = 0,             // 3 bytes per pixel
  kRgba = 1,            // 4 bytes per pixel
  kAlpha = 2,           // 1 byte per pixel, uploaded as white with that alpha
  kColourPlusAlpha = 3  // rows of 2w pixels of 3 bytes: w colour pixels, then w grey alpha pixels
};

// The colour channels that drawing writes; all of them unless named false.
struct ColourMask {
  bool red = true;
  bool green = true;
  bool blue = true;
  bool alpha = true;
};

// A rectangle of back-buffer pixels, y down.
struct BackBufferRect {
  int left = 0, top = 0, right = 0, bottom = 0;
};

class RenderBackend {
 public:
  virtual ~RenderBackend() = default;

  virtual BackendKind Kind() const = 0;

  // Device. Init creates the device or context for a back buffer of this size and sets the fixed
  // initial state; the front end then loads the viewport and the camera itself.
  virtual bool Init(int back_width, int back_height) = 0;
  virtual void Shutdown() = 0;

  // Frame. Clear: colour black, depth to the clear depth, stencil 0 (depth only with `zbuffer`
  // in Direct3D). BeginScene is false when the device cannot draw. Present is false on failure.
  virtual void Clear() = 0;
  virtual bool BeginScene() = 0;
  virtual void EndScene() = 0;
  virtual bool Present() = 0;
  // True once a present has found the device lost (Direct3D): the frame loop then rebuilds.
  virtual bool IsDeviceLost() const = 0;

  // View.
  virtual void LoadProjection(const Matrix4& projection) = 0;
  virtual void SetViewport(int x, int y, int width, int height) = 0;

  // State. Blend factors are kBlend* numbers 1..10 (or kBlendKeep). Blending is switched off only
  // for SetBlendEnable(false); OpenGL keeps it on and relies on the one/zero factors instead.
  virtual void SetBlendFactors(int source, int destination) = 0;
  virtual void SetBlendEnable(bool enabled) = 0;
  virtual void SetBlendOp(BlendOp op) = 0;
  virtual void SetColorMask(const ColourMask& mask) = 0;
  virtual void SetAlphaFunc(int function, int reference) = 0;  // function 0..6, reference 0..255
  virtual void DisableAlphaTest() = 0;
  virtual void SetDepthTest(bool enabled) = 0;
  virtual void SetCull(CullMode mode) = 0;
  // Back-buffer pixels, y down; each back end turns it into its own convention.
  virtual void SetScissorRect(int x, int y, int width, int height) = 0;
  virtual void DisableScissor() = 0;

  // Textures as draws use them: the handle with its hardware size (0 binds no texture), and the
  // address mode (kAddress*) for both axes.
  virtual void BindTexture(TextureHandle handle, int hardware_width, int hardware_height) = 0;
  virtual void SetAddressMode(int mode) = 0;

  // One triangle list. The vertices have been moved by the camera and had z turned into depth by
  // the front end; the back end finishes them in place for its API (OpenGL: colour bytes to
  // R, G, B, A; Direct3D: the half-texel shift) and draws.
  virtual void DrawIndexed(Vertex* vertices, int vertex_count, const uint16_t* indices, int index_count) = 0;

  // A connected polyline of untextured vertices (prepared as for DrawIndexed), in their colour.
  virtual void DrawLineStrip(Vertex* vertices, int vertex_count) = 0;

  // Texture creation. CreateTextureFromSurface picks the texel format from `tex_16bit` and the
  // surface's alpha; 0 means failure. `*hardware_width/height` receive the created size.
  virtual TextureHandle CreateTextureFromSurface(const Surface& surface, int* hardware_width,
                                                 int* hardware_height) = 0;
  // A blank texture as `options` ask (its depth buffer comes with CreateRenderTarget).
  virtual TextureHandle CreateBlankTexture(int width, int height, const BlankTextureOptions& options) = 0;
  virtual void ReleaseTexture(TextureHandle handle) = 0;
  // Uploads a width × height rectangle at (x, y) of the bound texture `handle`.
  virtual void UpdateTexture(TextureHandle handle, int x, int y, int width, int height, const uint8_t* data,
                             PixelLayout layout) = 0;
  // Bytes of hardware memory a texture of this size takes, by this back end's accounting.
  virtual int64_t TextureMemory(int width, int height, bool alpha) const = 0;

  // Render targets. CreateRenderTarget gives the render-target object of a blank texture (null on
  // failure). BeginRenderTarget binds it, sets its viewport and clears it to `clear_colour`
  // (0xAARRGGBB), and its depth too when `depth`; the front end then loads the target's camera.
  // EndRenderTarget returns to the back buffer and its viewport.
  virtual std::unique_ptr<RenderBuffer> CreateRenderTarget(TextureHandle handle, int width, int height,
                                                           const BlankTextureOptions& options) = 0;
  virtual bool BeginRenderTarget(RenderBuffer& target, uint32_t clear_colour, bool depth) = 0;
  virtual void EndRenderTarget() = 0;

  // Copies the rectangle of the back buffer into `out`, already created at the rectangle's size:
  // rows bottom-up, bytes B, G, R, A. False when the pixels cannot be read.
  virtual bool ReadBackBuffer(const BackBufferRect& rect, Surface* out) = 0;
};

}  // namespace brio
