-- The Brio showcase: each of the engine's features on one screen.

function boot()
end

function init()
  -- A save goes to the per-user writable directory and loads back as it was written.
  file_save("showcase.sav", "saved by the showcase")
  showcase_save = file_load("showcase.sav")
end

function update(dt)
end

function render()
end
