// A look at an Ogg Vorbis file's comment header before the decoder reads it: stb_vorbis trusts
// the header's counts and lengths and crashes on its failure path when they are absurd.
#pragma once

#include <cstdio>

namespace brio {

// Reads the Ogg pages from the file's current position up to the end of the second packet (the
// comment header) and puts the position back. False when that packet is cut short or claims
// more comments, or longer ones, than it holds.
bool IsVorbisCommentHeaderSound(std::FILE* file);

}  // namespace brio
