-- The audio benchmark's timeline for LÖVE 11 (the same as brio-game/data/init.lua): music and 12
-- looping streamed effects for the first 36 s, then 40 short beeps 0.25 s apart, each stamped
-- with CLOCK_MONOTONIC just before its play, then quit.
local ffi = require("ffi")
ffi.cdef [[
  typedef struct { long tv_sec; long tv_nsec; } bench_timespec;
  int clock_gettime(int clock, bench_timespec* now);
]]
local now_buffer = ffi.new("bench_timespec")
local function bench_clock()
  ffi.C.clock_gettime(1, now_buffer)
  return tonumber(now_buffer.tv_sec) + tonumber(now_buffer.tv_nsec) * 1e-9
end

local t0, phase, beeps, next_beep, end_at = nil, "playing", 0, 0, 0
local music, beep, effects = nil, nil, {}

function love.load()
  beep = love.audio.newSource("sounds/beep.wav", "static")
  music = love.audio.newSource("music/track.ogg", "stream")
  music:setLooping(true)
  music:play()
  for i = 1, 12 do
    local effect = love.audio.newSource(string.format("sounds/fx%02d.ogg", i), "stream")
    effect:setLooping(true)
    effect:setVolume(0.1)
    effect:play()
    effects[i] = effect
  end
  t0 = bench_clock()
  print(string.format("bench start %.6f", t0))
  io.stdout:flush()
end

function love.update(dt)
  local t = bench_clock() - t0
  if phase == "playing" and t > 36 then
    love.audio.stop()
    phase, next_beep = "beeps", 37
  elseif phase == "beeps" and t >= next_beep then
    local now = bench_clock()
    beep:play()
    print(string.format("beep %.6f", now))
    io.stdout:flush()
    beeps, next_beep = beeps + 1, next_beep + 0.25
    if beeps == 40 then phase, end_at = "ending", t + 1 end
  elseif phase == "ending" and t > end_at then
    love.event.quit()
  end
end
