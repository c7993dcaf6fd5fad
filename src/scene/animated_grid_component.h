// AnimatedGridComponent: a bitmap drawn as a grid of triangles whose vertices are deformed every
// frame: a "bend" about a pivot, "water" ripples, or one of four edge skews.
#pragma once

#include <cstdint>
#include <vector>

#include "render/vertex.h"
#include "scene/bitmap_component.h"

namespace brio {

enum class GridEffect { kNone, kBend, kWater, kSkewLeft, kSkewTop, kSkewRight, kSkewBottom };

class AnimatedGridComponent : public BitmapComponent {
 public:
  static const ScriptClassInfo kScriptClass;

  AnimatedGridComponent() { id = "animated_grid"; }
  void Update(float dt) override;
  void Render() override;
  void SetBitmap(const std::string& name) override;

  void SetRows(int count);
  void SetColumns(int count);
  // "bend", "water" or a skew (which also makes the grid one cell); other names keep the
  // effect; null sets a default bend.
  void SetEffect(const char* name);
  const char* EffectName() const;
  // Rebuilds the arrays from the image, the cell counts and the pivot; nothing without image.
  void Rebuild();

  const std::vector<Vertex>& base_vertices() const { return base_; }
  const std::vector<Vertex>& draw_vertices() const { return draw_; }
  const std::vector<uint16_t>& indices() const { return indices_; }

  int rows = 3, columns = 1;
  float time = 0;
  GridEffect effect = GridEffect::kWater;
  float skew_saved_a = 0, skew_saved_b = 0;
  float range = 5;
  float speed = 5;
  float bend_pivot_x = 0, bend_pivot_y = 0;

 private:
  void Bend();
  void Water();
  void Skew();
  // The vertex indices of the two corners the current skew moves, and which coordinate.
  void SkewedCorners(int* first, int* second, bool* moves_y) const;

  std::vector<Vertex> base_, rest_, draw_;
  std::vector<uint16_t> indices_;
};

// A script number as a cell count: truncated, never below 0 nor above what 16-bit indices reach.
int CellCountFromNumber(float value);

}  // namespace brio
