-- A game in developer mode with true_text on (fonts/common.ttf links to DejaVu Sans from
-- fonts-dejavu-core): it draws text on both kinds of path each frame while the input script
-- presses F2 (frame-rate overlay), Shift+F8 (font test view) and Shift+F6 (glyph-cache benchmark).
function boot() end
function init() end
function update(dt) end
function render()
  gfx_render_simple_text(10, 10, "debug font")
  gfx_render_text("common18", 10, 40, "TrueText line")
  local w, h = gfx_text_size("common18", "TrueText line")
  if w > 0 and not reported then
    reported = true
    log(string.format("text game: measured %d x %d", w, h))
  end
end
