-- F12 in a window takes a screenshot and toggles the borderless window over the desktop; every
-- screenshot holds the frame, whichever way the window goes.
function boot() end
function init() end

function update(dt)
  if kbd_struck("Q") then sys_exit() end
end

function render()
  gfx_render_box(0, 0, 320, 240, 1, 0, "ff8000")
  gfx_render_box(0, 0, 40, 30, 1, 0, "0000ff")  -- the top-left corner shows which way is up
end
