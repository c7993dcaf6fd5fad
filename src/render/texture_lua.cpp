// texmgr_cache_image and texmgr_memory_info.
#include "render/texture_lua.h"

#include "render/texture_manager.h"
#include "script/script_arguments.h"

namespace brio {
namespace {

int TexmgrCacheImage(lua_State* L) {
  const char* name = OptStringArgument(L, 1);
  // A null name is replaced before the call, because a std::string must not be built from a null
  // pointer.
  GetTextureManager().CacheImage(name ? name : "");
  lua_pushnumber(L, 0);  // scripts get a number; its value means nothing
  return 1;
}

// Gives the script no result; besides logging, the call drops entries without hardware from the
// manager's loaded list.
int TexmgrMemoryInfo(lua_State* L) {
  GetTextureManager().MemoryInfo();
  return 0;
}

// Static storage keeps the table valid after TextureManagerFunctions has returned.
const ScriptFunction kTextureManagerFunctions[] = {
    {"texmgr_cache_image",
     Native<&TexmgrCacheImage>,
     {"name → number", "loads the image and keeps it loaded; the number means nothing"}},
    {"texmgr_memory_info",
     Native<&TexmgrMemoryInfo>,
     {"—", "writes every loaded texture (reference count, size, memory) to the log"}},
};

}  // namespace

ScriptFunctionFamily TextureManagerFunctions() {
  return {.title = "Texture manager (`texmgr_`)", .functions = kTextureManagerFunctions};
}

}  // namespace brio
