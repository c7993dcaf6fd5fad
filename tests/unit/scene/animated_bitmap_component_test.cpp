// AnimatedBitmapComponent with real data files and images: the data file's warnings, frame
// names, timing on the virtual clock, looping, ping-pong, the queue and drawing the frame.
#include "scene/animated_bitmap_component.h"

#include <gtest/gtest.h>

#include "component_fixture.h"

namespace brio::testing {
namespace {

// Frames f1 .. f5 of the set "gfx/walk" are 10, 20, 30, 40 and 50 pixels wide, so the width of
// the current frame tells which one it is.
class AnimatedBitmapTest : public ComponentTest {
 protected:
  // Every animation in walker.txt runs at 10 fps, so a frame lasts 0.1 s and walk, bounce, idle
  // and short last 0.5, 0.3, 0.2 and 0.1 s. The times given to Advance are picked against these
  // lengths, so changing fps or a frame list here shifts the expected widths in the tests.
  AnimatedBitmapTest() {
    for (int i = 1; i <= 5; ++i) {
      MakeImage("gfx/walk/f" + std::to_string(i) + ".png", "-size " + std::to_string(10 * i) + "x8 xc:red");
    }
    WriteDataFile("anim/walker.txt", R"(_animations = [
      { name = "walk" set = "gfx/walk" fps = 10 ping = false frames = "f1, f2, f3, f4, f5" }
      { name = "idle" set = "gfx/walk" fps = 10 ping = false frames = "f2,f3" }
      { name = "bounce" set = "gfx/walk" fps = 10 ping = true frames = "f1, f2, f3" }
      { name = "short" set = "gfx/walk" fps = 10 ping = false frames = "f5" }
    ])");
    RunLua("a = NewCppAnimatedBitmapComponent(); e:AttachComponent(a); a:SetDataFile('anim/walker.txt')");
    // FrameNamesLoseOneLeadingSpace expects an empty report list, so whatever the set-up reported
    // must be dropped first.
    reports.lines.clear();
  }

  // The width of the frame that would be drawn, 0 for none.
  int FrameWidth() {
    // There are two ways to have no frame, a null pointer and a handle without an image, and both
    // count as width 0.
    const ImageHandle* frame = Object<AnimatedBitmapComponent>("a")->CurrentFrame();
    return frame && *frame ? frame->get()->right - frame->get()->left : 0;
  }
  // Updates the component directly instead of through the scene, so only this component's clock
  // moves.
  void Advance(float dt) { Object<AnimatedBitmapComponent>("a")->Update(dt); }
};

// The list mixes a comma followed by a space with a bare comma. Both forms must give the same
// image names, or a frame would not load and its handle would be empty.
TEST_F(AnimatedBitmapTest, FrameNamesLoseOneLeadingSpace) {
  WriteDataFile("anim/spaces.txt", R"(_animations = [ { name = "s" set = "gfx/walk" fps = 1 ping = false
                                        frames = "f1, f2,f3" } ])");
  RunLua("s = NewCppAnimatedBitmapComponent(); s:SetDataFile('anim/spaces.txt')");
  const auto& animations = Object<AnimatedBitmapComponent>("s")->animations();
  ASSERT_EQ(animations.size(), 1u);
  ASSERT_EQ(animations[0].frames.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(animations[0].frames[i]) << i;
    EXPECT_EQ(animations[0].frames[i]->right, 10 * (i + 1));
  }
  // The message after << is evaluated only when the expectation fails, that is when the list has a
  // first line, so front() is never called on an empty list.
  EXPECT_TRUE(reports.lines.empty()) << reports.lines.front();
}

