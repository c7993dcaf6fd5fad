// What the sound fuzz targets share: the input written to a scratch directory that the storage
// chain mounts, so that the streams open it through OpenFileDirectly as the sound thread does.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace brio::fuzzing {

// Writes the input to <scratch>/<name> (the storage chain holds the scratch directory) and
// returns the storage path to open.
std::string WriteSoundInput(const char* name, const uint8_t* data, size_t size);

}  // namespace brio::fuzzing
