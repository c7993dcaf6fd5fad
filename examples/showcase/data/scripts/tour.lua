-- The engine tour: each of the engine's features on one screen, in sections that each build their
-- part once, then update and draw it: immediate drawing, the scene graph, the drawing components,
-- areas and visual components, sound, video, particle effects and text. Tab shows the text page, Esc goes back to
-- the menu. The tour is built the first time it is shown.
tour = {}

local sections = {}  -- drawn in this order; each has build(), and update(dt) and render() if it needs them
local built, text_page = false, false

-- A section that draws one scene, made by `fill(scene)`.
local function scene_section(fill)
  local section = {}
  function section.build()
    section.scene = NewCppScene()
    fill(section.scene)
  end
  function section.update(dt) section.scene:Update(dt) end
  function section.render() section.scene:Render() end
  return section
end

-- Graphics ------------------------------------------------------------------------------------
-- Sprites in three blend modes, boxes turned about their pivots, a polyline, and a render target
-- drawn into each frame and then shown as a textured quad. Top-left of the screen.
do
  local graphics = {target = nil, time = 0}

  local function render_target()
    if not graphics.target or not gfx_render_target(graphics.target, "203048", 1) then return end
    for i = 0, 3 do
      gfx_render_box(64, 64, 80 - i * 16, 80 - i * 16, 1, graphics.time * 40 + i * 15,
                     ({"ff4040", "40ff40", "4080ff", "ffff40"})[i + 1], 40 - i * 8, 40 - i * 8)
    end
    gfx_render_target()
    local corners = {{20, 200, 0, 0}, {148, 200, 1, 0}, {148, 328, 1, 1}, {20, 328, 0, 1}}
    local quad = {}
    for i, c in ipairs(corners) do
      quad[i] = {x = c[1], y = c[2], z = 0, u = c[3], v = c[4], alpha = 1, r = 1, g = 1, b = 1}
    end
    gfx_render_sprite_by_vertex_table(graphics.target, quad)
  end

  sections[#sections + 1] = {
    build = function() graphics.target = gfx_create_bitmap(128, 128, true) end,
    update = function(dt) graphics.time = graphics.time + dt end,
    render = function()
      gfx_render_box(10, 10, 480, 330, 1, 0, "181820")
      for row, mode in ipairs({"normal", "add", "max"}) do
        gfx_blending(mode)
        for i = 0, 5 do
          gfx_render_sprite("images/ball.png", nil, 20 + i * 22, 20 + (row - 1) * 50, 1, 0, 1.5, 1.5)
        end
      end
      gfx_blending("normal")
      for i = 0, 4 do
        gfx_render_box(240 + i * 50, 60, 36, 36, 0.5 + i * 0.1, i * 15, "30c0ff", 18, 18)
      end
      gfx_blending("add")
      gfx_render_box(220, 110, 120, 60, 0.6, 0, "ff3030")
      gfx_render_box(280, 130, 120, 60, 0.6, 0, "30ff30")
      gfx_blending("normal")
      gfx_reset_line_data()
      for i = 0, 20 do
        gfx_add_line_point(180 + i * 14, 260 + math.sin(i * 0.6 + graphics.time * 3) * 40)
      end
      gfx_render_line("ffdd00", 1)
      render_target()
    end,
  }
end

