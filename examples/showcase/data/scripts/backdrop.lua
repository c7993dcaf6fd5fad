-- The night sky behind the menu and the game: a gradient stretched over the screen, stars that
-- twinkle through fader components, and a few large faint orbs rising slowly with additive
-- blending, moved by their own OnUpdate.
backdrop = {}

local scene

local function add_stars(layer, count)
  for i = 1, count do
    local star = ui.new_entity(layer, math.random(0, 1023), math.random(0, 700))
    star:SetScale(0.4 + math.random() * 0.9)
    ui.attach(star, "BitmapComponent", {bitmap = "gfx/ui/star.png", autoPivot = true})
    ui.attach(star, "FaderComponent", {minOpacity = 0.15, maxOpacity = 0.9, frequency = 0.2 + math.random() * 0.5,
                                       phaseShift = math.random() * 2})
  end
end

local function add_glows(layer, count)
  local colours = {"5070ff", "a040ff", "30c0ff", "ff50a0"}
  for i = 1, count do
    local glow = ui.new_entity(layer, 80 + (i - 1) * 170, 100 + ((i * 137) % 600))
    glow:SetScale(3 + (i % 3))
    glow:SetAlpha(0.12 + 0.04 * (i % 3))
    ui.attach(glow, "BitmapComponent", {bitmap = "gfx/game/orb.png", autoPivot = true, blending = "add",
                                        color = colours[i % #colours + 1]})
    glow.speed = 12 + 6 * (i % 4)
    function glow:OnUpdate(dt)
      local x, y = self:XY()
      y = y - self.speed * dt
      if y < -150 then y = 920 end
      self:SetY(y)
    end
    glow:CppDeserializeEnd()
  end
end

function backdrop.build()
  scene = NewCppScene()
  local layer = ui.new_layer(scene, "sky")
  local sky = ui.new_entity(layer, 0, 0)
  ui.attach(sky, "TexturedQuadComponent", {bitmap = "gfx/ui/sky", width = 1024, height = 768})
  add_glows(layer, 6)
  add_stars(layer, 90)
end

function backdrop.update(dt) scene:Update(dt) end
function backdrop.render() scene:Render() end