// Two kinds of problem end differently. An entry without a name is skipped and b after it is still
// read, while an entry without an image set or frames adds nothing; in the last case reading also
// stops there, so the valid c is missing. A missing fps or ping only falls back to a default.
TEST_F(AnimatedBitmapTest, DataFileProblemsWarnAndKeepWhatWasRead) {
  struct Case {
    const char* entries;
    const char* animations;  // names read, in order, with fps other than 10
    const char* warning;
    // Number expected after LINE in the report. It is part of the reported text and has to stay as
    // it is when the component's source moves.
    int line;
  } cases[] = {
      {R"({ set = "gfx/walk" fps = 1 ping = false frames = "f1" } { name = "b" set = "gfx/walk" fps = 1 ping = false frames = "f1" })",
       "b(1)", "Animation name couldn't be found. Unnamed animations don't make sense, do they?", 71},
      {R"({ name = "a" fps = 1 ping = false frames = "f1" })", "", "Animation a has no image set selected!",
       78},
      {R"({ name = "a" set = "gfx/walk" ping = false frames = "f1" })", "a(15)",
       "Animation has no fps set! Defaulting to 15fps!", 84},
      {R"({ name = "a" set = "gfx/walk" fps = 2 frames = "f1" })", "a(2)",
       "Animation has no ping flag set! Defaulting to false!", 89},
      {R"({ name = "a" set = "gfx/walk" fps = 2 ping = false frames = "f1" } { name = "b" set = "gfx/walk" fps = 2 ping = false } { name = "c" set = "gfx/walk" fps = 2 ping = false frames = "f1" })",
       "a(2)", "Animation has no frames string which makes it an empty animation, which makes little sense!",
       95},
  };
  for (const Case& c : cases) {
    reports.lines.clear();
    WriteDataFile("anim/bad.txt", std::string("_animations = [ ") + c.entries + " ]");
    RunLua("bad = NewCppAnimatedBitmapComponent(); bad:SetDataFile('anim/bad.txt')");
    std::string names;
    for (const Animation& animation : Object<AnimatedBitmapComponent>("bad")->animations()) {
      names += animation.name;
      // Only an fps other than 10 is written out, so a(15) shows that the default was applied and
      // b(1) that the file's own value was kept.
      if (animation.fps != 10) names += "(" + std::to_string(int(animation.fps)) + ")";
    }
    EXPECT_EQ(names, c.animations) << c.warning;
    EXPECT_TRUE(reports.Contains(c.warning)) << c.warning;
    EXPECT_TRUE(reports.Contains("src\\AnimatedBitmapComponent LINE " + std::to_string(c.line))) << c.warning;
  }
}

TEST_F(AnimatedBitmapTest, ANonLoopingAnimationShowsItsLastFrameUntilItsDurationPasses) {
  RunLua("a:play_animation('walk', false, false)");
  EXPECT_EQ(FrameWidth(), 10);
  // 0.25 s at 10 fps is frame index 2, the third frame, hence 30 pixels.
  Advance(0.25f);
  EXPECT_EQ(FrameWidth(), 30);
  Advance(0.2f);  // 0.45 s
  EXPECT_EQ(FrameWidth(), 50);
  Advance(0.05f);  // 0.5 s: not past the duration yet
  EXPECT_EQ(FrameWidth(), 50);
  EXPECT_EQ(EvalLua("a:is_animating()"), "true");
  // 0.51 s is past the 0.5 s duration. With keepLastFrame given as false, the end of playback also
  // removes the frame.
  Advance(0.01f);
  EXPECT_EQ(FrameWidth(), 0);
  EXPECT_EQ(EvalLua("a:is_animating()"), "false");
  RunLua("a:play_animation('walk')");  // keepLastFrame unless false is given
  Advance(0.45f);
  // At 0.55 s playback is over but f5 stays visible, so is_animating() being false does not mean
  // that nothing is shown.
  Advance(0.1f);
  EXPECT_EQ(EvalLua("a:is_animating()"), "false");
  EXPECT_EQ(FrameWidth(), 50);
}

TEST_F(AnimatedBitmapTest, LoopingWrapsTheClock) {
  RunLua("a:play_animation('walk', true)");
  Advance(0.4f);
  // The wrap subtracts the duration and keeps the remainder. Resetting the clock to zero would
  // show f1, 10 pixels wide, instead of f2.
  Advance(0.2f);  // 0.6 s wraps to 0.1 s
  EXPECT_EQ(FrameWidth(), 20);
  EXPECT_EQ(EvalLua("join(a:is_animating(), a:Loop())"), "true true");
}

