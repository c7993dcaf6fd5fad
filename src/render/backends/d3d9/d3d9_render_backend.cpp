// The Direct3D 9 back end: device creation with its fall-backs, the fixed-function state mapping,
// indexed draws from user memory, textures, render targets, read-back and device loss.
#include "render/backends/d3d9/d3d9_render_backend.h"

#include <d3d9.h>
#include <d3dx9.h>

#include <cstdio>
#include <cstring>

#include "base/engine_config.h"
#include "base/report.h"
#include "base/report_sources.h"
#include "platform/platform.h"
#include "render/backends/d3d9/d3d9_textures.h"
#include "render/surface.h"

namespace brio {

struct D3D9RenderBackend::Device {
  IDirect3D9* direct3d = nullptr;
  IDirect3DDevice9* device = nullptr;
  IDirect3DQuery9* query = nullptr;  // an event query: the GPU has finished when it has data
  D3DPRESENT_PARAMETERS present{};
  D3DCAPS9 caps{};
  // While a render target is drawn into: its surface, and the back buffer's surfaces to go back to.
  IDirect3DSurface9* target_surface = nullptr;
  IDirect3DSurface9* saved_colour = nullptr;
  IDirect3DSurface9* saved_depth = nullptr;
};

namespace {

constexpr const char* kSource = report_source::kRenderD3d;
constexpr DWORD kVertexFormat = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;  // the engine's Vertex

template <typename T>
void ReleaseAndClear(T** object) {
  if (*object) (*object)->Release();
  *object = nullptr;
}

IDirect3DTexture9* AsTexture(TextureHandle handle) { return reinterpret_cast<IDirect3DTexture9*>(handle); }

// The render-target object of a texture: a depth surface of its own when it has depth.
class D3D9RenderTarget final : public RenderBuffer {
 public:
  ~D3D9RenderTarget() override { ReleaseAndClear(&depth); }
  IDirect3DTexture9* texture = nullptr;  // not owned: the texture manager's
  IDirect3DSurface9* depth = nullptr;
};

void LogCreationFailure(HRESULT result, const char* call, int line) {
  LogMessage("D3D ERROR [%s]: %s < %s [%d]>", D3DErrorName(result), call, kSource, line);
}

}  // namespace

D3D9RenderBackend::D3D9RenderBackend() = default;

D3D9RenderBackend::~D3D9RenderBackend() { Shutdown(); }

// `format` names the error with one "%s", or not at all.
void D3D9RenderBackend::FailInit(const char* format, long result, int line) {
  char message[256];
  std::snprintf(message, sizeof message, format, D3DErrorName(HRESULT(result)));
  Shutdown();
  ReportError(kSource, line, "%s", message);
}

bool D3D9RenderBackend::Init(int back_width, int back_height) {
  LogMessage("Initializing D3D...");
  d_ = std::make_unique<Device>();
  zbuffer_ = GetEngineConfig().zbuffer;
  d_->direct3d = Direct3DCreate9(D3D_SDK_VERSION);
  if (!d_->direct3d) {
    FailInit(
        "Direct3D: Can't create Direct3D object!\nPlease make sure you have installed correct DirectX "
        "version.",
        S_OK);
  }
  HRESULT result = d_->direct3d->GetDeviceCaps(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, &d_->caps);
  if (FAILED(result)) FailInit("Direct3D: GetDeviceCaps execution failed (%s)", result);
  if (!CreateDevice(back_width, back_height)) return false;
  SetInitialState();
  if (FAILED(d_->device->CreateQuery(D3DQUERYTYPE_EVENT, &d_->query))) d_->query = nullptr;
  device_lost_ = false;
  LogMessage("Initializing D3D - done\n");
  return true;
}

// In a window: the desktop's format and the client size, presented at once. Full screen: the
// back-buffer size and 32- or 16-bit colour, with vsync when asked. A window that gets no device
// tries full screen, and full screen tries 16-bit colour, before giving up.
bool D3D9RenderBackend::CreateDevice(int back_width, int back_height) {
  EngineConfig& config = GetEngineConfig();
  HWND window = static_cast<HWND>(GetPlatform().GetNativeWindow());
  D3DPRESENT_PARAMETERS& present = d_->present;
  present = D3DPRESENT_PARAMETERS{};
  present.BackBufferCount = 2;
  present.SwapEffect = D3DSWAPEFFECT_DISCARD;
  present.hDeviceWindow = window;
  present.EnableAutoDepthStencil = zbuffer_;
  present.AutoDepthStencilFormat = D3DFMT_D16;
  D3DFORMAT full_screen_format = config.bit16 ? D3DFMT_R5G6B5 : D3DFMT_X8R8G8B8;
  auto use_full_screen = [&](D3DFORMAT format) {
    present.BackBufferWidth = UINT(back_width);
    present.BackBufferHeight = UINT(back_height);
    present.BackBufferFormat = format;
    present.Windowed = FALSE;
    present.PresentationInterval = config.vsync ? D3DPRESENT_INTERVAL_DEFAULT : D3DPRESENT_INTERVAL_IMMEDIATE;
  };
  if (config.full_screen) {
    use_full_screen(full_screen_format);
  } else {
    D3DDISPLAYMODE mode;
    HRESULT result = d_->direct3d->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &mode);
    if (FAILED(result)) FailInit("Direct3D: GetAdapterDisplayMode execution failed (%s)", result);
    RECT client{};
    GetClientRect(window, &client);
    present.BackBufferWidth = UINT(client.right - client.left);
    present.BackBufferHeight = UINT(client.bottom - client.top);
    present.BackBufferFormat = mode.Format;
    present.Windowed = TRUE;
    present.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;  // vsync has no effect in a window
  }
  DWORD processing = (d_->caps.DevCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT)
                         ? D3DCREATE_HARDWARE_VERTEXPROCESSING
                         : D3DCREATE_SOFTWARE_VERTEXPROCESSING;
  auto create = [&] {
    return d_->direct3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window, processing, &present,
                                      &d_->device);
  };
  HRESULT result = create();
  if (FAILED(result) && present.Windowed) {
    LogMessage("CreateDevice failed: %s\nTrying full screen now.", D3DErrorName(result));
    config.full_screen = true;
    use_full_screen(full_screen_format);
    result = create();
  }
  if (FAILED(result)) {
    LogMessage("CreateDevice failed in full screen: %s\nTrying different full screen format now.",
               D3DErrorName(result));
    use_full_screen(D3DFMT_R5G6B5);
    result = create();
  }
  if (FAILED(result)) FailInit("Direct3D: Can't create D3D device (%s)", result);
  return true;
}

