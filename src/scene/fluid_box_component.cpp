// FluidBoxComponent: cutting its image into nine cells, the layout for a size, fitting, and the
// drawing of the cells row by row.
#include "scene/fluid_box_component.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "base/report.h"
#include "base/report_sources.h"
#include "render/renderer.h"
#include "scene/component_fitting.h"
#include "scene/entity.h"

namespace brio {
namespace {

constexpr const char* kSource = report_source::kFluidBoxComponent;
constexpr float kDegreesToRadians = 0.017453292f;

// The three sizes a side is cut into: equal outer thirds, the middle takes what is left.
std::array<int, 3> CutInThirds(int size) {
  int outer = size / 3;
  return {outer, size - 2 * outer, outer};
}

// How many middle cells of `cell` pixels a side of `size` needs beside the fixed outer cells.
float RepeatCount(float size, float natural, float cell) {
  if (cell <= 0) return 1;
  return std::max(1.0f, (size - natural + cell) / cell);
}

}  // namespace

void FluidBoxComponent::SetImage(const std::string& name) {
  if (!name.empty()) image_ = GetTextureManager().GetImage(name);
  if (!image_ || !image_->texture)
    ReportError(kSource, __LINE__, "FluidBoxComponent is missing texture definition\n");
  CutCells();
  MirrorCells();
  width = natural_width;
  height = natural_height;
}

void FluidBoxComponent::MirrorPivot() {
  if (mirror_x) pivot_x = width - pivot_x;
  if (mirror_y) pivot_y = height - pivot_y;
}

void FluidBoxComponent::CutCells() {
  const Image& image = *image_.get();
  std::array<int, 3> columns = CutInThirds(image.right - image.left);
  std::array<int, 3> rows = CutInThirds(image.bottom - image.top);
  float texture_width = float(std::max(1, image.texture->width));
  float texture_height = float(std::max(1, image.texture->height));
  int top = image.top;
  for (int row = 0; row < 3; ++row) {
    int left = image.left;
    for (int column = 0; column < 3; ++column) {
      FluidBoxCell& cell = cells_[size_t(row * 3 + column)];
      cell = FluidBoxCell{};
      cell.cell_width = float(columns[size_t(column)]);
      cell.cell_height = float(rows[size_t(row)]);
      cell.u_left = float(left) / texture_width;
      cell.u_right = float(left + columns[size_t(column)]) / texture_width;
      cell.v_top = float(top) / texture_height;
      cell.v_bottom = float(top + rows[size_t(row)]) / texture_height;
      left += columns[size_t(column)];
    }
    top += rows[size_t(row)];
  }
  natural_width = float(image.right - image.left);
  natural_height = float(image.bottom - image.top);
}

// Each cell shows its own pixels mirrored, and the outer columns (rows) change places, so that the
// whole frame comes out mirrored; the outer thirds have one size, so the layout stays as it is.
void FluidBoxComponent::MirrorCells() {
  for (FluidBoxCell& cell : cells_) {
    if (mirror_x) std::swap(cell.u_left, cell.u_right);
    if (mirror_y) std::swap(cell.v_top, cell.v_bottom);
  }
  for (int i = 0; mirror_x && i < 3; ++i) std::swap(cells_[size_t(i * 3)], cells_[size_t(i * 3 + 2)]);
  for (int i = 0; mirror_y && i < 3; ++i) std::swap(cells_[size_t(i)], cells_[size_t(6 + i)]);
}

void FluidBoxComponent::Layout() {
  float middle_width = cells_[1].cell_width;
  float middle_height = cells_[3].cell_height;
  float nx = RepeatCount(width, natural_width, middle_width);
  float ny = RepeatCount(height, natural_height, middle_height);
  for (int i : {1, 4, 7}) cells_[size_t(i)].repeat_x = nx;
  for (int i : {3, 4, 5}) cells_[size_t(i)].repeat_y = ny;
  width = (nx - 1) * middle_width + natural_width;
  height = (ny - 1) * middle_height + natural_height;
  for (FluidBoxCell& cell : cells_) {
    cell.draw_width = std::ceil(cell.cell_width * cell.repeat_x);
    cell.draw_height = std::ceil(cell.repeat_y * cell.cell_height);
  }
}

void FluidBoxComponent::SetSize(float w, float h) {
  if (width > 0) pivot_x = w / width * pivot_x;
  if (height > 0) pivot_y = h / height * pivot_y;
  width = w;
  height = h;
  Layout();
  if (owner() && owner()->hit_area()) owner()->hit_area()->AutoSize();
}

void FluidBoxComponent::Prepare() {
  Bounds bounds;
  if (!fit_enabled) return;
  if (!FindFitBounds(*this, fit_to_component, {kSource, "fluid_box/fit_to_component"}, &bounds)) return;
  SetSize(std::max(width, bounds.right - bounds.left + 2 * padding),
          std::max(height, bounds.bottom - bounds.top + 2 * padding));
}

// Each cell's corner is an offset from the box's position in the box's scaled space, turned by
// its angle as child positions are.
void FluidBoxComponent::Render() {
  if (!image_) return;
  BeginRenderState();
  Placement placement = GetPlacement();
  float theta = -(placement.angle * kDegreesToRadians);
  float sin_theta = std::sin(theta), cos_theta = std::cos(theta);
  float draw_alpha = DrawAlpha();
  float offset_y_scaled = -(offset_y + pivot_y) * placement.scale_y;
  for (int row = 0; row < 3; ++row) {
    float offset_x_scaled = -(offset_x + pivot_x) * placement.scale_x;
    for (int column = 0; column < 3; ++column) {
      const FluidBoxCell& cell = cells_[size_t(row * 3 + column)];
      if (cell.draw_width != 0) {
        float ox = offset_x_scaled, oy = offset_y_scaled;
        GetRenderer().DrawImage(image_->texture, color,
                                ImageQuad{.x = placement.x + oy * sin_theta + ox * cos_theta,
                                          .y = placement.y - sin_theta * ox + oy * cos_theta,
                                          .width = cell.draw_width,
                                          .height = cell.draw_height,
                                          .u_left = cell.u_left,
                                          .v_top = cell.v_top,
                                          .u_right = cell.u_right,
                                          .v_bottom = cell.v_bottom,
                                          .angle = placement.angle,
                                          .alpha = draw_alpha,
                                          .scale_x = placement.scale_x,
                                          .scale_y = placement.scale_y});
      }
      offset_x_scaled += cell.draw_width * placement.scale_x;
    }
    offset_y_scaled += cells_[size_t(row * 3)].draw_height * placement.scale_y;
  }
  EndRenderState();
}

}  // namespace brio
