// SceneTest: a script state with the scene classes and two test components (a rectangular hit
// area and a quad that draws itself), the recording renderer, and scripted mouse input on the
// test platform.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "base/engine_config.h"
#include "platform/test/test_platform.h"
#include "render/backends/recording/recording_backend.h"
#include "render/texture.h"
#include "scene/collidable_component.h"
#include "script_test_support.h"
#include "test_support.h"

namespace brio::testing {

// A hit area of its own for the dispatch tests: a width × height rectangle from the component's
// position, in its local space. Script methods: SetSize(w, h), SetPassThrough(bool).
class TestArea : public CollidableComponent {
 public:
  static const ScriptClassInfo kScriptClass;

  TestArea() {
    id = "test_area";
    width = height = 10;
  }
  bool IsPointInside(float x, float y) override;
};

// Draws one 10 × 10 quad at its absolute position with a texture whose handle is the quad's
// number (SetNumber(n)), so that the recorded draws tell the drawing order.
class TestQuad : public BaseComponent {
 public:
  static const ScriptClassInfo kScriptClass;

  TestQuad() { id = "test_quad"; }
  void Render() override;
  void PreRender() override { ++prerendered; }

  const Texture* texture = nullptr;  // textures outlive the quads: the batch may still hold them
  int prerendered = 0;
};

// The input side of the fixture: PumpInputFrame moves the platform's events into the input queue
// (as the app's window handling does) and runs the input step.
void ResetInputState();
void PumpInputFrame(TestPlatform& platform);

class SceneTest : public ::testing::Test {
 protected:
  SceneTest();
  ~SceneTest() override;

  lua_State* L() const { return state_->state(); }
  // One input step: the platform's queued mouse events become this frame's input.
  void InputFrame();
  // The texture handles of the recorded draws, in order, as "1 2 3".
  std::string DrawOrder() const;
  // Aspect-ratio correction on: a 200 × 100 design in a 400 × 400 back buffer, drawn twice as
  // large and 100 pixels down.
  void CorrectAspectRatio();

  CapturedReports reports{true};
  TestPlatform platform;
  RecordingBackend* backend = nullptr;

 private:
  std::optional<ScopedScriptState> state_;
  EngineConfig saved_config_;
};

}  // namespace brio::testing
