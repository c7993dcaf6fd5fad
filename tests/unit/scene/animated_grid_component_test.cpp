// AnimatedGridComponent on the recording back end: grid vertices, indices and texture
// coordinates, the drawn triangles, the water, bend and skew deformations on the virtual clock,
// the effect names' rules, bad cell counts and serialisation.
#include "scene/animated_grid_component.h"

#include <gtest/gtest.h>

#include <cmath>

#include "component_fixture.h"

namespace brio::testing {
namespace {

// A 40 × 20 image in a 64 × 32 texture, drawn as a 2 × 2 grid pivoted at (10, 5).
class AnimatedGridTest : public ComponentTest {
 protected:
  // No effect is chosen here, so a test that sets none runs the one the component starts with,
  // which the ripple test expects to be water.
  AnimatedGridTest() {
    MakeImage("gfx/flag.png", "-size 40x20 xc:red");
    RunLua(R"(
      g = NewCppAnimatedGridComponent(); e:AttachComponent(g)
      g:SetRows(2); g:SetColumns(2); g:SetPivot(10, 5); g:SetBitmap('gfx/flag.png')
    )");
  }
  AnimatedGridComponent& grid() { return *Object<AnimatedGridComponent>("g"); }
  void Step(float dt) { grid().Update(dt); }
  // Vertices are stored row by row with columns + 1 in each row: in the 2 × 2 grid Base(1, 0) is
  // index 3. The column count is read at each call, so after a skew has made one cell the same
  // call gives index 2.
  const Vertex& Base(int row, int column) {
    return grid().base_vertices()[row * (grid().columns + 1) + column];
  }
};

// The image fills only part of its texture, so u and v end at 40/64 and 20/32, both 0.625, and not
// at 1. Positions run from -10 to 30 and from -5 to 15.
TEST_F(AnimatedGridTest, TheGridSpansTheImageFromThePivotWithTwoTrianglesPerCell) {
  ASSERT_EQ(grid().base_vertices().size(), 9u);
  for (int i = 0; i <= 2; ++i) {
    for (int j = 0; j <= 2; ++j) {
      EXPECT_FLOAT_EQ(Base(i, j).x, -10 + 20.0f * j) << i << "," << j;
      EXPECT_FLOAT_EQ(Base(i, j).y, -5 + 10.0f * i) << i << "," << j;
      EXPECT_FLOAT_EQ(Base(i, j).u, 40.0f / 64 * j / 2) << i << "," << j;
      EXPECT_FLOAT_EQ(Base(i, j).v, 20.0f / 32 * i / 2) << i << "," << j;
      EXPECT_EQ(Base(i, j).colour, 0xFFFFFFFFu);
    }
  }
  // With three vertices in a row, the cell whose top-left vertex is k gives the triangles k, k+1,
  // k+4 and k, k+4, k+3. Cells go left to right, then down.
  EXPECT_EQ(grid().indices(), (std::vector<uint16_t>{0, 1, 4, 0, 4, 3, 1, 2, 5, 1, 5, 4,  //
                                                     3, 4, 7, 3, 7, 6, 4, 5, 8, 4, 8, 7}));
}

TEST_F(AnimatedGridTest, DrawingPlacesTheVerticesAndTintsThem) {
  // A bend with range 0 turns nothing, so the vertices rest and the drawn positions depend on the
  // entity and pivot alone: 100 - 10 = 90 and 50 - 5 = 45 for the first corner.
  RunLua(
      "e:SetXY(100, 50); g:SetColor('ff0000'); g:SetAlpha(0.5); g:SetType('bend'); g:SetRange(0); "
      "scene:Update(0)");
  RenderScene();
  ASSERT_EQ(backend->draws.size(), 1u);
  EXPECT_EQ(backend->draws[0].indices, grid().indices());
  std::vector<Vertex> drawn = LogicalVertices();
  ASSERT_EQ(drawn.size(), 9u);
  EXPECT_FLOAT_EQ(drawn[0].x, 90);
  EXPECT_FLOAT_EQ(drawn[0].y, 45);
  EXPECT_FLOAT_EQ(drawn[8].x, 130);
  EXPECT_FLOAT_EQ(drawn[8].y, 65);
  // The white base vertices take the tint, and alpha 0.5 becomes 0x7F.
  EXPECT_EQ(drawn[4].colour, 0x7FFF0000u);
  RunLua("e:SetAngle(90); e:SetScale(2); scene:Update(0)");
  RenderScene();
  drawn = LogicalVertices();
  // A quarter turn maps (x, y) to (-y, x), so the scaled offset (60, 30) becomes (-30, 60).
  EXPECT_NEAR(drawn[8].x, 100 - 30, 1e-3);  // (30, 15) scaled by 2 and turned a quarter
  EXPECT_NEAR(drawn[8].y, 50 + 60, 1e-3);
}

TEST_F(AnimatedGridTest, WaterRipplesGrowDownTheRows) {
  Step(0.5);
  Step(0);  // the deformation uses the clock before this frame's step
  for (int i = 0; i <= 2; ++i) {
    for (int j = 0; j <= 2; ++j) {
      // The factor i keeps the top row still and lets the ripple grow: row 2 moves at most 4 × 2 /
      // 6 = 1.33 pixels sideways and 4 × 2 / 5 = 1.6 up or down.
      float x = -10 + 20.0f * j + std::cos(0.5f * 4 + float(i + j) * 2) * 4 * float(i) / 6;
      float y = -5 + 10.0f * i + std::sin(0.5f * 4 + float(i + j)) * 4 * float(i) / 5;
      EXPECT_NEAR(Base(i, j).x, x, 1e-4) << i << "," << j;
      EXPECT_NEAR(Base(i, j).y, y, 1e-4) << i << "," << j;
    }
  }
}

TEST_F(AnimatedGridTest, BendTurnsTheTopRowMostAndLeavesTheBottomRow) {
  // The bend pivot's y of 15 is the height of the bottom row. Speed 4 is the length of a full
  // swing in seconds, so one second is a quarter of it.
  RunLua("g:SetType('bend'); g:SetRange(10); g:SetSpeed(4); g:SetBendPivotX(0); g:SetBendPivotY(15)");
  Step(1);
  Step(0);  // a quarter period: the full 10 degrees
  for (int j = 0; j <= 2; ++j) {
    EXPECT_FLOAT_EQ(Base(2, j).x, -10 + 20.0f * j);
    EXPECT_FLOAT_EQ(Base(2, j).y, 15);
  }
  float a = 10 * 0.017453292f;
  float dx = -10, dy = -5 - 15.0f;  // top-left corner from the bend pivot
  EXPECT_NEAR(Base(0, 0).x, std::cos(a) * dx - std::sin(a) * dy, 1e-4);
  EXPECT_NEAR(Base(0, 0).y, std::sin(a) * dx + std::cos(a) * dy + 15, 1e-4);
  // The angle falls evenly from the top row to the bottom one: 10 degrees at row 0, 5 at row 1 and
  // none at row 2.
  float half = a / 2;
  EXPECT_NEAR(Base(1, 0).y, std::sin(half) * dx + std::cos(half) * (5 - 15.0f) + 15, 1e-4);
}

TEST_F(AnimatedGridTest, SkewsMakeOneCellAndSlideTwoCorners) {
  // Choosing a skew overwrites the 2 × 2 cells set by the fixture with a single cell.
  RunLua("g:SetType('skewl')");
  EXPECT_EQ(EvalLua("join(g:Type(), g:Rows(), g:Columns())"), "skewl 1 1");
  Step(0.25);
  Step(0);  // range 5, speed 5: half-period 0.5 s, g = 0.5 at 0.25 s
  // Half-way through the half-period the offset is zero, so both left corners are at their rest
  // heights.
  EXPECT_FLOAT_EQ(Base(0, 0).y, -5);
  EXPECT_FLOAT_EQ(Base(1, 0).y, 15);
  Step(0.25);
  Step(0);  // at 0.5 s the corners are a full 2 × 5% of the edge down
  EXPECT_FLOAT_EQ(Base(0, 0).y, -5 + 1);
  EXPECT_FLOAT_EQ(Base(1, 0).y, 15 + 1);
  EXPECT_FLOAT_EQ(Base(0, 1).y, -5);  // the right edge stays
  // Leaving the skew does not bring the former cell counts back; a script that wants a finer bend
  // must set them again.
  RunLua("g:SetType('bend')");
  EXPECT_EQ(EvalLua("join(g:Type(), g:Rows(), g:Columns())"), "bend 1 1");
}

TEST_F(AnimatedGridTest, EffectNamesAreExactAndNoNameMeansADefaultBend) {
  // Neither the capitalised name nor an unknown one is accepted, and the current effect stays.
  RunLua("g:SetType('Water'); g:SetType('none')");
  EXPECT_EQ(EvalLua("g:Type()"), "water");
  // Calling SetType without a name also replaces range and speed with 5 and 3, while the row count
  // is left alone.
  RunLua("g:SetRange(9); g:SetSpeed(9); g:SetType()");
  EXPECT_EQ(EvalLua("join(g:Type(), g:Range(), g:Speed(), g:Rows())"), "bend 5 3 2");
}

TEST_F(AnimatedGridTest, BadCellCountsLeaveNoGridAndNeverCrash) {
  // Columns stay at 2 throughout. 255 rows then need 256 × 3 = 768 vertices and may be drawn; the
  // other counts must leave nothing to draw, among them 0/0, which reaches the component as
  // not-a-number.
  for (const char* count : {"-3", "0", "1e12", "0/0", "255"}) {
    RunLua(std::string("g:SetRows(") + count + ")");
    Step(0.1f);
    RenderScene();
    EXPECT_TRUE(backend->draws.empty() || std::string(count) == "255") << count;
  }
  // pcall returns false and then the message, so select(2, ...) picks out the message to match.
  EXPECT_EQ(EvalLua("select(2, pcall(g.SetRows, g, 'many')):match('Wrong argument') ~= nil"), "true");
  RunLua("g:SetRows(1e12); g:SetColumns(1e12)");
  // Huge counts are limited to 65536 each. A grid of that size still has far more vertices than
  // the 16-bit indices can address, so none is built.
  EXPECT_EQ(EvalLua("join(g:Rows(), g:Columns())"), "65536 65536");
  EXPECT_TRUE(grid().base_vertices().empty());
}

TEST_F(AnimatedGridTest, WithoutImageThereIsNoGrid) {
  RunLua(
      "n = NewCppAnimatedGridComponent(); e:AttachComponent(n); n:SetBitmap('gfx/absent.png'); n:SetRows(4)");
  // The update must cope with a component that has rows set but no vertices to deform.
  RunLua("scene:Update(0.1)");
  RenderScene();
  EXPECT_EQ(backend->draws.size(), 1u);  // only g
  EXPECT_TRUE(Object<AnimatedGridComponent>("n")->base_vertices().empty());
}

TEST_F(AnimatedGridTest, SerializationRoundTrips) {
  RunLua(R"(
    g:CppDeserialize({rows = 4, columns = 3, fx = 'bend', range = 7, speed = 2, bpivotx = 3, bpivoty = 4})
    t = {}; g:CppSerialize(t)
    d = NewCppAnimatedGridComponent(); d:CppDeserialize(t)
    u = {}; d:CppSerialize(u)
  )");
  EXPECT_EQ(
      EvalLua(
          "join(t.rows, t.columns, t.fx, t.range, t.speed, t.bpivotx, t.bpivoty, t.bitmap == g:Bitmap())"),
      "4 3 bend 7 2 3 4 true");
  EXPECT_EQ(
      EvalLua("join(u.rows, u.columns, u.fx, u.range, u.speed, u.bpivotx, u.bpivoty, u.bitmap == t.bitmap)"),
      "4 3 bend 7 2 3 4 true");
  // 4 rows and 3 columns need 5 × 4 = 20 vertices. Since d is attached to no entity, deserialising
  // alone has to load the image and build the grid.
  EXPECT_EQ(Object<AnimatedGridComponent>("d")->base_vertices().size(), 20u);
  RunLua("g:CppDeserialize({range = 1})");  // without "fx" the effect parameters are not read
  EXPECT_EQ(EvalLua("g:Range()"), "7");
}

}  // namespace
}  // namespace brio::testing
