-- The game: for thirty seconds orbs of three sizes appear, drift and fade; a click pops one for its
-- points (the smaller, the more), and pops in quick succession build a combo that multiplies them.
-- Each pop throws out sparks (a particle effect), rings out, shows its points rising and plays a
-- sound. When the time is up a panel gives the score; a new best score is saved and celebrated
-- with two fountains of sparks. Esc goes back to the menu.
game = {}

local ROUND_SECONDS = 30
local MAX_ORBS = 7
local COMBO_SECONDS = 1.2  -- a pop within this time of the last one raises the combo
local MAX_COMBO = 5
local KINDS = {
  {scale = 2, points = 10, life = 2.6, colour = "50a8ff"},
  {scale = 1.45, points = 25, life = 2.1, colour = "60f090"},
  {scale = 1.05, points = 50, life = 1.6, colour = "ff6098"},
}

local scene, play_layer, over_layer
local hud = {}
local over = {}
local buttons = {}
local round  -- the state of the round under way

-- Effects of a pop at (x, y) -------------------------------------------------------------------

-- A ring that widens and fades, then goes (a kill timer ends it).
local function add_ring(x, y, colour)
  local ring = ui.new_entity(play_layer, x, y)
  ui.attach(ring, "BitmapComponent", {bitmap = "gfx/game/ring.png", autoPivot = true, color = colour,
                                      blending = "add"})
  ring:SetScale("0=0.5 0.35=2.4")
  ring:SetAlpha("0=1 0.35=0")
  ring:SetKillTimer(0.4)
end

-- A particle effect of data/fx at (x, y), gone once its particles are.
local function add_sparks(x, y, file)
  local sparks = ui.new_entity(play_layer, x, y)
  ui.attach(sparks, "ParticleComponent", {particle = file, killWhenFinished = true})
end

-- The points won, rising above the orb and fading out.
local function add_points(x, y, text, colour)
  local entity = ui.label(play_layer, x, y, "hud28", text, colour)
  entity:SetY(string.format("0=%d 0.8=%d", y - 30, y - 100))
  entity:SetAlpha("0=1 0.5=1 0.8=0")
  entity:SetKillTimer(0.8)
end

-- Orbs ----------------------------------------------------------------------------------------

local function remove_orb(orb)
  for i, other in ipairs(round.orbs) do
    if other == orb then table.remove(round.orbs, i) break end
  end
  orb:Kill()
end

local function pop(orb)
  if round.over then return end
  local now = round.elapsed
  round.combo = now - round.last_pop < COMBO_SECONDS and math.min(round.combo + 1, MAX_COMBO) or 1
  round.last_pop = now
  local points = orb.kind.points * round.combo
  round.score = round.score + points
  local x, y = orb:XY()
  add_ring(x, y, orb.kind.colour)
  add_sparks(x, y, "fx/pop.fx")
  add_points(x, y, round.combo > 1 and string.format("+%d  x%d", points, round.combo) or "+" .. points,
             orb.kind.colour)
  snd_play_sound("pop", 80)
  remove_orb(orb)
end

-- A free place for a new orb: a few tries at keeping clear of the others.
local function free_place()
  local x, y
  for _ = 1, 6 do
    x, y = math.random(80, 944), math.random(140, 700)
    local clear = true
    for _, orb in ipairs(round.orbs) do
      local ox, oy = orb:XY()
      if (ox - x) ^ 2 + (oy - y) ^ 2 < 110 ^ 2 then clear = false break end
    end
    if clear then break end
  end
  return x, y
end

