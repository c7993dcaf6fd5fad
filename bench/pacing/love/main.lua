-- The same work as a capped Brio frame: draw a few shapes, 60 frames a second. LÖVE has no frame
-- cap of its own, so the loop sleeps until the next frame is due, as games written for it do.
local period, next_frame = 1 / 60, 0
local t = 0

function love.update(dt) t = t + dt end

function love.draw()
  for i = 0, 20 do
    love.graphics.rectangle("fill", 20 + i * 40, 300 + math.sin(t * 3 + i) * 40, 30, 30)
  end
end

function love.run()
  love.load = love.load or function() end
  love.timer.step()
  next_frame = love.timer.getTime()
  return function()
    love.event.pump()
    for name in love.event.poll() do
      if name == "quit" then return 0 end
    end
    love.update(love.timer.step())
    love.graphics.origin()
    love.graphics.clear(0, 0, 0)
    love.draw()
    love.graphics.present()
    next_frame = next_frame + period
    local wait = next_frame - love.timer.getTime()
    if wait > 0 then love.timer.sleep(wait) else next_frame = love.timer.getTime() end
  end
end
