-- The title screen: the game's name floating over the sky, three buttons (play, the engine tour,
-- quit) and the best score so far. Esc quits too.
menu = {}

local scene, best_label
local buttons = {}

function menu.build()
  scene = NewCppScene()
  local layer = ui.new_layer(scene, "menu")
  local title = ui.label(layer, 512, 170, "logo96", "Orb Catcher")
  title:SetY("loop ping cosine 0=162 2.2=178")
  ui.label(layer, 512, 262, "sans22", "a small game made with the Brio Engine", "b8c8ff")
  buttons = {
    ui.button(layer, 512, 370, 320, "Play", function() show_screen(game) end),
    ui.button(layer, 512, 456, 320, "Engine tour", function() show_screen(tour) end),
    ui.button(layer, 512, 542, 320, "Quit", function() sys_exit() end),
  }
  local _
  _, best_label = ui.label(layer, 512, 640, "hud28", "", "ffe080")
  ui.label(layer, 512, 730, "sans18", "Click the orbs before they fade: the smaller, the more they score.", "9098c0")
end

function menu.enter()
  ui.reset_buttons(buttons)
  best_label:SetText(best_score > 0 and "Best score: " .. best_score or "No best score yet")
  snd_play_music("music/theme_a")
end

function menu.update(dt)
  scene:Update(dt)
  if kbd_struck("esc") then sys_exit() end
end

function menu.render() scene:Render() end
