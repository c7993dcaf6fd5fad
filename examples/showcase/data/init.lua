-- Orb Catcher, the Brio showcase: a title menu, a thirty-second game of popping orbs with a best
-- score that is saved, and a tour of the engine's features. Each screen lives in scripts/ and has
-- a scene of its own; this file starts them, switches between them and keeps the best score.

function boot()
  log("showcase: boot, build " .. brio.build_version .. " on " .. brio.platform)
end

for _, script in ipairs({"ui", "backdrop", "menu", "game", "tour"}) do
  file_load_lua("scripts/" .. script .. ".lua")
end

-- The best score --------------------------------------------------------------------------------
-- Saved scrambled into the writable directory (a text editor shows no plain number), read back at
-- start; a file that holds no number counts as no score.
local BEST_SCORE_FILE = "best_score.sav"
best_score = 0

local function load_best_score()
  if file_exists(BEST_SCORE_FILE) then best_score = math.floor(tonumber(file_load(BEST_SCORE_FILE)) or 0) end
  log("showcase: best score " .. best_score)
end

function save_best_score(score)
  best_score = score
  file_save(BEST_SCORE_FILE, tostring(score), true)
end

-- Screens ---------------------------------------------------------------------------------------
-- A screen is a table with enter(), update(dt) and render(). A switch asked for during an update
-- (a button's click) takes effect at the start of the next one, so no screen is left half updated.
local current, next_screen
local with_backdrop  -- the screens drawn over the night sky

function show_screen(screen) next_screen = screen end

local function switch_screen()
  current, next_screen = next_screen, nil
  current.enter()
end

local function start_screens()
  load_best_score()
  backdrop.build()
  menu.build()
  game.build()
  with_backdrop = {[menu] = true, [game] = true}
  show_screen(menu)
  switch_screen()
end

function init()
  snd_load()
  start_screens()
end

-- In developer mode a script saved while the game runs runs again: the screens are then built
-- anew from the new code, and the menu shows.
function on_reload(path)
  log("showcase: " .. path .. " reloaded")
  start_screens()
end

-- The frame count and the frame rate go to the log once a second.
local frames, next_report = 0, 1

function update(dt)
  if next_screen then switch_screen() end
  frames = frames + 1
  if timer_time() >= next_report then
    next_report = next_report + 1
    log(string.format("showcase: %d frames, %d fps", frames, timer_fps()))
  end
  if with_backdrop[current] then backdrop.update(dt) end
  current.update(dt)
end

function render()
  if with_backdrop[current] then backdrop.render() end
  current.render()
end

function on_lost_focus() log("showcase: paused") end
function on_regained_focus() log("showcase: resumed") end
function music_stopped(name) log("showcase: music stopped: " .. name) end
function destroy() log("showcase: goodbye after " .. frames .. " frames") end
