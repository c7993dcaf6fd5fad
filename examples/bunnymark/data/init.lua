-- Bunnymark for the Brio engine: N sprites moved in Lua, with the sprite, motion, window and frame
-- counts of the LÖVE version in bench/bunnymark/love. The sprite data/bunny.png is made by
-- ../make-images.sh. There is no frame cap (fps_limit = 0), and a log receives the benchmark's
-- result line.
--
-- Played as an example, it starts with 100 bunnies and adds more while the left mouse button is
-- held, with their count and the frame rate at the top of the screen; one gfx_render_sprite call
-- draws each bunny.
--
-- As the benchmark: data/bench.lua, when present, sets the global bunnymark_settings = {n = ..,
-- frames = .., warmup = .., variant = ..} (bench/run-bunnymark.sh writes one per run; a missing
-- figure is 10000 sprites, 300 timed frames after 30 warm-up frames, immediate). The bunnies are
-- drawn in one of two ways:
--   immediate  one gfx_render_sprite call per bunny from render;
--   scene      each bunny an Entity with a BitmapComponent under a layer's root, placed with
--              SetXY from update and drawn by Scene:Update and Scene:Render, as games are built.
--
-- Each frame the engine gathers input, calls update (the fixed bunnymark step: move, gravity,
-- bounce off the window edges; the scene variant then places the entities and updates the
-- scene), calls render, and presents.
-- The clock seen by scripts counts milliseconds, so every figure is taken over blocks of ten
-- frames: a block's time divided by ten. Per-frame mean is exact; medians and p95 are over the
-- blocks. After the timed frames one line goes to the log (log.txt) and the game ends:
--   bunnymark N=.. frames=.. mean_ms=.. median_ms=.. p95_ms=..   (update + render)
--   followed by per-phase medians and the whole-frame times (update to update, present included).

local W, H = 1024, 768
local GRAVITY = 0.5
local SPRITE = "bunny.png"
local SPRITE_W, SPRITE_H = 26, 37
local BLOCK = 10
local START_BUNNIES, ADDED_PER_FRAME = 100, 100  -- played as an example

local cfg = {n = 10000, frames = 300, warmup = 30, variant = "immediate"}
local benchmark = false         -- data/bench.lua asked for a measured run
local bunnies = {}
local scene                     -- the scene variant's scene
local frame = 0                 -- updates so far
local stamps = {}               -- clock at the start of each timed frame's update, and one more
local upd, drw = {}, {}         -- per timed frame: update and render milliseconds
local renderStart

local function readSettings()
  if file_exists("bench.lua") then file_load_lua("bench.lua") end
  benchmark = bunnymark_settings ~= nil
  for key, value in pairs(bunnymark_settings or {}) do cfg[key] = value end
  cfg.frames = math.max(BLOCK, cfg.frames - cfg.frames % BLOCK)
  assert(cfg.variant == "immediate" or cfg.variant == "scene", "variant must be immediate or scene")
end

-- n more bunnies, each a table {x, y, vx, vy}, random position inside the window.
local function addBunnies(bs, n)
  for i = #bs + 1, #bs + n do
    bs[i] = {
      x = math.random() * (W - SPRITE_W),
      y = math.random() * (H - SPRITE_H),
      vx = math.random() * 10,
      vy = math.random() * 10 - 5,
    }
  end
end

-- The scene variant: one layer with a root, and under it an entity with a bitmap component per
-- bunny, placed where the bunny starts.
local function newScene(bs)
  local s = NewCppScene()
  local layer = NewCppLayer()
  s:AttachLayer(layer)
  local root = NewCppEntity()
  layer:AttachEntity(root)
  layer:SetRootEntity(root)
  for i = 1, #bs do
    local e = NewCppEntity()
    local bitmap = NewCppBitmapComponent()
    bitmap:SetBitmap(SPRITE)
    e:AttachComponent(bitmap)
    e:SetXY(bs[i].x, bs[i].y)
    layer:AttachEntity(e)
    bs[i].entity = e
  end
  return s
end

