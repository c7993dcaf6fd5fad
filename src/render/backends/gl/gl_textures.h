// OpenGL texture creation and upload: blank textures and render-target textures, textures made
// from surfaces in the texel format `tex_16bit` asks for, and sub-rectangle uploads of the four layouts.
#pragma once

#include <GL/gl.h>
#include <GL/glext.h>  // Windows' gl.h stops at OpenGL 1.1

#include <cstdint>
#include <vector>

#include "render/render_backend.h"

namespace brio {

class Surface;

// Each of these leaves its new texture bound. `scratch` holds converted pixels between calls.
GLuint CreateGLBlankTexture(int width, int height, const BlankTextureOptions& options);
GLuint CreateGLTextureFromSurface(const Surface& surface, std::vector<uint8_t>* scratch);

// Uploads width × height pixels of `layout` at (x, y) of the bound texture.
void UploadGLTextureRect(int x, int y, int width, int height, const uint8_t* data, PixelLayout layout,
                         std::vector<uint8_t>* scratch);

}  // namespace brio
