// FluidBoxComponent: a resizable frame drawn from one image cut into a three-by-three grid of
// cells; the corners keep their size, the middle row and column stretch to fill the box.
#pragma once

#include <array>
#include <string>

#include "render/texture_manager.h"
#include "scene/renderable_component.h"

namespace brio {

struct FluidBoxCell {
  float cell_width = 0, cell_height = 0;  // pixels of the source image
  float draw_width = 0, draw_height = 0;  // drawn size, before the component's scale
  float repeat_x = 1, repeat_y = 1;       // how many cell sizes the drawn size spans
  float u_left = 0, v_top = 0, u_right = 0, v_bottom = 0;
};

class FluidBoxComponent : public RenderableComponent {
 public:
  static const ScriptClassInfo kScriptClass;

  FluidBoxComponent() { id = "fluid_box"; }
  void Render() override;
  // With fitting on: grows (never shrinks) to the target's bounds plus the padding.
  void Prepare() override;
  // Scales the pivot with the size, lays the cells out again and lets the hit area follow.
  void SetSize(float w, float h) override;

  const std::array<FluidBoxCell, 9>& cells() const { return cells_; }

  // Takes the named image, cuts it into the cells (mirrored as mirror_x and mirror_y say) and
  // gives the box its natural size. Without a texture it is fatal: the box has nothing to draw.
  void SetImage(const std::string& name);
  // Repeat counts of the middle row and column for the current size, and the drawn sizes.
  void Layout();
  // A mirrored box keeps its pivot on the same spot of the picture.
  void MirrorPivot();

  bool mirror_x = false, mirror_y = false;
  bool fit_enabled = false;
  std::string fit_to_component;
  float padding = 0;
  float natural_width = 0, natural_height = 0;  // the image's size: the box at one repeat
  float offset_x = 0, offset_y = 0;

 private:
  // The image's rectangle in thirds (the middle third takes the remainder), row 0 at the top.
  void CutCells();
  // Mirrors the whole frame: the cells' texture coordinates and the outer columns or rows.
  void MirrorCells();

  ImageHandle image_;
  std::array<FluidBoxCell, 9> cells_;
};

}  // namespace brio
