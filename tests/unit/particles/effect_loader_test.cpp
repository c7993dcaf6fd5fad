// Effect and generator files: every generator entry and its defaults, the two forms of track
// keys, sprites and coordinates, shape masks from real images, effect files with inline and named
// generators, and the fatal and silent failures.
#include <gtest/gtest.h>

#include <functional>

#include "particle_fixture.h"

namespace brio::testing {
namespace {

// Passes short texts through the fixture's Generator and Effect, which write them to a file and
// load it, then checks the fields of the loaded objects. Times in the text are seconds, while
// track keys and evaluation use milliseconds, so a key written as 0.5 is evaluated at 500. Images
// are made before the text that names them is loaded, because frames and emission points are
// already filled in when the loader returns. Fatal failures are checked twice, by the exception
// and by the report text.
float First(const KeyTrack& track, int time) { return track.EvaluateFirst(time); }

TEST_F(ParticleTest, ReadsEveryGeneratorEntry) {
  struct Case {
    const char* what;
    std::string entries;
    std::function<void(const ParticleGenerator&)> check;
  };
  // Each row loads a generator from its own entries alone, so whatever a row does not name keeps
  // its default.
  const Case cases[] = {
      {"defaults", "",
       [](const ParticleGenerator& g) {
         EXPECT_FLOAT_EQ(g.lifetime, 1);
         EXPECT_FLOAT_EQ(g.duration, 1);
         EXPECT_FLOAT_EQ(First(g.alpha_track, 0), 1);
         EXPECT_FLOAT_EQ(First(g.scale_track, 0), 1);
         float colour[3];
         g.color_track.Evaluate(0, colour);
         EXPECT_EQ(colour[0] + colour[1] + colour[2], 3);
         EXPECT_TRUE(g.spin_track.empty() && g.flow_track.empty() && g.burst_track.empty());
         EXPECT_TRUE(g.pool().empty());
         // The assertion guards the index below. On failure it leaves only this lambda, and the
         // table goes on with the next row.
         ASSERT_EQ(g.frames.size(), 1u);
         EXPECT_EQ(g.frames[0].u_right, 1);
         EXPECT_EQ(g.frames[0].half_width, 0);
         EXPECT_TRUE(g.active && g.idle && g.looped);
         EXPECT_EQ(g.blending, ParticleBlending::kNormal);
       }},
      {"flat flow keeps the first value", "(flow 0 10 20)",
       [](const ParticleGenerator& g) {
         // The text reads as time 0 and value 10; the 20 is dropped and makes no second key.
         ASSERT_EQ(g.flow_track.keys().size(), 1u);
         EXPECT_EQ(g.flow_track.keys()[0].time, 0);
         EXPECT_FLOAT_EQ(First(g.flow_track, 0), 10);
       }},
      {"keyed alpha extends the lifetime", "(particle_alpha [0 0] [0.2 1] [2.5 0])",
       [](const ParticleGenerator& g) {
         EXPECT_EQ(g.alpha_track.keys().size(), 3u);
         // 100 ms is halfway from the key at 0 ms (0) to the key at 200 ms (1), hence 0.5.
         EXPECT_FLOAT_EQ(First(g.alpha_track, 100), 0.5f);
         // The last alpha key, at 2.5 s, stretches the lifetime from its default of 1. The
         // duration does not follow this track.
         EXPECT_FLOAT_EQ(g.lifetime, 2.5f);
         EXPECT_FLOAT_EQ(g.duration, 1);
       }},
      {"key lists inside key lists", "(particle_scale [[0 1] [1 3]] [2 5])",
       [](const ParticleGenerator& g) {
         EXPECT_EQ(g.scale_track.keys().size(), 3u);
         // The nested list adds its two keys to the same track. 1500 ms lies midway between 3 at
         // 1000 ms and 5 at 2000 ms, so the value is 4.
         EXPECT_FLOAT_EQ(First(g.scale_track, 1500), 4);
       }},
      {"same time twice: the later wins", "(burst [0.5 3] [0.5 7])",
       [](const ParticleGenerator& g) {
         ASSERT_EQ(g.burst_track.keys().size(), 1u);
         EXPECT_FLOAT_EQ(First(g.burst_track, 500), 7);
       }},
      {"a single colour value is grey", "(particle_color 0 0.25)",
       [](const ParticleGenerator& g) {
         float colour[3];
         g.color_track.Evaluate(0, colour);
         EXPECT_FLOAT_EQ(colour[0], 0.25f);
         EXPECT_FLOAT_EQ(colour[1], 0.25f);
         EXPECT_FLOAT_EQ(colour[2], 0.25f);
       }},
      {"two colour values repeat the second", "(particle_color 0 0.1 0.5)",
       [](const ParticleGenerator& g) {
         float colour[3];
         g.color_track.Evaluate(0, colour);
         EXPECT_FLOAT_EQ(colour[2], 0.5f);
       }},
      {"ranges extend the duration", "(starting_velocity [0 50 100] [3 10])",
       [](const ParticleGenerator& g) {
         float range[3];
         g.velocity_track.Evaluate(0, range);
         // A range key stores its minimum in the first element and its maximum in the second.
         EXPECT_FLOAT_EQ(range[0], 50);
         EXPECT_FLOAT_EQ(range[1], 100);
         g.velocity_track.Evaluate(3000, range);
         EXPECT_FLOAT_EQ(range[1], 10);  // one value: max = min
         // The last velocity key, at 3 s, sets the duration; the lifetime follows the alpha keys
         // instead.
         EXPECT_FLOAT_EQ(g.duration, 3);
       }},
      {"accelerations", "(gravity 5) (radial_acceleration -1 2) (TANGENTIAL_ACCELERATION 3 4)",
       [](const ParticleGenerator& g) {
         // One number fills both ends of the range. The upper-case entry shows that entry names
         // ignore case, unlike the blending words further down.
         EXPECT_FLOAT_EQ(g.gravity.min, 5);
         EXPECT_FLOAT_EQ(g.gravity.max, 5);
         EXPECT_FLOAT_EQ(g.radial.min, -1);
         EXPECT_FLOAT_EQ(g.radial.max, 2);
         EXPECT_FLOAT_EQ(g.tangential.max, 4);
       }},
      {"flags, angle and limit",
       "(looped 0) (relative_direction 1) (relative_rotation 2) "
       "(generator_angle 30) (particle_limit 25)",
       [](const ParticleGenerator& g) {
         EXPECT_FALSE(g.looped);
         // The value 2 also switches a flag on, not just 1.
         EXPECT_TRUE(g.relative_direction && g.relative_rotation);
         EXPECT_FLOAT_EQ(g.angle(), 30);
         EXPECT_EQ(g.pool().size(), 25u);
       }},
      {"a negative limit gives no pool", "(particle_limit -5)",
       [](const ParticleGenerator& g) { EXPECT_TRUE(g.pool().empty()); }},
      {"blending words are exact", "(blending add)",
       [](const ParticleGenerator& g) { EXPECT_EQ(g.blending, ParticleBlending::kAdd); }},
      {"blending subtract", "(blending subtr)",
       [](const ParticleGenerator& g) { EXPECT_EQ(g.blending, ParticleBlending::kSubtract); }},
      {"an unknown blending word keeps the blending", "(blending add) (blending ADD) (blending x)",
       [](const ParticleGenerator& g) { EXPECT_EQ(g.blending, ParticleBlending::kAdd); }},
      {"unknown entries, unnamed lists and bare words are ignored",
       "(no_such 1) [flow 10] flow (particle_limit 3)",
       [](const ParticleGenerator& g) {
         // Neither the square-bracketed list nor the bare word adds a flow key, and reading goes
         // on to the limit after them.
         EXPECT_TRUE(g.flow_track.empty());
         EXPECT_EQ(g.pool().size(), 3u);
       }},
  };
  for (const Case& c : cases) {
    // The checks are lambdas that do not know their row, so the trace puts its name into any
    // failure message.
    SCOPED_TRACE(c.what);
    // The temporary pointer lives until the end of the statement, so the reference handed to the
    // check stays valid while it runs.
    c.check(*Generator(c.entries));
  }
}

TEST_F(ParticleTest, SpritesMakeFramesFromTheirImageRectangles) {
  MakeImage("fx/wide.png", "-size 32x8 xc:red");
  auto g = Generator("(set fx) (sprite wide) (coords 0 0 0.5 0.5) (sprite missing)");
  ASSERT_EQ(g->frames.size(), 2u);  // the missing sprite adds no frame
  ASSERT_EQ(g->images.size(), 1u);
  const SpriteFrame& wide = g->frames[0];
  EXPECT_FLOAT_EQ(wide.u_right, 1);
  // The texture's height can differ from the image's 8 rows, so the expected edge is computed from
  // the texture that was really made.
  EXPECT_FLOAT_EQ(wide.v_bottom, 8.0f / float(g->images[0]->texture->height));
  // The pivot is half of the image: 32 / 2 = 16 across and 8 / 2 = 4 down.
  EXPECT_FLOAT_EQ(wide.half_width, 16);
  EXPECT_FLOAT_EQ(wide.half_height, 4);
  const SpriteFrame& coords = g->frames[1];
  EXPECT_FLOAT_EQ(coords.u_right, 0.5f);
  EXPECT_FLOAT_EQ(coords.half_width, 16);  // the pivot of the sprite before it
  EXPECT_FLOAT_EQ(coords.half_height, 4);

  // Before any sprite, a frame's pivot is the centre of the particle's square.
  auto early = Generator("(coords 0 0 1 1) (sprite spark)");
  EXPECT_FLOAT_EQ(early->frames[0].half_width, 8);
  EXPECT_FLOAT_EQ(early->frames[0].half_height, 8);
}

TEST_F(ParticleTest, ShapeMasksGiveEmissionPoints) {
  MakeImage("masks/centre.png", "-size 3x3 xc:black -fill white -draw \"point 1,1\"");
  MakeImage("masks/full.png", "-size 3x3 xc:white");
  MakeImage("masks/green.png", "-size 2x1 xc:\"#00ff00\"");
  MakeImage("masks/column.png", "-size 1x3 xc:white");
  // Loads a generator and writes its emission points as text, in stored order, so that one
  // comparison covers their number, order and positions. The casts drop fractions.
  auto points = [this](const std::string& entry) {
    std::string text;
    auto generator = Generator(entry);
    for (const ShapePoint& p : generator->shape_points)
      text += "(" + std::to_string(int(p.x)) + "," + std::to_string(int(p.y)) + ")";
    return text;
  };
  EXPECT_EQ(points("(shape_mask masks/centre)"), "(0,0)");
  // The outer pixels land on the edges of the given size: three columns over a width of 10 give
  // -5, 0 and 5. With no second number the height is 10 as well.
  EXPECT_EQ(points("(shape_mask masks/full.png 10)"), "(-5,-5)(0,-5)(5,-5)(-5,0)(0,0)(5,0)(-5,5)(0,5)(5,5)");
  // The name matches without its extension and in another case. The height of 4 gives rows at -2,
  // 0 and 2.
  EXPECT_EQ(points("(shape_mask MASKS/Full 10 4)"), "(-5,-2)(0,-2)(5,-2)(-5,0)(0,0)(5,0)(-5,2)(0,2)(5,2)");
  EXPECT_EQ(points("(shape_mask masks/green)"), "");  // red is tested by default
  // Two columns over a width of 4 lie at -2 and 2, and the single row lies at 0. The channel can
  // be named with or without the underscore.
  EXPECT_EQ(points("(shape_maskgreen masks/green 4)"), "(-2,0)(2,0)");
  EXPECT_EQ(points("(Shape_Mask_Green masks/green 4)"), "(-2,0)(2,0)");
  EXPECT_EQ(points("(shape_mask_blue masks/green 4)"), "");
  // One column: no width is read, so the first value is the height.
  EXPECT_EQ(points("(shape_mask masks/column 10)"), "(0,-5)(0,0)(0,5)");
  // A missing mask adds nothing and does not stop the load. Points accumulate over entries, so
  // naming a mask twice gives its point twice.
  EXPECT_EQ(points("(shape_mask masks/none) (shape_mask masks/centre) (shape_mask masks/centre)"),
            "(0,0)(0,0)");
}

TEST_F(ParticleTest, EffectFilesHoldInlineAndNamedGenerators) {
  WriteData("fx/spark.gen", "(particle_limit 7)");
  // Inline text, a file name and an empty upper-case entry each make one generator, in file order;
  // the unknown entry between them makes none.
  auto effect = Effect("(generator (particle_limit 3)) (other 1) (generator fx/spark.gen) (GENERATOR)");
  ASSERT_NE(effect, nullptr);
  ASSERT_EQ(effect->generators.size(), 3u);
  EXPECT_EQ(effect->generators[0]->pool().size(), 3u);
  EXPECT_EQ(effect->generators[1]->pool().size(), 7u);
  EXPECT_TRUE(effect->generators[2]->pool().empty());

  // The entry name must match as a whole: `generators` is not taken for `generator`.
  EXPECT_EQ(Effect("(flow 10) (generators 1)"), nullptr);  // no generator counts as not found
  EXPECT_EQ(LoadEffect("fx/none.fx"), nullptr);
  // A missing or empty effect is told only by the null result, unlike a missing generator file,
  // which throws.
  EXPECT_TRUE(reports->lines.empty()) << reports->Log();
}

TEST_F(ParticleTest, MissingFilesAndValuesAreFatal) {
  EXPECT_THROW(Effect("(generator fx/absent.gen)"), ErrorException);
  EXPECT_TRUE(reports->Contains("Parcon Error: Cannot find file fx/absent.gen!"));
  // The list holds a time but no value, so the last thing read is the 0. A square-bracketed list
  // has no name, and the report prints a fixed text in its place.
  EXPECT_THROW(Generator("(particle_alpha [0])"), ErrorException);
  EXPECT_TRUE(
      reports->Contains("Parcon Error: More data expected! Last read:\n\nFile: test.gen\nValue: 0\n"
                        "List name: bez nazwy"));
  // Nothing follows the entry's name, so the name itself is the last value read.
  EXPECT_THROW(Generator("(flow)"), ErrorException);
  EXPECT_TRUE(reports->Contains("Value: flow\nList name: flow"));
}

TEST_F(ParticleTest, AHugeLimitIsCutToTheLargestPool) {
  // The number still fits in a 32-bit int, so this checks the cut to the maximum, not an overflow.
  // The load succeeds and leaves a report.
  auto g = Generator("(particle_limit 2000000000)");
  EXPECT_EQ(g->pool().size(), size_t(ParticleGenerator::kMaxParticles));
  EXPECT_TRUE(reports->Contains("particle_limit 2000000000 in test.gen is above the largest pool"));
}

}  // namespace
}  // namespace brio::testing
