-- The text-heavy scene for LÖVE 11: the 1024 x 768 window of the Brio version, vsync off.
function love.conf(t)
  t.identity = "textscene"
  t.version = "11.4"
  t.window.title = "textscene"
  t.window.width = 1024
  t.window.height = 768
  t.window.vsync = 0
  t.window.msaa = 0
  t.modules.audio = false
  t.modules.sound = false
  t.modules.joystick = false
  t.modules.physics = false
  t.modules.video = false
  t.modules.touch = false
end