void D3D9RenderBackend::SetInitialState() {
  IDirect3DDevice9* device = d_->device;
  device->SetFVF(kVertexFormat);
  device->SetRenderState(D3DRS_LIGHTING, FALSE);
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  device->SetRenderState(D3DRS_ZENABLE, FALSE);
  device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
  device->SetSamplerState(0, D3DSAMP_BORDERCOLOR, 0);  // transparent black
  device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
  device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
  device->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_LINEAR);
  D3DMATRIX identity{};
  identity._11 = identity._22 = identity._33 = identity._44 = 1;
  device->SetTransform(D3DTS_WORLD, &identity);
  device->SetTransform(D3DTS_VIEW, &identity);
  viewport_width_ = viewport_height_ = 0;
  textured_stage_ = true;
  UseTextureStage(false);
}

void D3D9RenderBackend::Shutdown() {
  if (!d_) return;
  LogMessage("Closing D3D...");
  EndRenderTarget();
  ReleaseAndClear(&d_->query);
  ReleaseAndClear(&d_->device);
  ReleaseAndClear(&d_->direct3d);
  d_.reset();
  LogMessage("Closing D3D - done\n");
}

void D3D9RenderBackend::Clear() {
  if (!d_) return;
  d_->device->Clear(0, nullptr, D3DCLEAR_TARGET | (zbuffer_ ? D3DCLEAR_ZBUFFER : 0), 0, 1.0f, 0);
}

