-- The Brio showcase: each of the engine's features on one screen.

function boot()
end

function init()
end

function update(dt)
end

function render()
end
