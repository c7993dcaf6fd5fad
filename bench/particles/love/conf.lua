-- Particle benchmark configuration: fixed 1024x768 window, vsync off, unused modules off.
function love.conf(t)
  t.identity = "particles"
  t.version = "11.4"
  t.console = false
  t.window.title = "particles"
  t.window.width = 1024
  t.window.height = 768
  t.window.resizable = false
  t.window.vsync = 0
  t.window.msaa = 0
  t.window.highdpi = false
  t.modules.audio = false
  t.modules.sound = false
  t.modules.joystick = false
  t.modules.physics = false
  t.modules.video = false
  t.modules.touch = false
end
