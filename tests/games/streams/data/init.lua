-- print goes to standard output; a warning reaches standard error; plain log lines do not.
function boot() print("printed at boot") end
function init() gfx_release_bitmap() end
function update(dt) end
function render() end
