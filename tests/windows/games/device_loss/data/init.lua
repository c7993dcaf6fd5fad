-- A full-screen Direct3D game that draws a sprite every frame. The test takes the focus away,
-- which loses the device; on the way back the engine rebuilds it with its textures, and the game
-- says in its log that it is called back and goes on drawing. data/dot.png is made by the test.
frames = 0
rebuilt_at = nil

function boot() end
function init() end

function update(dt)
  frames = frames + 1
  if rebuilt_at and frames == rebuilt_at + 20 then log("drawing on after the rebuild") end
end

function render() gfx_render_sprite("dot.png", nil, 10, 10) end

function recreate()
  rebuilt_at = frames
  log("recreate called")
end

function destroy() end
