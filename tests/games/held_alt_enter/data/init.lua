-- Alt+Enter held for a second and a half toggles full screen once: the rebuilt window hears the
-- held Enter as repeats, never as a new press. Pressed again after its release, it toggles again.
local repeats = 0

function boot() end
function init() end

function update(dt)
  if kbd_struck("enter") then log("struck enter") end
  if kbd_repeat("enter") and not kbd_struck("enter") then repeats = repeats + 1 end
  if kbd_struck("Q") then
    log("enter repeated while held: " .. (repeats > 0 and "yes" or "no"))
    sys_exit()
  end
end

function render() gfx_render_box(0, 0, 320, 240, 1, 0, "2060c0") end

function recreate()
  local _, _, full_screen = gfx_current_mode()
  log("recreated, full screen: " .. tostring(full_screen))
end
