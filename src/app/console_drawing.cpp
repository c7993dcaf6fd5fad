// The developer console's drawing: the darkened screen, the prompt with its pulsing cursor, and the
// lines upwards from the prompt, newest first, each with a shadow; while closed, only the print
// lines of a running flash.
#include <cmath>

#include "app/console.h"
#include "app/console_lines.h"
#include "base/report.h"
#include "render/renderer.h"
#include "text/debug_font.h"

namespace brio {
namespace {

constexpr uint32_t kPromptColour = 0xFF99FF99;
constexpr uint32_t kPromptShadow = 0xCC000000;
constexpr float kDarkening = 0.65f;
constexpr float kCursorWidth = 2;
constexpr float kShadowOpacity = 0.8f;

// The colour of each line kind, by the kind's number.
constexpr uint32_t kLineColours[] = {0xFFFFFFFF, 0xFFFFDD55, 0xFFFF8888, 0xFFFFFFCC,
                                     0xFF99FF99, 0xFFCCFFCC, 0xFFBBDDFF};

// Scales only the top byte of an 0xAARRGGBB colour and rounds to nearest: 0xFF000000 at 0.8 gives
// 255 * 0.8 = 204, so 0xCC000000. The opacity has to stay within 0 to 1, as a larger alpha would
// be shifted out of the word.
uint32_t WithOpacity(uint32_t colour, float opacity) {
  auto alpha = static_cast<uint32_t>(float(colour >> 24) * opacity + 0.5f);
  return (colour & 0x00FFFFFF) | (alpha << 24);
}

void DrawBox(float x, float y, float width, float height, const float (&tint)[3], float alpha) {
  GetRenderer().DrawImage(nullptr, tint, {.x = x, .y = y, .width = width, .height = height, .alpha = alpha});
}

}  // namespace

void DeveloperConsole::Draw() const {
  if (!IsDevMode() || !HasRenderer()) return;
  // An open console is fully opaque and ignores the flash; a closed one with no flash running gets
  // 0 and leaves at the next check.
  float opacity = open_ ? 1.0f : flash_active_ ? flash_alpha_ : 0.0f;
  if (opacity <= 0) return;
  const ScreenGeometry& screen = GetRenderer().Geometry();
  float prompt_y = float(text_height_ - kLineHeight);
  if (open_) {
    static constexpr float kBlack[3] = {0, 0, 0};
    DrawBox(0, 0, float(screen.screen_width), float(screen.screen_height), kBlack, kDarkening);
    DrawDebugTextWithShadow(0, prompt_y, "> ", kPromptColour, kPromptShadow);
    float input_x = DebugTextWidth("> ");
    DrawDebugTextWithShadow(input_x, prompt_y, input_, kPromptColour,
                            WithOpacity(0xFF000000, kShadowOpacity));
    static constexpr float kCursorTint[3] = {0.6f, 1.0f, 0.6f};
    // The cursor is a byte offset into the input and may equal its size (cursor at the end);
    // beyond that, substr throws.
    float cursor_x = input_x + DebugTextWidth(std::string_view(input_).substr(0, cursor_));
    // The cosine swings the alpha between 0.2 and 1.0, so the cursor dims but never vanishes. It
    // starts at full brightness when open_time_ is 0.
    DrawBox(cursor_x, prompt_y, kCursorWidth, float(kLineHeight), kCursorTint,
            0.6f + 0.4f * std::cos(10 * open_time_));
  }
  // Scrolling goes by whole pages: scroll_ 2 with 30 lines per page passes over the newest 60
  // lines.
  long to_skip = long(scroll_) * lines_per_page_;
  float y = prompt_y - kLineHeight;
  uint32_t shadow = WithOpacity(0xFF000000, kShadowOpacity * opacity);
  GetConsoleLines().VisitNewestFirst([&](long index, const ConsoleLine& line) {
    if (to_skip > 0) return --to_skip, true;
    // Passed-over lines return before y moves, so the print lines of a flash stand together
    // without gaps. The initial flashed_up_to_ of -1 lets index 0 through.
    if (!open_ && (line.kind != ConsoleLineKind::kPrint || index <= flashed_up_to_)) return true;
    DrawDebugTextWithShadow(0, y, line.text, WithOpacity(kLineColours[int(line.kind)], opacity), shadow);
    y -= kLineHeight;
    // Ends the visit once the next line would start above the screen. With text_height_ 60 the
    // prompt is at 45, lines go to 30, 15 and 0, and -15 stops it.
    return y >= 0;
  });
}

}  // namespace brio
