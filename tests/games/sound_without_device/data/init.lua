-- Without an audio device the game runs on silently: every sound function answers as if audio
-- were switched off.
local frame = 0

function boot() end

function init()
  -- The sound thread finds out that there is no device on its own time.
  for _ = 1, 100000000 do
    if snd_sound_volume() == 0 then break end
  end
  snd_load()
  snd_play_sound("anything")
  snd_play_music("music/anything")
  log(string.format("sound: playing %s, volumes %d %d", tostring(snd_is_sound_playing("anything")),
                    snd_sound_volume(50), snd_music_volume()))
end

function update(dt)
  frame = frame + 1
  if frame == 30 then log("sound: still running at frame 30") end
end

function render() end
