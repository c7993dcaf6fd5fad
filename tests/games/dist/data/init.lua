-- Started from a distribution: the script comes out of data.pck or data.pak.
function boot() end
function init() log("dist game: init ran") end
function update(dt) end
function render() end
