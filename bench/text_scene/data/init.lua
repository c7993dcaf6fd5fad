-- The text-heavy scene for the Brio engine: 500 TextComponents of 40 characters in DejaVu Sans
-- at 12 (fonts/bench.ttf), the first 250 given a new text every frame, drawn by Scene:Render.
-- The LÖVE version (../love) prints the same texts with the same font and size.
--
-- Settings: data/bench.lua, when present, sets textscene_settings = {frames = .., warmup = ..}.
-- Brio's clock counts milliseconds, so frame times are taken over blocks of ten frames. After the
-- timed frames one line goes to the log and the game ends:
--   textscene lines=.. changing=.. frames=.. frame_mean_ms=.. frame_median_ms=.. frame_p95_ms=..
local texts
local BLOCK = 10
local cfg = {frames = 300, warmup = 30}
local scene, components = nil, {}
local frame, stamps = 0, {}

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

function boot()
end

function init()
  file_load_lua("texts.lua")
  texts = textscene_texts
  if file_exists("bench.lua") then file_load_lua("bench.lua") end
  for key, value in pairs(textscene_settings or {}) do cfg[key] = value end
  cfg.frames = math.max(BLOCK, cfg.frames - cfg.frames % BLOCK)
  scene = NewCppScene()
  local layer = NewCppLayer()
  scene:AttachLayer(layer)
  local root = NewCppEntity()
  layer:AttachEntity(root)
  layer:SetRootEntity(root)
  for i = 1, texts.LINES do
    local entity = NewCppEntity()
    entity:SetXY(texts.position(i))
    layer:AttachEntity(entity)
    local text = NewCppTextComponent()
    entity:AttachComponent(text)
    text:SetFont("bench" .. texts.SIZE)
    text:SetText(texts.line(texts.LENGTH))
    components[i] = text
  end
end

function update(dt)
  local now = timer_time()
  frame = frame + 1
  local k = frame - cfg.warmup
  if k >= 1 then stamps[k] = now end
  if k == cfg.frames + 1 then
    local wall = {}
    for i = 1, cfg.frames do wall[i] = (stamps[i + 1] - stamps[i]) * 1000 end
    local mean, median, p95 = stats(wall)
    log(string.format("textscene lines=%d changing=%d frames=%d frame_mean_ms=%.3f frame_median_ms=%.3f " ..
                      "frame_p95_ms=%.3f drawcalls=%d", texts.LINES, texts.CHANGING, cfg.frames, mean, median,
                      p95, brio.drawn_call_count or 0))
    sys_exit()
    return
  end
  for i = 1, texts.CHANGING do components[i]:SetText(texts.line(texts.LENGTH)) end
  scene:Update(dt)
end

function render()
  scene:Render()
end
