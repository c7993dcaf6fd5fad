-- The audio benchmark's timeline (the same as love-game/main.lua): music and 12 looping streamed
-- effects for the first 36 s, then 40 short beeps 0.25 s apart, each stamped just before its
-- snd_play_sound, then quit.
local t0, phase, beeps, next_beep, end_at = nil, "playing", 0, 0, 0

function boot() end

function init()
  snd_load()
  snd_play_sound("beep", 0)  -- decoded once now, as LÖVE's static source is
  snd_play_music("music/track")
  for i = 1, 12 do snd_play_sound(string.format("fx%02d", i), 10, true) end
  t0 = bench_clock()
  log(string.format("bench start %.6f", t0))
end

function update(dt)
  local t = bench_clock() - t0
  if phase == "playing" and t > 36 then
    snd_stop_music(false)
    snd_stop_sound("fx*")
    phase, next_beep = "beeps", 37
  elseif phase == "beeps" and t >= next_beep then
    local now = bench_clock()
    snd_play_sound("beep")
    log(string.format("beep %.6f", now))
    beeps, next_beep = beeps + 1, next_beep + 0.25
    if beeps == 40 then phase, end_at = "ending", t + 1 end
  elseif phase == "ending" and t > end_at then
    sys_exit()
  end
end

function render() end