// A lost device cannot draw: the frame is skipped until a present reports the loss and the frame
// loop rebuilds the device.
bool D3D9RenderBackend::BeginScene() {
  if (!d_ || d_->device->TestCooperativeLevel() != D3D_OK) return false;
  return SUCCEEDED(d_->device->BeginScene());
}

void D3D9RenderBackend::EndScene() {
  if (d_) d_->device->EndScene();
}

// Waits for the GPU to finish the frame, so that frames are not queued up behind the present.
void D3D9RenderBackend::WaitForGpu() {
  if (!d_->query) return;
  d_->query->Issue(D3DISSUE_END);
  for (;;) {
    HRESULT state = d_->query->GetData(nullptr, 0, D3DGETDATA_FLUSH);
    if (state == S_OK) return;
    if (state != S_FALSE) {  // the query itself was lost: a new one serves the next frames
      ReleaseAndClear(&d_->query);
      if (FAILED(d_->device->CreateQuery(D3DQUERYTYPE_EVENT, &d_->query))) d_->query = nullptr;
      return;
    }
  }
}

bool D3D9RenderBackend::Present() {
  if (!d_) return false;
  WaitForGpu();
  HRESULT result = d_->device->Present(nullptr, nullptr, nullptr, nullptr);
  if (result == D3DERR_DEVICELOST) device_lost_ = true;
  return result == D3D_OK;
}

// The engine's matrices use Direct3D's row-vector convention already. Direct3D 9 puts pixel
// centres on whole coordinates, OpenGL half a pixel further: moving every vertex half a pixel up
// and left after the projection (a clip-space shift of the w column) makes both rasterise and
// sample alike at any scale, so a picture is the same through either back end.
void D3D9RenderBackend::LoadProjection(const Matrix4& projection) {
  projection_ = projection;
  ApplyProjection();
}

void D3D9RenderBackend::ApplyProjection() {
  if (viewport_width_ <= 0 || viewport_height_ <= 0) return;
  float dx = 1.0f / float(viewport_width_), dy = 1.0f / float(viewport_height_);
  D3DMATRIX matrix;
  static_assert(sizeof matrix == sizeof projection_);
  std::memcpy(&matrix, projection_.data(), sizeof matrix);
  for (int row = 0; row < 4; ++row) {
    matrix.m[row][0] -= dx * matrix.m[row][3];
    matrix.m[row][1] += dy * matrix.m[row][3];
  }
  d_->device->SetTransform(D3DTS_PROJECTION, &matrix);
}

void D3D9RenderBackend::SetViewport(int x, int y, int width, int height) {
  D3DVIEWPORT9 viewport{DWORD(x), DWORD(y), DWORD(width), DWORD(height), 0.0f, 1.0f};
  d_->device->SetViewport(&viewport);
  if (width == viewport_width_ && height == viewport_height_) return;
  viewport_width_ = width;
  viewport_height_ = height;
  ApplyProjection();
}

// The engine's blend-factor numbers are Direct3D's; the keep value leaves a factor as it is.
void D3D9RenderBackend::SetBlendFactors(int source, int destination) {
  if (source != kBlendKeep) d_->device->SetRenderState(D3DRS_SRCBLEND, DWORD(source));
  if (destination != kBlendKeep) d_->device->SetRenderState(D3DRS_DESTBLEND, DWORD(destination));
}

void D3D9RenderBackend::SetBlendEnable(bool enabled) {
  d_->device->SetRenderState(D3DRS_ALPHABLENDENABLE, enabled);
}

void D3D9RenderBackend::SetBlendOp(BlendOp op) {
  d_->device->SetRenderState(D3DRS_BLENDOP, op == BlendOp::kMax ? D3DBLENDOP_MAX : D3DBLENDOP_ADD);
}

