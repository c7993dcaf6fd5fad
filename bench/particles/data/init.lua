-- Particle benchmark for the Brio engine: E emitters of the effect in data/bench.fx (written by
-- ../make_effect.sh), updated with a fixed step of 1/60 s and drawn through gfx_particle_render,
-- beside the same effect in LÖVE's ParticleSystem (../love).
--
-- Settings: data/bench.lua sets particles_settings = {n = .., emitters = .., frames = ..,
-- warmup = ..}. The warm-up frames fill the effect to its steady count (2 s of particle life).
-- The clock seen by scripts counts milliseconds, so every figure is taken over blocks of ten
-- frames. After the timed frames one line goes to the log and the game ends:
--   particles N=.. emitters=.. live=.. frame_median_ms=.. median_ms=.. (update + render) ...

local W, H = 1024, 768
local DT = 1 / 60
local BLOCK = 10

local cfg = {n = 10000, emitters = 1, frames = 300, warmup = 150}
local effects = {}
local frame = 0
local stamps, upd, drw = {}, {}, {}

local function readSettings()
  if file_exists("bench.lua") then file_load_lua("bench.lua") end
  for key, value in pairs(particles_settings or {}) do cfg[key] = value end
  cfg.frames = math.max(BLOCK, cfg.frames - cfg.frames % BLOCK)
end

-- The emitters on a grid over the window, as the LÖVE version places them.
local function emitterPosition(i, count)
  local columns = math.ceil(math.sqrt(count))
  local rows = math.ceil(count / columns)
  local column, row = (i - 1) % columns, math.floor((i - 1) / columns)
  return (column + 0.5) * W / columns, (row + 0.5) * H / rows
end

local function blockMedian(t)
  local blocks = {}
  for first = 1, #t - BLOCK + 1, BLOCK do
    local s = 0
    for i = first, first + BLOCK - 1 do s = s + t[i] end
    blocks[#blocks + 1] = s / BLOCK
  end
  table.sort(blocks)
  local n = #blocks
  return n % 2 == 1 and blocks[(n + 1) / 2] or 0.5 * (blocks[n / 2] + blocks[n / 2 + 1])
end

local function report()
  local ud, wall = {}, {}
  for k = 1, cfg.frames do
    ud[k] = upd[k] + drw[k]
    wall[k] = (stamps[k + 1] - stamps[k]) * 1000
  end
  log(string.format("particles N=%d emitters=%d live=%d frames=%d frame_median_ms=%.3f median_ms=%.3f" ..
                    " upd_median_ms=%.3f draw_median_ms=%.3f drawcalls=%d",
                    cfg.n, cfg.emitters, (brio.drawn_polys_count or 0) / 2, cfg.frames, blockMedian(wall),
                    blockMedian(ud), blockMedian(upd), blockMedian(drw), brio.drawn_call_count or 0))
end

function boot()
end

function init()
  readSettings()
  for i = 1, cfg.emitters do
    effects[i] = gfx_particle_start("bench.fx", emitterPosition(i, cfg.emitters))
  end
end

function update(dt)
  local t0 = timer_time()
  frame = frame + 1
  local k = frame - cfg.warmup
  if k >= 1 then stamps[k] = t0 end
  if k == cfg.frames + 1 then
    report()
    sys_exit()
    return
  end
  local step = gfx_particle_update
  for i = 1, #effects do step(effects[i], DT) end
  if k >= 1 then upd[k] = (timer_time() - t0) * 1000 end
end

function render()
  local t0 = timer_time()
  local draw = gfx_particle_render
  for i = 1, #effects do draw(effects[i]) end
  local k = frame - cfg.warmup
  if k >= 1 and k <= cfg.frames then drw[k] = (timer_time() - t0) * 1000 end
end
