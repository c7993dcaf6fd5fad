-- The anchor of bench/run-pacing.sh: a LÖVE window of the showcase's size, no vsync.
function love.conf(t)
  t.window.width = 1024
  t.window.height = 768
  t.window.vsync = 0
end
