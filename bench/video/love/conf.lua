-- The LÖVE side of the video benchmark: a 1280 x 720 window, vsync off, the video module on.
function love.conf(t)
  t.identity = "videobench"
  t.version = "11.4"
  t.console = false
  t.window.title = "videobench"
  t.window.width = 1280
  t.window.height = 720
  t.window.resizable = false
  t.window.vsync = 0
  t.window.msaa = 0
  t.modules.audio = false
  t.modules.sound = false
  t.modules.joystick = false
  t.modules.physics = false
  t.modules.touch = false
end
