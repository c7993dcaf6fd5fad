// The perspective off-center matrix and the camera view built from it: the offsets that centre
// the logical screen and the projection that maps it onto the viewport.
#include "render/camera.h"

#include <cmath>
#include <utility>

namespace brio {

Matrix4 PerspectiveOffCenter(float l, float r, float b, float t, float n, float f) {
  Matrix4 m{};
  m[0 * 4 + 0] = 2 * n / (r - l);
  m[1 * 4 + 1] = 2 * n / (t - b);
  m[2 * 4 + 0] = (l + r) / (l - r);
  m[2 * 4 + 1] = (t + b) / (b - t);
  m[2 * 4 + 2] = f / (f - n);
  m[2 * 4 + 3] = 1;
  m[3 * 4 + 2] = n * f / (n - f);
  return m;
}

namespace {

// The scale that takes `half_extent` (the viewport's half size at the camera distance) to the clip
// boundary w = 200, lowered by the few float steps needed for the product to stay on it: with
// 1024 x 768 the formula's rounding puts the bottom row at y = 200.000015, a hair outside, and
// a software rasteriser then sends every draw holding such a vertex through its clipper. The
// rounding error is an ulp or two, so a handful of steps always suffices.
float FitToClipBoundary(float scale, float half_extent) {
  for (int step = 0; step < 8 && std::fabs(scale * half_extent) > kCameraDistance; ++step)
    scale = std::nextafter(scale, 0.0f);
  return scale;
}

}  // namespace

CameraView BuildCamera(float width, float height, float zoom_x, float zoom_y, float centre_x, float centre_y,
                       CameraTarget target) {
  if (target != CameraTarget::kBackBuffer) zoom_x = zoom_y = 1;
  float view_width = width / zoom_x, view_height = height / zoom_y;
  CameraView view;
  view.offset_x = centre_x / zoom_x - view_width * 0.5f;
  view.offset_y = centre_y / zoom_y - view_height * 0.5f;
  float k = kCameraNear / kCameraDistance;
  float half_width = view_width * 0.5f * k, half_height = view_height * 0.5f * k;
  float bottom = half_height, top = -half_height;  // y grows downward on screen
  if (target == CameraTarget::kRenderTargetRowsBottomUp) std::swap(bottom, top);
  view.projection = PerspectiveOffCenter(-half_width, half_width, bottom, top, kCameraNear, kCameraFar);
  view.projection[0] = FitToClipBoundary(view.projection[0], view_width * 0.5f);
  view.projection[5] = FitToClipBoundary(view.projection[5], view_height * 0.5f);
  return view;
}

}  // namespace brio
