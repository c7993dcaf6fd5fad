// The RenderFiles adapter over the process-wide storage (the storage chain, its writable
// container and the operating system's flush); built only when the storage library is.
#pragma once

namespace brio {

// Installs the adapter as the render library's file access; the app calls it once storage exists.
void UseStorageForRenderFiles();

}  // namespace brio