void D3D9RenderBackend::SetColorMask(const ColourMask& mask) {
  DWORD bits = (mask.red ? D3DCOLORWRITEENABLE_RED : 0) | (mask.green ? D3DCOLORWRITEENABLE_GREEN : 0) |
               (mask.blue ? D3DCOLORWRITEENABLE_BLUE : 0) | (mask.alpha ? D3DCOLORWRITEENABLE_ALPHA : 0);
  d_->device->SetRenderState(D3DRS_COLORWRITEENABLE, bits);
}

// Functions 0..6 are Direct3D's comparisons 1..7 (never .. greater-or-equal); 7 is "always".
void D3D9RenderBackend::SetAlphaFunc(int function, int reference) {
  if (function == kAlphaAlways) {
    DisableAlphaTest();
    return;
  }
  d_->device->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
  d_->device->SetRenderState(D3DRS_ALPHAFUNC, DWORD(function + 1));
  d_->device->SetRenderState(D3DRS_ALPHAREF, DWORD(reference));
}

void D3D9RenderBackend::DisableAlphaTest() { d_->device->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE); }

// Without `zbuffer` there is no depth buffer to test against.
void D3D9RenderBackend::SetDepthTest(bool enabled) {
  if (!zbuffer_) return;
  d_->device->SetRenderState(D3DRS_ZENABLE, enabled ? D3DZB_TRUE : D3DZB_FALSE);
  d_->device->SetRenderState(D3DRS_ZWRITEENABLE, enabled);
  d_->device->SetRenderState(D3DRS_ZFUNC, enabled ? D3DCMP_LESSEQUAL : D3DCMP_ALWAYS);
}

// "Back" removes what is counter-clockwise on screen: a sprite (top-left, top-right,
// bottom-right) is clockwise, a front face.
void D3D9RenderBackend::SetCull(CullMode mode) {
  DWORD cull = mode == CullMode::kBack ? D3DCULL_CCW : mode == CullMode::kFront ? D3DCULL_CW : D3DCULL_NONE;
  d_->device->SetRenderState(D3DRS_CULLMODE, cull);
}

void D3D9RenderBackend::SetScissorRect(int x, int y, int width, int height) {
  RECT rect{x, y, x + width, y + height};
  d_->device->SetScissorRect(&rect);
  d_->device->SetRenderState(D3DRS_SCISSORTESTENABLE, TRUE);
}

void D3D9RenderBackend::DisableScissor() { d_->device->SetRenderState(D3DRS_SCISSORTESTENABLE, FALSE); }

// Without a texture the stage takes the vertex colour alone (an empty stage reads no texels).
void D3D9RenderBackend::UseTextureStage(bool textured) {
  if (textured == textured_stage_) return;
  textured_stage_ = textured;
  IDirect3DDevice9* device = d_->device;
  D3DTEXTUREOP op = textured ? D3DTOP_MODULATE : D3DTOP_SELECTARG2;
  device->SetTextureStageState(0, D3DTSS_COLOROP, op);
  device->SetTextureStageState(0, D3DTSS_ALPHAOP, op);
  device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
  device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
  device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
}

void D3D9RenderBackend::BindTexture(TextureHandle handle, int, int) {
  d_->device->SetTexture(0, AsTexture(handle));
  UseTextureStage(handle != 0);
}

void D3D9RenderBackend::SetAddressMode(int mode) {
  d_->device->SetSamplerState(0, D3DSAMP_ADDRESSU, DWORD(mode));
  d_->device->SetSamplerState(0, D3DSAMP_ADDRESSV, DWORD(mode));
}

void D3D9RenderBackend::DrawIndexed(Vertex* vertices, int vertex_count, const uint16_t* indices,
                                    int index_count) {
  d_->device->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, UINT(vertex_count), UINT(index_count / 3),
                                     indices, D3DFMT_INDEX16, vertices, sizeof(Vertex));
}

void D3D9RenderBackend::DrawLineStrip(Vertex* vertices, int vertex_count) {
  if (vertex_count < 2) return;
  d_->device->DrawPrimitiveUP(D3DPT_LINESTRIP, UINT(vertex_count - 1), vertices, sizeof(Vertex));
}