TEST_F(AnimatedBitmapTest, APingAnimationPlaysForwardThenBackOnceThenEnds) {
  RunLua("a:play_animation('bounce', false, false)");
  EXPECT_EQ(EvalLua("a:Ping()"), "true");
  std::vector<int> widths;
  // Nine steps of one frame time each: six show a frame, and the last three prove that the
  // animation stays ended instead of turning forward again.
  for (int step = 0; step < 9; ++step) {
    Advance(0.1f);
    widths.push_back(FrameWidth());
  }
  // At 0.3 s the clock is not yet past the 0.3 s duration; turning back costs one frame time.
  EXPECT_EQ(widths, (std::vector<int>{20, 30, 30, 30, 20, 10, 0, 0, 0}));
  EXPECT_EQ(EvalLua("a:is_animating()"), "false");
  // The script's flag replaces the one that came from the data file.
  RunLua("a:SetPing(false)");
  EXPECT_EQ(EvalLua("a:Ping()"), "false");
}

TEST_F(AnimatedBitmapTest, QueuedAnimationsStartOneAfterAnother) {
  RunLua("a:queue_animation('nothing'); a:play_animation('short', false, false)");
  EXPECT_EQ(EvalLua("a:queue_size()"), "0");  // playing clears the queue
  // The loop flag belongs to the queued entry: walk is queued without one and later reports Loop()
  // false, idle is queued with true and reports true.
  RunLua("a:queue_animation('walk'); a:queue_animation('idle', true)");
  EXPECT_EQ(EvalLua("a:queue_size()"), "2");
  Advance(0.11f);  // short ends, walk starts
  EXPECT_EQ(FrameWidth(), 10);
  EXPECT_EQ(EvalLua("join(a:queue_size(), a:Loop())"), "1 false");
  Advance(0.3f);
  // Walk has run 0.6 s of its 0.5 s. Idle still starts on its first frame f2, 20 wide; carrying
  // the spare 0.1 s over would show f3, 30 wide.
  Advance(0.3f);  // walk ends, idle starts
  EXPECT_EQ(FrameWidth(), 20);
  EXPECT_EQ(EvalLua("join(a:queue_size(), a:Loop(), a:is_animating())"), "0 true true");
  // Stopping has to empty the queue too, or the waiting walk could start on a later update.
  RunLua("a:queue_animation('walk'); a:stop_animation()");
  EXPECT_EQ(EvalLua("join(a:queue_size(), a:is_animating())"), "0 false");
  EXPECT_EQ(FrameWidth(), 0);
}

TEST_F(AnimatedBitmapTest, ADataFileKeySizesFromTheFirstFrameAndStartsIdle) {
  RunLua(R"(
    d = NewCppAnimatedBitmapComponent(); e:AttachComponent(d)
    d:CppDeserialize({dataFile = 'anim/walker.txt'})
    t = {}; d:CppSerialize(t)
  )");
  // No animation has been played yet, so the size comes from f1, the first frame of the file's
  // first animation.
  EXPECT_EQ(EvalLua("join(d:Size())"), "10 8");
  EXPECT_EQ(EvalLua("join(d:is_animating(), d:Loop(), t.dataFile, d:DataFile(), d:IdleAnimation())"),
            "true true anim/walker.txt anim/walker.txt ");
}

TEST_F(AnimatedBitmapTest, TheCurrentFrameIsDrawnAtItsImageSize) {
  // Here the clock is moved by the scene's update; 0.25 s selects f3, which gives the width of 30
  // below.
  RunLua("a:SetAlpha(0.5); a:play_animation('walk'); scene:Update(0.25)");
  RenderScene();
  ASSERT_EQ(backend->draws.size(), 1u);
  std::vector<Vertex> quad = LogicalVertices();
  // Vertices 0 and 2 are opposite corners of the quad, so their difference is its width and
  // height.
  EXPECT_FLOAT_EQ(quad[2].x - quad[0].x, 30);
  EXPECT_FLOAT_EQ(quad[2].y - quad[0].y, 8);
  // Alpha sits in the top byte, and 0.5 × 255 = 127.5 is cut to 127.
  EXPECT_EQ(quad[0].colour >> 24, 127u);
  // Asking for an unknown name must not raise an error, and after the stop no frame may be left
  // over from walk.
  RunLua(
      "a:play_animation('walk', false, false); a:play_animation('unknown', true, true); a:stop_animation()");
  RenderScene();
  EXPECT_TRUE(backend->draws.empty());
}

}  // namespace
}  // namespace brio::testing
