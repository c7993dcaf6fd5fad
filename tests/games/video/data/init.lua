-- Plays a two-second video once and another in a loop through the engine's start-up, frame loop
-- (a window resize rebuilds the renderer on the way) and shutdown, and logs when each stops
-- playing; a missing video leaves its component playing.
local scene, once, looping, missing
local time = 0
local finished_logged = false

function boot() end

function init()
  scene = NewCppScene()
  local layer = NewCppLayer()
  scene:AttachLayer(layer)
  local entity = NewCppEntity()
  layer:AttachEntity(entity)
  layer:SetRootEntity(entity)  -- a layer updates and draws the tree under its root
  once = NewCppVideoPlayerComponent()
  entity:AttachComponent(once)
  once:change_video("video/count")
  looping = NewCppVideoPlayerComponent()
  entity:AttachComponent(looping)
  looping:CppDeserialize({video = "video/count", loop = true, fullscreen = false})
  missing = NewCppVideoPlayerComponent()
  entity:AttachComponent(missing)
  missing:change_video("video/absent")
end

function update(dt)
  time = time + dt
  scene:Update(dt)
  if not once:is_playing() and not finished_logged then
    finished_logged = true
    local on_time = time >= 1.95 and time <= 2.1
    log(on_time and "video: finished on time" or string.format("video: finished at %.3f s", time))
  end
end

function render() scene:Render() end

function destroy()
  log(string.format("video: at the end the loop plays %s, the missing one %s", tostring(looping:is_playing()),
                    tostring(missing:is_playing())))
end
