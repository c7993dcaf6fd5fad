-- Collision masks at the end of a run: a script mask loaded twice and released once is reported
-- with its remaining reference; a mask area's mask goes with its scene before the report.
function boot() end

function init()
  kept = gfx_collision_mask_load("masks/ring")
  local released = gfx_collision_mask_load("masks/ring")
  gfx_collision_mask_release(released)
  scene = NewCppScene()
  local layer = NewCppLayer()
  scene:AttachLayer(layer)
  local entity = NewCppEntity()
  layer:AttachEntity(entity)
  local area = NewCppMaskAreaComponent()
  entity:AttachComponent(area)
  area:SetMask("masks/area")
  log("mask area size " .. area:Width() .. " x " .. area:Height())
end

function update(dt) scene:Update(dt) end
function render() scene:Render() end
function destroy() end