-- One fixed step: move, gravity, bounce off the window edges (classic rules).
local function step(bs)
  local maxX, maxY = W - SPRITE_W, H - SPRITE_H
  local random = math.random
  local gravity = GRAVITY
  for i = 1, #bs do
    local b = bs[i]
    local x, y = b.x + b.vx, b.y + b.vy
    local vy = b.vy + gravity
    if x > maxX then
      b.vx = -b.vx; x = maxX
    elseif x < 0 then
      b.vx = -b.vx; x = 0
    end
    if y > maxY then
      vy = vy * -0.85; y = maxY
      if random() > 0.5 then vy = vy - random() * 6 end
    elseif y < 0 then
      vy = 0; y = 0
    end
    b.x, b.y, b.vy = x, y, vy
  end
end

-- Mean of all values, then median and 95th percentile of the means of blocks of BLOCK values.
local function stats(t)
  local sum, blocks = 0, {}
  for i = 1, #t do sum = sum + t[i] end
  for first = 1, #t - BLOCK + 1, BLOCK do
    local s = 0
    for i = first, first + BLOCK - 1 do s = s + t[i] end
    blocks[#blocks + 1] = s / BLOCK
  end
  table.sort(blocks)
  local n = #blocks
  local median = n % 2 == 1 and blocks[(n + 1) / 2] or 0.5 * (blocks[n / 2] + blocks[n / 2 + 1])
  return sum / #t, median, blocks[math.max(1, math.ceil(0.95 * n))]
end

local function report()
  local ud, wall, pres = {}, {}, {}
  for k = 1, cfg.frames do
    ud[k] = upd[k] + drw[k]
    wall[k] = (stamps[k + 1] - stamps[k]) * 1000
    pres[k] = wall[k] - ud[k]
  end
  local mean, median, p95 = stats(ud)
  local _, updMed = stats(upd)
  local _, drwMed = stats(drw)
  local _, presMed = stats(pres)
  local wMean, wMedian, wP95 = stats(wall)
  local chk = 0
  for i = 1, #bunnies do chk = chk + bunnies[i].x + bunnies[i].y end
  local seconds = stamps[cfg.frames + 1] - stamps[1]
  log(string.format(
    "bunnymark N=%d frames=%d mean_ms=%.3f median_ms=%.3f p95_ms=%.3f" ..
    " mode=%s jit=on upd_median_ms=%.3f draw_median_ms=%.3f present_median_ms=%.3f" ..
    " frame_mean_ms=%.3f frame_median_ms=%.3f frame_p95_ms=%.3f fps=%.1f drawcalls=%d" ..
    " size=%dx%d filter=linear chk=%.1f block=%d",
    cfg.n, cfg.frames, mean, median, p95, cfg.variant, updMed, drwMed, presMed, wMean, wMedian, wP95,
    seconds > 0 and cfg.frames / seconds or 0, brio.drawn_call_count or 0, W, H, chk, BLOCK))
end

function boot()
end

function init()
  readSettings()
  math.randomseed(42)
  addBunnies(bunnies, benchmark and cfg.n or START_BUNNIES)
  if cfg.variant == "scene" then scene = newScene(bunnies) end
end

-- Played as an example: more bunnies while the left button is held, and no timing.
local function playUpdate()
  if mouse.left_down then addBunnies(bunnies, ADDED_PER_FRAME) end
  step(bunnies)
end

local function drawCount()
  gfx_render_box(0, 0, W, 26, 0.7, 0, "000000")
  gfx_render_simple_text(10, 9, string.format("%d bunnies    %d fps    hold the left mouse button to add more",
                                              #bunnies, timer_fps()))
end

function update(dt)
  if not benchmark then return playUpdate() end
  local t0 = timer_time()
  frame = frame + 1
  local k = frame - cfg.warmup
  if k >= 1 then stamps[k] = t0 end
  if k == cfg.frames + 1 then
    report()
    sys_exit()
    return
  end
  step(bunnies)
  if scene then
    local bs = bunnies
    for i = 1, #bs do
      local b = bs[i]
      b.entity:SetXY(b.x, b.y)
    end
    scene:Update(dt)
  end
  if k >= 1 then upd[k] = (timer_time() - t0) * 1000 end
end

function render()
  local t0 = timer_time()
  if scene then
    scene:Render()
  else
    local draw = gfx_render_sprite
    local image = SPRITE
    local bs = bunnies
    for i = 1, #bs do
      local b = bs[i]
      draw(image, nil, b.x, b.y)
    end
  end
  if not benchmark then return drawCount() end
  local k = frame - cfg.warmup
  if k >= 1 and k <= cfg.frames then drw[k] = (timer_time() - t0) * 1000 end
end
