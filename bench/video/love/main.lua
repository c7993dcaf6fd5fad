-- The LÖVE side of the video benchmark (bench/run-video.sh), with the engine's game beside it
-- (../game) doing the same work.
--
-- Usage: love <this dir> MODE VIDEO SECONDS [SPRITES]
--   paced: a loop paced at 60 Hz draws over the window, in alternating two-second windows, a
--          still image of the video's size and VIDEO (a file in this folder) playing in real time,
--          SECONDS / 4 windows of each; prints "videobench mode=paced video_cpu_s=.. still_cpu_s=.."
--          with the medians of the windows' process CPU time (every thread, /proc/self/stat)
--   scene: an unpaced loop moving and drawing SPRITES sprites, and VIDEO over the window when it is
--          not "none", for SECONDS; prints "videobench mode=scene fps=.. frames=.."
-- The video loops (it is sought back to its start when it ends).

local mode, file, seconds, sprite_count
local video, still, sprite
local sprites = {}

local function cpu_seconds()
  local stat = io.open("/proc/self/stat"):read("*a")
  local fields = {}
  for field in stat:sub(stat:find(")", 1, true) + 2):gmatch("%S+") do fields[#fields + 1] = field end
  return (tonumber(fields[12]) + tonumber(fields[13])) / 100  -- utime and stime, in 1/100 s
end

-- The same motion as the engine's game: a fixed step, bouncing off the window's edges.
local function move_sprites()
  for i = 1, #sprites do
    local s = sprites[i]
    s.x, s.y = s.x + s.vx, s.y + s.vy
    if s.x < 0 or s.x > 1248 then s.vx = -s.vx end
    if s.y < 0 or s.y > 688 then s.vy = -s.vy end
  end
end

local function draw(with_video)
  love.graphics.clear(0, 0, 0)
  for i = 1, #sprites do love.graphics.draw(sprite, sprites[i].x, sprites[i].y) end
  local picture = with_video and video or still
  if picture then
    local w, h = picture:getDimensions()
    love.graphics.draw(picture, 0, 0, 0, 1280 / w, 720 / h)
  end
  love.graphics.present()
end

local function keep_playing()
  if video and not video:isPlaying() then
    video:rewind()
    video:play()
  end
end

local function median(t)
  table.sort(t)
  return t[math.floor((#t + 1) / 2)]
end

-- One two-second window of the 60 Hz loop, drawing the still image or the playing video; its CPU time.
local function paced_window(playing)
  local start, cpu_start, next_tick = love.timer.getTime(), cpu_seconds(), love.timer.getTime()
  if playing then video:play() else video:pause() end
  while love.timer.getTime() - start < 2 do
    love.event.pump()
    if playing then keep_playing() end
    draw(playing)
    next_tick = next_tick + 1 / 60
    local wait = next_tick - love.timer.getTime()
    if wait > 0 then love.timer.sleep(wait) end
  end
  return cpu_seconds() - cpu_start
end

local function run_paced()
  local still_cpu, video_cpu = {}, {}
  for _ = 1, math.max(1, math.floor(seconds / 4)) do
    still_cpu[#still_cpu + 1] = paced_window(false)
    video_cpu[#video_cpu + 1] = paced_window(true)
  end
  print(string.format("videobench mode=paced video_cpu_s=%.3f still_cpu_s=%.3f", median(video_cpu), median(still_cpu)))
end

local function run_scene()
  if video then video:play() end
  local start, frames = love.timer.getTime(), 0
  while love.timer.getTime() - start < seconds do
    love.event.pump()
    keep_playing()
    move_sprites()
    draw(true)
    frames = frames + 1
  end
  print(string.format("videobench mode=scene fps=%.2f frames=%d", frames / (love.timer.getTime() - start), frames))
end

function love.run()
  local args = arg
  mode, file, seconds, sprite_count = args[2], args[3], tonumber(args[4]), tonumber(args[5] or "0")
  if file ~= "none" then
    video = love.graphics.newVideo(file)
    still = love.graphics.newImage(love.image.newImageData(video:getDimensions()))
  end
  sprite = love.graphics.newImage("sprite.png")
  for i = 1, sprite_count do
    sprites[i] = {x = (i * 37) % 1248, y = (i * 53) % 688, vx = 1 + i % 3, vy = 1 + i % 2}
  end
  return function()
    if mode == "paced" then run_paced() else run_scene() end
    return 0
  end
end
