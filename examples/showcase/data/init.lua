-- The Brio showcase: each of the engine's features on one screen.

function boot()
end

-- Graphics: sprites in three blend modes, boxes turned about their pivots, a polyline, and a
-- render target drawn into each frame and then shown as a textured quad. Top-left of the screen.
local graphics = {target = nil, time = 0}

local function graphics_init()
  graphics.target = gfx_create_bitmap(128, 128, true)
end

local function graphics_render_target()
  if not graphics.target or not gfx_render_target(graphics.target, "203048", 1) then return end
  for i = 0, 3 do
    gfx_render_box(64, 64, 80 - i * 16, 80 - i * 16, 1, graphics.time * 40 + i * 15,
                   ({"ff4040", "40ff40", "4080ff", "ffff40"})[i + 1], 40 - i * 8, 40 - i * 8)
  end
  gfx_render_target()
  local corners = {{20, 200, 0, 0}, {148, 200, 1, 0}, {148, 328, 1, 1}, {20, 328, 0, 1}}
  local quad = {}
  for i, c in ipairs(corners) do
    quad[i] = {x = c[1], y = c[2], z = 0, u = c[3], v = c[4], alpha = 1, r = 1, g = 1, b = 1}
  end
  gfx_render_sprite_by_vertex_table(graphics.target, quad)
end

local function graphics_render()
  gfx_render_box(10, 10, 480, 330, 1, 0, "181820")
  local modes = {"normal", "add", "max"}
  for row, mode in ipairs(modes) do
    gfx_blending(mode)
    for i = 0, 5 do
      gfx_render_sprite("images/ball.png", nil, 20 + i * 22, 20 + (row - 1) * 50, 1, 0, 1.5, 1.5)
    end
  end
  gfx_blending("normal")
  for i = 0, 4 do
    gfx_render_box(240 + i * 50, 60, 36, 36, 0.5 + i * 0.1, i * 15, "30c0ff", 18, 18)
  end
  gfx_blending("add")
  gfx_render_box(220, 110, 120, 60, 0.6, 0, "ff3030")
  gfx_render_box(280, 130, 120, 60, 0.6, 0, "30ff30")
  gfx_blending("normal")
  gfx_reset_line_data()
  for i = 0, 20 do
    gfx_add_line_point(180 + i * 14, 260 + math.sin(i * 0.6 + graphics.time * 3) * 40)
  end
  gfx_render_line("ffdd00", 1)
  graphics_render_target()
end

function init()
  graphics_init()
  -- A save goes to the per-user writable directory and loads back as it was written.
  file_save("showcase.sav", "saved by the showcase")
  showcase_save = file_load("showcase.sav")
end

function update(dt)
  graphics.time = graphics.time + dt
end

function render()
  graphics_render()
end
