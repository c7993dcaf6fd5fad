-- What the showcase's screens share: layers with a root entity, entities, components made from a
-- layout table, text labels, and buttons that answer the pointer.
ui = {}

-- A layer `id` with its root entity, attached to `scene`, at depth `z` when one is given.
function ui.new_layer(scene, id, z)
  local layer = NewCppLayer()
  layer:SetId(id)
  if z then layer:SetZIndex(z) end
  scene:AttachLayer(layer)
  local root = NewCppEntity()
  layer:AttachEntity(root)
  layer:SetRootEntity(root)
  return layer
end

-- An entity at (x, y) in `layer`.
function ui.new_entity(layer, x, y, id)
  local entity = NewCppEntity()
  if id then entity:SetId(id) end
  entity:SetXY(x, y)
  layer:AttachEntity(entity)
  return entity
end

-- A component of `class` ("BitmapComponent", ...) attached to `entity` and then given the keys of
-- `data`: attached first, so that keys that size a hit area find it.
function ui.attach(entity, class, data)
  local component = _G["NewCpp" .. class]()
  entity:AttachComponent(component)
  if data then component:CppDeserialize(data) end
  return component
end

-- A line of text centred on (x, y) in a TrueText font ("label30"), in a colour ("ffffff").
function ui.label(layer, x, y, font, text, colour)
  local entity = ui.new_entity(layer, x, y)
  local label = ui.attach(entity, "TextComponent", {font = font, text = text, align = "center vcenter"})
  if colour then label:SetColor(colour) end
  return entity, label
end

-- A button of `width` centred on (x, y): a framed label that grows and glows while the pointer is
-- over it, blips on the way in, and clicks and calls `on_click` when clicked. `ui.reset_buttons`
-- puts a list of them back at rest (a screen that comes back may have left one lit).
function ui.button(layer, x, y, width, text, on_click)
  local height = 64
  local button = ui.new_entity(layer, x, y, "button " .. text)
  local frame = {bitmap = "gfx/ui/button", w = width, h = height, cx = width / 2, cy = height / 2}
  ui.attach(button, "FluidBoxComponent", frame)
  frame.bitmap, frame.blending, frame.alpha = "gfx/ui/button_glow", "add", 0
  local glow = ui.attach(button, "FluidBoxComponent", frame)
  ui.attach(button, "TextComponent", {font = "label30", text = text, align = "center vcenter"})
  local area = ui.attach(button, "BoxAreaComponent",
                         {width = width, height = height, pivotX = width / 2, pivotY = height / 2})
  function area:OnMouseIn()
    button:SetScale("0=1 0.12=1.08")
    glow:SetAlpha("0=0 0.12=1")
    snd_play_sound("hover", 60)
  end
  function area:OnMouseOut()
    button:SetScale("0=1.08 0.12=1")
    glow:SetAlpha("0=1 0.12=0")
  end
  function area:OnLeftClick()
    snd_play_sound("click")
    on_click()
  end
  button.glow = glow
  return button
end

function ui.reset_buttons(buttons)
  for _, button in ipairs(buttons) do
    button:SetScale(1)
    button.glow:SetAlpha(0)
  end
end