-- An orb grows in, drifts a little, and after its life fades out unless it is popped first.
local function spawn_orb()
  local kind = KINDS[math.random(#KINDS)]
  local x, y = free_place()
  local orb = ui.new_entity(play_layer, x, y)
  orb.kind, orb.age = kind, 0
  ui.attach(orb, "BitmapComponent", {bitmap = "gfx/game/orb.png", autoPivot = true, color = kind.colour,
                                     blending = "add", alpha = 0.35, scale = 2})
  ui.attach(orb, "BitmapComponent", {bitmap = "gfx/game/orb.png", autoPivot = true, color = kind.colour})
  local area = ui.attach(orb, "CircleAreaComponent", {radius = 30})
  function area:OnLeftDown() pop(orb) end
  orb:SetScale(string.format("0=0 0.2=%.2f", kind.scale))
  orb:SetX(string.format("0=%d %.1f=%d", x, kind.life, x + math.random(-40, 40)))
  round.orbs[#round.orbs + 1] = orb
end

-- Ages the orbs: one whose life is over fades for a third of a second, then is gone, and the
-- combo with it.
local function age_orbs(dt)
  for i = #round.orbs, 1, -1 do
    local orb = round.orbs[i]
    orb.age = orb.age + dt
    if orb.age >= orb.kind.life + 0.35 then
      remove_orb(orb)
      round.combo = 1
    elseif orb.age >= orb.kind.life and not orb.fading then
      orb.fading = true
      orb:SetAlpha("0=1 0.35=0")
    end
  end
end

-- The round -------------------------------------------------------------------------------------

local function update_hud()
  hud.score:SetText("Score " .. round.score)
  local left = math.max(0, ROUND_SECONDS - round.elapsed)
  hud.time:SetText(string.format("%d s", math.ceil(left)))
  hud.time:SetColor(left <= 5 and "ff5050" or "ffffff")
  hud.combo:SetText(round.combo > 1 and "Combo x" .. round.combo or "")
  hud.bar:SetWidth(math.floor(1024 * left / ROUND_SECONDS))
end

local function end_round()
  round.over = true
  for i = #round.orbs, 1, -1 do
    local orb = round.orbs[i]
    orb:SetAlpha("0=1 0.3=0")
    orb:SetKillTimer(0.3)
    round.orbs[i] = nil
  end
  local best = round.score > best_score
  if best then
    save_best_score(round.score)
    snd_play_sound("best")
    add_sparks(150, 620, "fx/fanfare.fx")
    add_sparks(874, 620, "fx/fanfare.fx")
  end
  over.score:SetText("Score " .. round.score)
  over.best:SetText(best and "A new best score!" or best_score > 0 and "Best score: " .. best_score or "")
  over.best:SetColor(best and "ffe080" or "b8c8ff")
  ui.reset_buttons(buttons)
  over_layer:SetEnabled(true)
  log("showcase: round over, score " .. round.score .. (best and " (a new best)" or ""))
end

local function start_round()
  if round then
    for _, orb in ipairs(round.orbs) do orb:Kill() end
  end
  round = {elapsed = 0, score = 0, combo = 1, last_pop = -10, orbs = {}, spawn_in = 0.3, next_tick = 5}
  over_layer:SetEnabled(false)
  update_hud()
end

-- The screen ------------------------------------------------------------------------------------

local function build_hud(layer)
  ui.attach(ui.new_entity(layer, 0, 0), "RectangleComponent", {width = 1024, height = 72, color = "000010",
                                                                alpha = 0.45})
  local _
  _, hud.score = ui.label(layer, 24, 38, "hud28", "")
  hud.score:SetAlign("left vcenter")
  _, hud.time = ui.label(layer, 1000, 38, "hud28", "")
  hud.time:SetAlign("right vcenter")
  _, hud.combo = ui.label(layer, 512, 38, "hud28", "", "ffe080")
  local bar = ui.new_entity(layer, 0, 70)
  hud.bar = ui.attach(bar, "RectangleComponent", {width = 1024, height = 5, color = "80b0ff"})
end

local function build_panel(layer)
  local panel = ui.new_entity(layer, 512, 384)
  ui.attach(panel, "FluidBoxComponent", {bitmap = "gfx/ui/button", w = 560, h = 340, cx = 280, cy = 170})
  local _
  ui.label(layer, 512, 270, "logo64", "Time's up!")
  _, over.score = ui.label(layer, 512, 350, "label30", "")
  _, over.best = ui.label(layer, 512, 398, "hud28", "")
  buttons = {
    ui.button(layer, 376, 480, 240, "Play again", start_round),
    ui.button(layer, 648, 480, 240, "Menu", function() show_screen(menu) end),
  }
end

function game.build()
  scene = NewCppScene()
  play_layer = ui.new_layer(scene, "play", 0)
  build_hud(ui.new_layer(scene, "hud", 1))
  over_layer = ui.new_layer(scene, "over", 2)
  build_panel(over_layer)
end

function game.enter()
  snd_play_music("music/theme_b")
  start_round()
end

function game.update(dt)
  if kbd_struck("esc") then show_screen(menu) end
  if not round.over then
    round.elapsed = round.elapsed + dt
    age_orbs(dt)
    round.spawn_in = round.spawn_in - dt
    if round.spawn_in <= 0 and #round.orbs < MAX_ORBS then
      spawn_orb()
      round.spawn_in = 0.6 - 0.3 * round.elapsed / ROUND_SECONDS
    end
    local left = ROUND_SECONDS - round.elapsed
    if left <= round.next_tick and left > 0 then
      snd_play_sound("tick", 70)
      round.next_tick = round.next_tick - 1
    end
  end
  scene:Update(dt)
  if not round.over and round.elapsed >= ROUND_SECONDS then end_round() end
  update_hud()
end

function game.render() scene:Render() end
