-- The work of bench/pacing/love in Brio: a few boxes moving, 60 updates a second.
local t = 0
function boot() end
function init() end
function update(dt)
  t = t + dt
  if math.floor(t) ~= math.floor(t - dt) then print(timer_fps() .. " fps") end
end
function render()
  for i = 0, 20 do gfx_render_box(20 + i * 40, 300 + math.sin(t * 3 + i) * 40, 30, 30) end
end