TextureHandle D3D9RenderBackend::CreateTextureFromSurface(const Surface& surface, int* hardware_width,
                                                          int* hardware_height) {
  IDirect3DTexture9* texture = nullptr;
  HRESULT result =
      D3DXCreateTexture(d_->device, UINT(surface.width()), UINT(surface.height()), 1, 0,
                        ChooseTextureFormat(surface.has_alpha(), true), D3DPOOL_MANAGED, &texture);
  if (FAILED(result)) {
    LogCreationFailure(result, "D3DXCreateTexture(managed)", __LINE__);
    return 0;
  }
  D3DSURFACE_DESC level;
  D3DLOCKED_RECT locked;
  texture->GetLevelDesc(0, &level);
  bool written = false;
  if (SUCCEEDED(texture->LockRect(0, &locked, nullptr, 0))) {
    written = WriteSurfaceTexels(surface, level.Format, locked, &scratch_);
    texture->UnlockRect(0);
  }
  if (!written) {
    LogCreationFailure(D3DERR_INVALIDCALL, "LockRect(level 0)", __LINE__);
    texture->Release();
    return 0;
  }
  *hardware_width = int(level.Width);
  *hardware_height = int(level.Height);
  return TextureHandle(texture);
}

// Render targets and dynamic textures live in the device's own memory; the other blank textures
// are managed, so that UpdateTexture can lock them (a default-pool texture of no usage cannot be).
TextureHandle D3D9RenderBackend::CreateBlankTexture(int width, int height,
                                                    const BlankTextureOptions& options) {
  DWORD usage = options.dynamic ? D3DUSAGE_DYNAMIC : options.render_target ? D3DUSAGE_RENDERTARGET : 0;
  D3DPOOL pool = options.dynamic || options.render_target ? D3DPOOL_DEFAULT : D3DPOOL_MANAGED;
  D3DFORMAT format = ChooseTextureFormat(options.alpha, !options.render_target && !options.keep_32bit);
  IDirect3DTexture9* texture = nullptr;
  HRESULT result = D3DXCreateTexture(d_->device, UINT(width), UINT(height), 1, usage, format, pool, &texture);
  if (FAILED(result)) {
    LogCreationFailure(result, "D3DXCreateTexture(blank)", __LINE__);
    return 0;
  }
  return TextureHandle(texture);
}

void D3D9RenderBackend::ReleaseTexture(TextureHandle handle) {
  if (handle) AsTexture(handle)->Release();
}

void D3D9RenderBackend::UpdateTexture(TextureHandle handle, int x, int y, int width, int height,
                                      const uint8_t* data, PixelLayout layout) {
  if (!handle || width <= 0 || height <= 0 || !data) return;
  IDirect3DTexture9* texture = AsTexture(handle);
  D3DSURFACE_DESC level;
  texture->GetLevelDesc(0, &level);
  if (level.Format != D3DFMT_A8R8G8B8 && level.Format != D3DFMT_X8R8G8B8) {
    LogMessage("UpdateTexture: only 32-bit textures take rectangles");
    return;
  }
  RECT rect{x, y, x + width, y + height};
  D3DLOCKED_RECT locked;
  if (FAILED(texture->LockRect(0, &locked, &rect, 0))) {
    LogMessage("failed to lock rect");
    return;
  }
  WriteLayoutTexels(data, width, height, layout, locked);
  if (FAILED(texture->UnlockRect(0))) LogMessage("failed to unlock rect");
}

// One level: with tex_force_dxt as block-compressed (whole 4 × 4 blocks, 8 bits a texel with
// alpha, 4 without), else 2 bytes a texel with tex_16bit, 4 with alpha, 3 without.
int64_t D3D9RenderBackend::TextureMemory(int width, int height, bool alpha) const {
  const EngineConfig& config = GetEngineConfig();
  if (config.tex_force_dxt) {
    int64_t blocks = int64_t((width + 3) / 4 * 4) * ((height + 3) / 4 * 4);
    return alpha ? blocks : blocks / 2;
  }
  int bytes_per_texel = config.tex_16bit ? 2 : alpha ? 4 : 3;
  return int64_t(width) * height * bytes_per_texel;
}

