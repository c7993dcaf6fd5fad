-- Plays one short tone (sounds/tone.wav, made by the test) through the sound system and logs when
-- it has finished, so that the test can close the game and listen to what was played.
local started = false
local finished = false

function boot() end

function init()
  snd_load()
  snd_play_sound("tone")
end

function update(dt)
  local playing = snd_is_sound_playing("tone")
  if playing and not started then
    started = true
    log("sound: the tone is playing")
  elseif started and not playing and not finished then
    finished = true
    log("sound: the tone has finished")
  end
end

function render() end
