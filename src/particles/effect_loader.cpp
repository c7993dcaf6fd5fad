// The effect and generator files: the table of generator entries, the two forms of track keys,
// sprites and texture coordinates, shape masks read from images, and the defaults.
#include "particles/effect_loader.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "base/report.h"
#include "base/report_sources.h"
#include "render/image_loader.h"
#include "render/texture_manager.h"
#include "storage/path.h"

namespace brio {
namespace {

// What the entries of one generator share while they are read.
struct GeneratorReading {
  explicit GeneratorReading(ParticleGenerator& target) : generator(target) {}
  ParticleGenerator& generator;
  bool has_sprite_frame = false;  // the half sizes below are a sprite's
  float sprite_half_width = 0, sprite_half_height = 0;
  std::vector<size_t> centred_frames;  // "coords" frames read before any sprite
};

// One key: its time, then value 0, and value 1 and 2 when given (else the value before).
void ReadKey(ParconCursor& cursor, int value_count, KeyTrack& track, float& extended) {
  float time = cursor.NextFloat(0);
  float values[3];
  values[0] = cursor.NextFloat(0);
  values[1] = value_count >= 2 && cursor.HasNextString() ? cursor.NextFloat(0) : values[0];
  values[2] = value_count >= 3 && cursor.HasNextString() ? cursor.NextFloat(0) : values[1];
  track.Insert(SecondsToMs(time), values);
  extended = std::max(extended, time);
}

// Whether the list's first value is itself a list: the list then holds keys, not a key.
bool HoldsKeyLists(const ParconList& list) {
  return list.items.size() > 1 && list.items[1].kind == ParconItemKind::kList;
}

// A track entry: one flat key after the name, or key lists (which may hold key lists again),
// read depth first without recursion so that deep nesting cannot exhaust the stack.
void ReadTrack(const ParconCursor& entry, int value_count, KeyTrack& track, float& extended) {
  if (!HoldsKeyLists(entry.list())) {
    ParconCursor key = entry;
    ReadKey(key, value_count, track, extended);
    return;
  }
  std::vector<ParconCursor> pending{entry};
  while (!pending.empty()) {
    if (!pending.back().Advance()) {
      pending.pop_back();
      continue;
    }
    const ParconList* item = pending.back().CurrentList();
    if (!item) continue;  // values that are not lists are skipped
    ParconCursor key(*item);
    if (HoldsKeyLists(*item)) {
      pending.push_back(key);
    } else {
      ReadKey(key, value_count, track, extended);
    }
  }
}

// min [max]: max is min when absent.
ValueRange ReadRange(ParconCursor& entry) {
  ValueRange range;
  range.min = entry.NextFloat(0);
  range.max = entry.HasNextString() ? entry.NextFloat(0) : range.min;
  return range;
}

// One frame and one held image per sprite name. A name the texture manager does not have (it
// warns) adds neither: the generator draws with the sprites it has.
void ReadSprites(ParconCursor& entry, GeneratorReading& reading) {
  ParticleGenerator& generator = reading.generator;
  while (entry.Advance()) {
    const std::string* name = entry.CurrentString();
    if (!name || !HasTextureManager()) continue;
    ImageHandle image = GetTextureManager().GetImage(generator.image_set_prefix + "/" + *name);
    if (!image || !image->texture || image->texture->width <= 0 || image->texture->height <= 0) continue;
    float texture_width = float(image->texture->width), texture_height = float(image->texture->height);
    SpriteFrame frame{float(image->left) / texture_width,       float(image->top) / texture_height,
                      float(image->right) / texture_width,      float(image->bottom) / texture_height,
                      float(image->right - image->left) * 0.5f, float(image->bottom - image->top) * 0.5f};
    generator.frames.push_back(frame);
    generator.images.push_back(std::move(image));
    reading.has_sprite_frame = true;
    reading.sprite_half_width = frame.half_width;
    reading.sprite_half_height = frame.half_height;
  }
}

// A frame with these texture coordinates and the pivot of the last sprite before it; before any
// sprite, the pivot is the centre of the particle's square (set once every entry is read).
void ReadCoords(ParconCursor& entry, GeneratorReading& reading) {
  SpriteFrame frame;
  frame.u_left = entry.NextFloat(0);
  frame.v_top = entry.NextFloat(0);
  frame.u_right = entry.NextFloat(0);
  frame.v_bottom = entry.NextFloat(0);
  frame.half_width = reading.sprite_half_width;
  frame.half_height = reading.sprite_half_height;
  if (!reading.has_sprite_frame) reading.centred_frames.push_back(reading.generator.frames.size());
  reading.generator.frames.push_back(frame);
}

// The byte of a pixel (bytes R, G, B, A) that the entry name's suffix after "shape_mask" selects;
// the suffix may be written with an underscore ("shape_mask_green").
int ShapeMaskChannel(std::string_view suffix) {
  if (!suffix.empty() && suffix.front() == '_') suffix.remove_prefix(1);
  if (ParconNameEquals(suffix, "green")) return 1;
  if (ParconNameEquals(suffix, "blue")) return 2;
  if (ParconNameEquals(suffix, "alpha")) return 3;
  return 0;
}

// Emission points from the pixels of an image whose selected channel is above 31, spread over
// width × height (by default the image's size less one pixel) around the emitter. An image that
// cannot be loaded adds no points.
void ReadShapeMask(ParconCursor& entry, const std::string& entry_name, ParticleGenerator& generator) {
  int channel = ShapeMaskChannel(std::string_view(entry_name).substr(10));
  const std::string* name = entry.NextString();
  if (!name) return;
  std::string file = NormalizePathLower(*name);
  if (GetExtensionFromPath(file).empty()) file += ".png";
  DecodedImage image;
  if (!LoadImage(file, &image) || image.pixels.empty()) return;
  const int w = image.width, h = image.height;
  float width = float(w - 1), height = float(h - 1);
  if (entry.HasNextString() && w >= 2) width = entry.NextFloat(0);
  if (h >= 2) {
    if (entry.HasNextString()) {
      height = entry.NextFloat(0);
    } else if (w >= 2) {
      height = width / float(w - 1) * float(h - 1);  // the image's aspect
    }
  }
  for (int row = 0; row < h; ++row) {
    for (int column = 0; column < w; ++column) {
      const uint32_t& pixel = image.pixels[size_t(row) * size_t(w) + size_t(column)];
      if (reinterpret_cast<const uint8_t*>(&pixel)[channel] <= 31) continue;
      float x = w > 1 ? float(column) / float(w - 1) * width - width / 2 : 0;
      float y = h > 1 ? float(row) / float(h - 1) * height - height / 2 : 0;
      generator.shape_points.push_back({x, y});
    }
  }
}

void ReadBlending(ParconCursor& entry, ParticleGenerator& generator) {
  const std::string* word = entry.NextString();
  if (!word) return;
  if (*word == "add") generator.blending = ParticleBlending::kAdd;
  if (*word == "alpha") generator.blending = ParticleBlending::kNormal;
  if (*word == "subtr") generator.blending = ParticleBlending::kSubtract;
}

// A pool of the given size; none for a negative one, and at most kMaxParticles records.
void ReadParticleLimit(ParconCursor& entry, ParticleGenerator& generator) {
  int count = entry.NextInt();
  if (count > ParticleGenerator::kMaxParticles) {
    ReportWarning(report_source::kParticles, __LINE__,
                  "particle_limit %d in %s is above the largest pool, %d particles are kept", count,
                  entry.list().file->c_str(), ParticleGenerator::kMaxParticles);
  }
  generator.AllocatePool(count);
}

// clang-format off
enum class Entry {
  kAlpha, kColor, kScale, kSpin, kFlow, kBurst, kDirection, kRotation, kVelocity, kGravity, kRadial,
  kTangential, kAngle, kSet, kSprite, kCoords, kBlending, kLimit, kRelativeDirection, kRelativeRotation,
  kLooped,
};
const struct { const char* name; Entry entry; } kEntries[] = {
    {"particle_alpha", Entry::kAlpha},           {"particle_color", Entry::kColor},
    {"particle_scale", Entry::kScale},           {"particle_spin", Entry::kSpin},
    {"flow", Entry::kFlow},                      {"burst", Entry::kBurst},
    {"starting_direction", Entry::kDirection},   {"starting_rotation", Entry::kRotation},
    {"starting_velocity", Entry::kVelocity},     {"gravity", Entry::kGravity},
    {"radial_acceleration", Entry::kRadial},     {"tangential_acceleration", Entry::kTangential},
    {"generator_angle", Entry::kAngle},          {"set", Entry::kSet},
    {"sprite", Entry::kSprite},                  {"coords", Entry::kCoords},
    {"blending", Entry::kBlending},              {"particle_limit", Entry::kLimit},
    {"relative_direction", Entry::kRelativeDirection}, {"relative_rotation", Entry::kRelativeRotation},
    {"looped", Entry::kLooped},
};
// clang-format on

void ReadEntry(Entry kind, ParconCursor& entry, GeneratorReading& reading) {
  ParticleGenerator& g = reading.generator;
  switch (kind) {
    case Entry::kAlpha:
      return ReadTrack(entry, 1, g.alpha_track, g.lifetime);
    case Entry::kColor:
      return ReadTrack(entry, 3, g.color_track, g.lifetime);
    case Entry::kScale:
      return ReadTrack(entry, 1, g.scale_track, g.lifetime);
    case Entry::kSpin:
      return ReadTrack(entry, 1, g.spin_track, g.lifetime);
    case Entry::kFlow:
      return ReadTrack(entry, 1, g.flow_track, g.duration);
    case Entry::kBurst:
      return ReadTrack(entry, 1, g.burst_track, g.duration);
    case Entry::kDirection:
      return ReadTrack(entry, 2, g.direction_track, g.duration);
    case Entry::kRotation:
      return ReadTrack(entry, 2, g.rotation_track, g.duration);
    case Entry::kVelocity:
      return ReadTrack(entry, 2, g.velocity_track, g.duration);
    case Entry::kGravity:
      g.gravity = ReadRange(entry);
      return;
    case Entry::kRadial:
      g.radial = ReadRange(entry);
      return;
    case Entry::kTangential:
      g.tangential = ReadRange(entry);
      return;
    case Entry::kAngle:
      g.SetAngle(entry.NextFloat(0));
      return;
    case Entry::kSet:
      if (const std::string* prefix = entry.NextString()) g.image_set_prefix += *prefix;
      return;
    case Entry::kSprite:
      return ReadSprites(entry, reading);
    case Entry::kCoords:
      return ReadCoords(entry, reading);
    case Entry::kBlending:
      return ReadBlending(entry, g);
    case Entry::kLimit:
      return ReadParticleLimit(entry, g);
    case Entry::kRelativeDirection:
      g.relative_direction = entry.NextInt() != 0;
      return;
    case Entry::kRelativeRotation:
      g.relative_rotation = entry.NextInt() != 0;
      return;
    case Entry::kLooped:
      g.looped = entry.NextInt() != 0;
      return;
  }
}

// Handles one entry by its name (any case); unknown names are ignored.
void ReadNamedEntry(const ParconList& list, GeneratorReading& reading) {
  ParconCursor entry(list);
  const std::string* name = entry.ListName();
  if (!name) return;
  if (ParconNameEquals(std::string_view(*name).substr(0, 10), "shape_mask")) {
    return ReadShapeMask(entry, *name, reading.generator);
  }
  for (const auto& known : kEntries) {
    if (entry.ListNameIs(known.name)) return ReadEntry(known.entry, entry, reading);
  }
}

void FillDefaults(ParticleGenerator& generator, const GeneratorReading& reading) {
  const float one[3] = {1, 1, 1};
  for (KeyTrack* track : {&generator.scale_track, &generator.alpha_track, &generator.color_track}) {
    if (track->empty()) track->Insert(0, one);
  }
  if (generator.lifetime == 0) generator.lifetime = 1;
  if (generator.duration == 0) generator.duration = 1;
  if (generator.frames.empty()) generator.frames.push_back(SpriteFrame{0, 0, 1, 1, 0, 0});
  const Image* image = generator.images.empty() ? nullptr : generator.images.front().get();
  float half_side = image ? float(image->right - image->left) * 0.5f : 0;
  for (size_t index : reading.centred_frames) {
    generator.frames[index].half_width = generator.frames[index].half_height = half_side;
  }
}

}  // namespace

void ParseGenerator(ParticleGenerator& generator, ParconCursor cursor) {
  GeneratorReading reading(generator);
  while (cursor.Advance()) {
    if (const ParconList* list = cursor.CurrentList()) ReadNamedEntry(*list, reading);
  }
  FillDefaults(generator, reading);
}

std::unique_ptr<ParticleGenerator> LoadGenerator(const std::string& file) {
  ParconReader reader;
  if (!reader.Open(file))
    ReportError(report_source::kParcon, __LINE__, "Parcon Error: Cannot find file %s!", file.c_str());
  auto generator = std::make_unique<ParticleGenerator>();
  ParseGenerator(*generator, ParconCursor(reader.ParseRoot()));
  return generator;
}

std::unique_ptr<ParticleEffect> ReadEffect(const ParconList& root) {
  auto effect = std::make_unique<ParticleEffect>();
  ParconCursor top(root);
  while (top.Advance()) {
    const ParconList* list = top.CurrentList();
    if (!list) continue;
    ParconCursor entry(*list);
    if (!entry.ListNameIs("generator")) continue;
    if (list->items.size() < 2 || list->items[1].kind == ParconItemKind::kList) {
      auto generator = std::make_unique<ParticleGenerator>();
      ParseGenerator(*generator, entry);
      effect->generators.push_back(std::move(generator));
    } else if (list->items[1].text) {
      effect->generators.push_back(LoadGenerator(*list->items[1].text));
    }
  }
  if (effect->generators.empty()) return nullptr;
  return effect;
}

std::unique_ptr<ParticleEffect> LoadEffect(const std::string& file) {
  ParconReader reader;
  if (!reader.Open(file)) return nullptr;
  return ReadEffect(reader.ParseRoot());
}

}  // namespace brio