-- Scene graph ---------------------------------------------------------------------------------
-- Two layers: animated shapes behind, clickable buttons in front. The shapes move by interpolated
-- properties, timers and scheduled calls; the buttons answer clicks and hover through their box
-- areas, and a click cross-fades the music. Entities draw themselves in OnRender with
-- gfx_render_box.
do
  local colours = {"ff8000", "2080ff", "40d040", "e040e0", "f0e020"}
  local tracks = {"music/theme_a", "music/theme_b"}
  local playing = 1

  local function draw_box(entity, width, height, colour)
    local x, y = entity:XYAbs()
    gfx_render_box(x, y, width, height, entity:Alpha(), entity:AngleAbs(), colour,
                   width / 2, height / 2, entity:ScaleXAbs(), entity:ScaleYAbs())
  end

  local function add_shapes(layer)
    for i = 1, 10 do
      local shape = NewCppEntity()
      shape:SetId("shape" .. i)
      shape:CppDeserialize({
        x = string.format("loop ping 0=%d %d=%d", 60 + i * 20, 2 + i % 3, 960 - i * 30),
        y = string.format("loop ping cosine 0=%d 1.5=%d", 120 + i * 40, 160 + i * 40),
        angle = "loop 0=0 " .. (3 + i % 4) .. "=360",
        alpha = "loop ping 0=1 2=0.4",
        zIndex = i % 3,
      })
      shape.colour = colours[i % #colours + 1]
      function shape:OnRender() draw_box(self, 40, 40, self.colour) end
      -- every second a shape changes colour; the call repeats until it returns true
      function shape:recolour()
        self.colour = colours[math.random(#colours)]
        return false
      end
      shape:ScheduleCall("recolour", 1 + i * 0.1, true)
      layer:AttachEntity(shape)
      shape:CppDeserializeEnd()  -- once attached: the callbacks are looked up on the bound table
      -- a small moon turning around each shape shows the composed transforms
      local moon = NewCppEntity()
      moon:SetXY(40, 0)
      moon:SetScale(0.4)
      function moon:OnRender() draw_box(self, 40, 40, "ffffff") end
      layer:AttachEntity(moon)
      moon:CppDeserializeEnd()
      moon:CppSetParent(shape)
    end
  end

  local function switch_music()
    snd_play_sound("click")
    playing = 3 - playing
    snd_play_music(tracks[playing])
  end

  local function add_button(layer, index)
    local button = ui.new_entity(layer, 200 + index * 250, 660, "button" .. index)
    button.colour = colours[index]
    function button:OnRender() draw_box(self, 200, 60, self.colour) end
    button:CppDeserializeEnd()
    local area = NewCppBoxAreaComponent()
    area:SetSize(200, 60)
    area:SetPivot(100, 30)
    button:AttachComponent(area)
    function area:OnMouseIn()
      button:SetScale("0=1 0.15=1.1")
      snd_play_sound("hover", 60)
    end
    function area:OnMouseOut() button:SetScale("0=1.1 0.15=1") end
    function area:OnLeftClick()
      button:SetAngle("0=0 0.5=360")
      button.colour = colours[math.random(#colours)]
      log("showcase: " .. button:Id() .. " clicked")
      switch_music()
    end
  end

  sections[#sections + 1] = scene_section(function(scene)
    add_shapes(ui.new_layer(scene, "shapes", 0))
    local buttons = ui.new_layer(scene, "buttons", 1)
    for i = 1, 3 do add_button(buttons, i) end
  end)
end

-- Drawing components ---------------------------------------------------------------------------
-- A row of pictures from the engine's drawing components: a bitmap whose crop opens and closes,
-- a tinted additive copy of it, an animated bitmap that loops "idle" and plays a queued ping-pong
-- "bounce" every few seconds, and one grid per deformation: water, bend and a left skew.
do
  local function add_bitmaps(layer)
    local holder = ui.new_entity(layer, 110, 450)
    local card = ui.attach(holder, "BitmapComponent", {bitmap = "gfx/components/card.png", autoPivot = true})
    local crop = 0
    function holder:breathe()
      crop = (crop + 4) % 80
      card:SetCrop(crop, 0, crop, 0)
      return false
    end
    holder:ScheduleCall("breathe", 0.05, true)
    holder:CppDeserializeEnd()

    ui.attach(ui.new_entity(layer, 290, 450), "BitmapComponent",
              {bitmap = "gfx/components/card.png", autoPivot = true, color = "#ff6040", blending = "add",
               alpha = "loop ping 0=0.3 1=1"})
  end

  local function add_spinner(layer)
    local entity = ui.new_entity(layer, 440, 450)
    local spinner = ui.attach(entity, "AnimatedBitmapComponent",
                              {dataFile = "anim/spinner.txt", autoPivot = true, scale = 2})
    spinner:SetAutoPivot(true)
    function entity:bounce()
      spinner:play_animation("bounce", false)
      spinner:queue_animation("idle", true)
      return false
    end
    entity:ScheduleCall("bounce", 3, true)
    entity:CppDeserializeEnd()
  end

  local function add_grid(layer, x, fx)
    ui.attach(ui.new_entity(layer, x, 450), "AnimatedGridComponent",
              {bitmap = "gfx/components/flag.png", rows = 8, columns = 4, fx = fx, range = 10, speed = 3,
               bpivotx = 60, bpivoty = 160, pivotX = 60, pivotY = 80})
  end

  sections[#sections + 1] = scene_section(function(scene)
    local layer = ui.new_layer(scene, "components")
    add_bitmaps(layer)
    add_spinner(layer)
    add_grid(layer, 600, "water")
    add_grid(layer, 760, "bend")
    add_grid(layer, 920, "skewl")
  end)
end

-- Areas and visual components ------------------------------------------------------------------
-- A layer of the other components: a fluid box framing a rectangle that a fader pulses, a
-- textured quad, a circle and a mask area that answer clicks (with pass-through over a
-- full-screen area that counts the clicks reaching the background), and a script-drawn
-- component. In developer mode, hold F5 to see the hit areas.
do
  local background_clicks = 0

  local function add_panel(layer)
    local panel = ui.new_entity(layer, 510, 190, "panel")
    -- the frame first: components draw in the order they were attached
    ui.attach(panel, "FluidBoxComponent", {bitmap = "gfx/areas/frame", fit_to_component = "face", padding = 12,
                                           excludeFromArea = true})
    ui.attach(panel, "RectangleComponent", {id = "face", x = 12, y = 12, width = 276, height = 66, color = "2040a0"})
    local glow = ui.new_entity(layer, 522, 202, "glow")
    ui.attach(glow, "RectangleComponent", {width = 276, height = 66, color = "ffffff", blending = "add"})
    ui.attach(glow, "FaderComponent", {minOpacity = 0, maxOpacity = 0.4, frequency = 0.5})
    panel:PrepareComponents()
  end

  local function add_targets(layer)
    local quad_entity = ui.new_entity(layer, 830, 60, "quad")
    local quad = ui.attach(quad_entity, "TexturedQuadComponent", {bitmap = "gfx/areas/frame", width = 90, height = 90})
    local quad_area = ui.attach(quad_entity, "BoxAreaComponent", {autoSize = true})
    quad_entity:PrepareComponents()
    function quad_area:OnLeftClick() quad:SetAngle("0=0 0.4=90") end

    local disc = ui.new_entity(layer, 960, 215, "disc")
    local painter = NewCppLuaComponent()
    painter.colour = "40d040"
    function painter:OnRender() gfx_render_box(960, 215, 70, 70, 1, 45, self.colour, 35, 35) end
    disc:AttachComponent(painter)
    painter:CppDeserializeEnd()  -- once attached, as for entities
    local circle = ui.attach(disc, "CircleAreaComponent", {radius = 45})
    circle:SetPassThrough(true)
    function circle:OnLeftClick() painter.colour = painter.colour == "40d040" and "f0e020" or "40d040" end

    local blob = ui.new_entity(layer, 900, 280, "blob")
    ui.attach(blob, "TexturedQuadComponent", {bitmap = "gfx/areas/blob", width = 96, height = 64})
    local mask = ui.attach(blob, "MaskAreaComponent", {mask = "gfx/areas/blob"})
    function mask:OnLeftClick() blob:SetAlpha(blob:Alpha() < 1 and 1 or 0.5) end

    local backdrop_entity = ui.new_entity(layer, 0, 0, "backdrop")
    backdrop_entity:SetZIndex(-1)
    local everywhere = ui.attach(backdrop_entity, "FullScreenAreaComponent")
    function everywhere:OnLeftClick()
      background_clicks = background_clicks + 1
      log("showcase: background clicks " .. background_clicks)
    end
  end

  sections[#sections + 1] = scene_section(function(scene)
    local layer = ui.new_layer(scene, "visuals")
    add_panel(layer)
    add_targets(layer)
  end)
end

-- Video ------------------------------------------------------------------------------------------
-- A two-second test card that loops, drawn at its own size (a sized video lies to the left of its
-- entity), and an orb whose frames carry their alpha in their right half, drifting over the scene
-- at the front. Both were made by make-videos.sh with ffmpeg.
do
  local function add_video(layer, x, y, data)
    local entity = ui.new_entity(layer, x, y)
    ui.attach(entity, "VideoPlayerComponent", data)
    return entity
  end

  sections[#sections + 1] = scene_section(function(scene)
    local layer = ui.new_layer(scene, "video", 2)
    add_video(layer, 212, 530, {video = "video/loop", fullscreen = false, loop = true})
    local orb = add_video(layer, 0, 0, {video = "video/orb", fullscreen = false, loop = true, alphaChannel = true})
    orb:CppDeserialize({x = "loop ping cosine 0=200 6=900", y = "loop ping cosine 0=330 2.5=430"})
  end)
end

-- Particle effects ----------------------------------------------------------------------------
-- Three particle components, each holding an effect file of data/fx: a fire flowing upwards, a
-- burst thrown out every two seconds, and sparks born on the pixels of a ring image. The fire's
-- entity sways, and its particles stay behind in the layer's space as it moves.
do
  local function add_effect(layer, id, file, x, y)
    local entity = ui.new_entity(layer, x, y, id)
    local effect = ui.attach(entity, "ParticleComponent", {particle = file})
    effect:CppDeserializeEnd()
    return entity
  end

  sections[#sections + 1] = scene_section(function(scene)
    local layer = ui.new_layer(scene, "particles")
    local fire = add_effect(layer, "fire", "fx/fire.fx", 560, 150)
    fire:SetX("loop ping cosine 0=540 2=580")
    add_effect(layer, "burst", "fx/burst.fx", 660, 85)
    add_effect(layer, "ring", "fx/ring.fx", 760, 90)
  end)
end

-- Text ----------------------------------------------------------------------------------------
-- Labels in the built-in debug font on the main page, and a page of text (Tab shows it): a
-- bitmap font, TrueText lines with each layer effect of their font definitions (fonts/*.fn2), a
-- wrapped paragraph in each alignment and a Japanese line broken between its ideographs.
local paragraph = "Brio lays a whole text block out, rasterises it once into its glyph cache and " ..
                  "draws it as one quad, so this paragraph costs one sprite a frame."
local labels = {
  {14, 316, "Sprites, blend modes, boxes, a polyline, a render target"},
  {14, 392, "Drawing components: bitmap, crop, animation, grids"},
  {516, 172, "Areas and visual components (click them)"},
  {14, 752, "Tab: the text page    Esc: the menu    F2: frame rate    F5 (hold): hit areas"},
}

sections[#sections + 1] = {
  build = function() gfx_load_font("fonts/title*.txt") end,
  render = function()
    for _, label in ipairs(labels) do
      gfx_render_simple_text(label[1] + 1, label[2] + 1, label[3], "000000", 0.6)
      gfx_render_simple_text(label[1], label[2], label[3], "ffffff", 1)
    end
  end,
}

local function render_text_page()
  gfx_render_box(0, 0, 1024, 768, 1, 0, "141824")
  gfx_render_simple_text(24, 24, "The text page (Tab goes back)", "ffe080", 1)
  gfx_render_text("title24", 24, 50, "A bitmap font: DejaVu Sans Bold at 24")
  gfx_render_text("sans28", 24, 96, "TrueText: DejaVu Sans at 28, kerned: AVAWAY To")
  gfx_render_text("outlined32", 24, 140, "Outlined layer")
  gfx_render_text("shadow32", 360, 140, "Blurred shadow")
  gfx_render_text("gradient32", 680, 140, "Gradient fill")
  gfx_render_text("spaced24", 24, 196, "Letter and word spacing")
  local aligns = {{"left", 24}, {"center", 512}, {"right", 1000}}
  for i, a in ipairs(aligns) do
    gfx_render_simple_text(i == 1 and 24 or (i == 2 and 440 or 700), 250, "align " .. a[1], "a0a0c0", 1)
    gfx_render_text("sans16", a[2], 270, paragraph, a[1], 300, 0, "e0e0e0", 1)
  end
  gfx_render_text("cjk24", 24, 400, "吾輩は猫である。名前はまだ無い。どこで生れたかとんと見当がつかぬ。", "left", 420)
  local w, h = gfx_text_size("sans16", paragraph, "left", 300)
  gfx_render_simple_text(24, 520, string.format("gfx_text_size of the paragraph at 300: %d x %d", w, h),
                         "a0a0c0", 1)
end

-- The screen ------------------------------------------------------------------------------------

function tour.enter()
  text_page = false
  if built then return end
  built = true
  for _, section in ipairs(sections) do section.build() end
end

function tour.update(dt)
  if kbd_struck("esc") then show_screen(menu) end
  if kbd_struck("tab") then text_page = not text_page end
  for _, section in ipairs(sections) do
    if section.update then section.update(dt) end
  end
end

function tour.render()
  if text_page then
    render_text_page()
    return
  end
  for _, section in ipairs(sections) do
    if section.render then section.render() end
  end
end
