-- The engine's side of the video benchmark's scene run (bench/run-video.sh), beside LÖVE's
-- (../love): an unpaced frame loop moving and drawing `sprites` sprites with gfx_render_sprite,
-- and a VideoPlayerComponent playing `video` fullscreen and looping over them (none: no video).
-- Settings: data/bench.lua sets videobench_settings = {video = .., sprites = .., seconds = ..}.
-- After `seconds` one line goes to the log, "videobench mode=scene fps=.. frames=..", and the
-- engine ends; the player's own line at its end gives the video frames shown and dropped.

local cfg = {video = "none", sprites = 2000, seconds = 10}
local sprites = {}
local scene
local start, frames = nil, 0

function boot()
  if file_exists("bench.lua") then file_load_lua("bench.lua") end
  for key, value in pairs(videobench_settings or {}) do cfg[key] = value end
end

function init()
  for i = 1, cfg.sprites do
    sprites[i] = {x = (i * 37) % 1248, y = (i * 53) % 688, vx = 1 + i % 3, vy = 1 + i % 2}
  end
  scene = NewCppScene()
  local layer = NewCppLayer()
  scene:AttachLayer(layer)
  local root = NewCppEntity()
  layer:AttachEntity(root)
  layer:SetRootEntity(root)
  if cfg.video ~= "none" then
    local player = NewCppVideoPlayerComponent()
    root:AttachComponent(player)
    player:CppDeserialize({video = cfg.video, loop = true})
  end
end

-- The same motion as LÖVE's side: a fixed step, bouncing off the window's edges.
local function move_sprites()
  for i = 1, #sprites do
    local s = sprites[i]
    s.x, s.y = s.x + s.vx, s.y + s.vy
    if s.x < 0 or s.x > 1248 then s.vx = -s.vx end
    if s.y < 0 or s.y > 688 then s.vy = -s.vy end
  end
end

function update(dt)
  local now = timer_time()
  if not start then start = now end
  frames = frames + 1
  if now - start >= cfg.seconds then
    log(string.format("videobench mode=scene fps=%.2f frames=%d", frames / (now - start), frames))
    sys_exit()
    return
  end
  move_sprites()
  scene:Update(dt)
end

function render()
  for i = 1, #sprites do gfx_render_sprite("sprite.png", nil, sprites[i].x, sprites[i].y) end
  scene:Render()
end
