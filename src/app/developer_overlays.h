// What the frame loop draws over the game in developer use: the frame-rate overlay (F2) and the
// font test view (Shift+F8), both in the built-in debug font.
#pragma once

#include <string>
#include <vector>

namespace brio {

struct FrameRateFigures {
  double frame_rate = 0;
  bool dev_mode = false;
};

// The frame rate and, in developer mode, the texture and drawing statistics of the renderer.
void DrawFrameRateOverlay(const FrameRateFigures& figures);

// Every font under "fonts/" (ttf, otf, fn2) with its name and a sample through TrueText; mode 2
// puts a translucent box behind each sample. The font list is gathered at the first use.
class FontTestView {
 public:
  void Draw(int mode);

 private:
  std::vector<std::string> fonts_;
  bool gathered_ = false;
};

}  // namespace brio
