// The renderer's fixed perspective camera: its constants and the projection matrix that maps
// logical pixels moved to depth 200 exactly onto the viewport.
#pragma once

#include <array>

namespace brio {

inline constexpr float kCameraNear = 1.0f;
inline constexpr float kCameraDistance = 200.0f;
inline constexpr float kCameraFar = 100000.0f;
inline constexpr float kClearDepth = 10000000.0f;

// Row-vector convention, element [row * 4 + column]; the same sixteen floats load unchanged as
// an OpenGL column-major matrix.
using Matrix4 = std::array<float, 16>;

// The left-handed off-center perspective matrix with the given frustum at the near plane.
Matrix4 PerspectiveOffCenter(float left, float right, float bottom, float top, float near, float far);

struct CameraView {
  Matrix4 projection{};
  float offset_x = 0;  // added to every vertex x before drawing
  float offset_y = 0;
};

// What a camera looks at: the back buffer, or a render target (which forces zoom 1), whose rows
// may run bottom-up (OpenGL's), so that bottom and top are exchanged.
enum class CameraTarget { kBackBuffer, kRenderTarget, kRenderTargetRowsBottomUp };

// The camera for a viewport of width × height with zoom and centre.
CameraView BuildCamera(float width, float height, float zoom_x, float zoom_y, float centre_x, float centre_y,
                       CameraTarget target);

}  // namespace brio
