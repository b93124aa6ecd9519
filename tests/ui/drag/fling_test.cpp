// The fling's stop and duration against the kinematics of constant
// deceleration: a view released at v glides v^2 / 2a in v / a seconds.
#include "ui/runtime/drag/fling.h"

#include <gtest/gtest.h>

namespace {

constexpr float kDeceleration = 1400.0f;

FlingRequest Horizontal(INT32 velocity, INT32 start = 0) {
  return {.Axes = DragAxes::X, .VelocityX = velocity, .StartX = start, .Deceleration = kDeceleration};
}

struct GlideCase {
  INT32 Velocity;
  INT32 Start;
  INT32 End;
  UINT32 DurationMs;
};

TEST(Fling, StopsWhereConstantDecelerationStops) {
  const GlideCase cases[] = {
      {2800, 0, 2800, 2000},     // v^2/2a = 2800, v/a = 2 s
      {2800, 100, 2900, 2000},   // from where the view stood
      {-2800, 3000, 200, 2000},  // leftwards
      {700, 0, 175, 500},        // 0.5 s is already the shortest glide
      {350, 0, 43, 500},         // stops after 0.25 s at 43.75 px; the glide still lasts 0.5 s
  };
  for (const GlideCase &c : cases) {
    const FlingPlan plan = PlanFling(Horizontal(c.Velocity, c.Start));
    ASSERT_TRUE(plan.Glides) << c.Velocity;
    EXPECT_EQ(plan.DurationMs, c.DurationMs) << c.Velocity;
    EXPECT_EQ(plan.EndX, c.End) << c.Velocity;
  }
}

TEST(Fling, NoGlideWithoutVelocityAlongTheMovedAxes) {
  EXPECT_FALSE(PlanFling(Horizontal(0)).Glides);
  EXPECT_FALSE(PlanFling({.Axes = DragAxes::Y, .VelocityX = 900, .Deceleration = kDeceleration}).Glides);
  EXPECT_FALSE(PlanFling({.Axes = DragAxes::Both, .Deceleration = kDeceleration}).Glides);
  // Both axes: one moving axis is enough; the still one stays.
  const FlingPlan plan =
      PlanFling({.Axes = DragAxes::Both, .VelocityY = 1400, .StartX = 5, .StartY = 10, .Deceleration = kDeceleration});
  ASSERT_TRUE(plan.Glides);
  EXPECT_EQ(plan.EndX, 5);
  EXPECT_EQ(plan.EndY, 10 + 700);
  EXPECT_EQ(plan.DurationMs, 1000u);
}

TEST(Fling, TheSlowerAxisGlidesAsLongAsTheFasterOne) {
  const FlingPlan plan =
      PlanFling({.Axes = DragAxes::Both, .VelocityX = 2800, .VelocityY = 1400, .Deceleration = kDeceleration});
  EXPECT_EQ(plan.DurationMs, 2000u);
  EXPECT_EQ(plan.EndX, 2800);
  EXPECT_EQ(plan.EndY, 700);  // stopped after 1 s, then holds
}

TEST(Fling, SnapsTheStopToTheNearestGridLine) {
  struct SnapCase {
    INT32 Velocity;
    INT32 Start;
    INT32 Step;
    INT32 End;
  };
  // 1400 px/s glides 700 px.
  const SnapCase cases[] = {
      {1400, -540, 100, 200},   // stop at 160
      {1400, -570, 100, 100},   // stop at 130
      {1400, -550, 100, 200},   // stop at 150: half-way rounds on
      {-1400, 540, 100, -200},  // stop at -160, moving left
      {1400, -540, 0, 160},     // no grid
  };
  for (const SnapCase &c : cases) {
    FlingRequest request = Horizontal(c.Velocity, c.Start);
    request.Snap = true;
    request.SnapStepX = c.Step;
    EXPECT_EQ(PlanFling(request).EndX, c.End) << c.Start << " step " << c.Step;
  }
  FlingRequest unsnapped = Horizontal(1400, -540);
  unsnapped.SnapStepX = 100;
  EXPECT_EQ(PlanFling(unsnapped).EndX, 160);
}

TEST(Fling, PositionFollowsTheEasedProgressAndBoundsClampIt) {
  EXPECT_EQ(FlingPosition(100, 300, 0.0), 100);
  EXPECT_EQ(FlingPosition(100, 300, 0.5), 200);
  EXPECT_EQ(FlingPosition(100, 300, 1.0), 300);
  EXPECT_EQ(FlingPosition(300, 100, 0.25), 250);

  EXPECT_EQ(ClampToBounds(250, kNoBound, 200), 200);
  EXPECT_EQ(ClampToBounds(-5, 0, kNoBound), 0);
  EXPECT_EQ(ClampToBounds(50, kNoBound, kNoBound), 50);
  EXPECT_EQ(ClampToBounds(50, 80, 60), 60);  // the lower bound goes first
}

}  // namespace
