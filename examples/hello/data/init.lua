-- Hello, the smallest Brio game: a greeting, and an orange square that turns under the pointer.
function boot() end
function init() end
function update(dt) end

function render()
  gfx_render_simple_text(272, 170, "Hello, Brio!")
  gfx_render_box(mouse.x, mouse.y, 40, 40, 1, timer_time() * 90, "ff8000", 20, 20)
end
