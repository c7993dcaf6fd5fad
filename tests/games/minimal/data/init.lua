-- The smallest game: every callback, and a frame count the expectations can see.
frames = 0

function boot() end
function init() end
function update(dt) frames = frames + 1 end
function render() end
function destroy() end