std::unique_ptr<RenderBuffer> D3D9RenderBackend::CreateRenderTarget(TextureHandle handle, int width,
                                                                    int height,
                                                                    const BlankTextureOptions& options) {
  if (!handle) return nullptr;
  auto target = std::make_unique<D3D9RenderTarget>();
  target->texture = AsTexture(handle);
  target->width = width;
  target->height = height;
  if (options.depth &&
      FAILED(d_->device->CreateDepthStencilSurface(UINT(width), UINT(height), D3DFMT_D16, D3DMULTISAMPLE_NONE,
                                                   0, TRUE, &target->depth, nullptr))) {
    return nullptr;
  }
  return target;
}

// The target's level 0 becomes the colour buffer (and its depth surface the depth buffer) until
// EndRenderTarget; this works inside the frame's open scene.
bool D3D9RenderBackend::BeginRenderTarget(RenderBuffer& buffer, uint32_t clear_colour, bool depth) {
  auto& target = static_cast<D3D9RenderTarget&>(buffer);  // every target here is made by this back end
  EndRenderTarget();
  IDirect3DDevice9* device = d_->device;
  if (FAILED(target.texture->GetSurfaceLevel(0, &d_->target_surface))) return false;
  device->GetRenderTarget(0, &d_->saved_colour);
  device->GetDepthStencilSurface(&d_->saved_depth);  // none without zbuffer
  if (FAILED(device->SetRenderTarget(0, d_->target_surface))) {
    EndRenderTarget();
    return false;
  }
  device->SetDepthStencilSurface(target.depth);
  SetViewport(0, 0, target.width, target.height);
  bool clear_depth = depth && target.depth;
  device->Clear(0, nullptr, D3DCLEAR_TARGET | (clear_depth ? D3DCLEAR_ZBUFFER : 0), D3DCOLOR(clear_colour),
                1.0f, 0);
  return true;
}

void D3D9RenderBackend::EndRenderTarget() {
  if (!d_ || !d_->target_surface) return;
  IDirect3DDevice9* device = d_->device;
  if (d_->saved_colour) {
    device->SetRenderTarget(0, d_->saved_colour);
    D3DSURFACE_DESC back;
    d_->saved_colour->GetDesc(&back);
    SetViewport(0, 0, int(back.Width), int(back.Height));
  }
  device->SetDepthStencilSurface(d_->saved_depth);
  ReleaseAndClear(&d_->saved_colour);
  ReleaseAndClear(&d_->saved_depth);
  ReleaseAndClear(&d_->target_surface);
}

bool D3D9RenderBackend::ReadBackBuffer(const BackBufferRect& rect, Surface* out) {
  int width = rect.right - rect.left, height = rect.bottom - rect.top;
  if (!d_ || width <= 0 || height <= 0 || out->width() != width || out->height() != height) return false;
  IDirect3DDevice9* device = d_->device;
  IDirect3DSurface9* back = nullptr;
  IDirect3DSurface9* copy = nullptr;
  bool read = false;
  D3DSURFACE_DESC desc;
  if (SUCCEEDED(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back)) &&
      SUCCEEDED(back->GetDesc(&desc)) &&
      SUCCEEDED(device->CreateOffscreenPlainSurface(desc.Width, desc.Height, desc.Format, D3DPOOL_SYSTEMMEM,
                                                    &copy, nullptr)) &&
      SUCCEEDED(device->GetRenderTargetData(back, copy))) {
    RECT area{rect.left, rect.top, rect.right, rect.bottom};
    D3DLOCKED_RECT locked;
    if (SUCCEEDED(copy->LockRect(&locked, &area, D3DLOCK_READONLY))) {
      read = ReadBackBufferTexels(locked, desc.Format, width, height, out);
      copy->UnlockRect();
    }
  }
  ReleaseAndClear(&copy);
  ReleaseAndClear(&back);
  return read;
}

}  // namespace brio
