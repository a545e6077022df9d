// Moving along waypoints, steering the fox from taps, path markers,
// following the fox and culling.
#include "RulesFixture.h"

#include "engine/action/Action.h"
#include "game/GameBgCell.h"

namespace rulestest {
namespace {

// Checks how a tap becomes a path, how actors advance along it, and how the view and visibility
// follow. Tests build small levels, then send a tap through touched() or hand waypoints to
// doPlayAnimation(), and advance by single spriteMove() calls, move ticks or whole frames. A valid
// tap sets the fox's path and puts marker sprites on the map cells; a rejected one adds an icon to
// the controller and leaves path and markers as they were. Every play() makes a new layer and
// controller, so pointers to actors must be fetched again after it.
class Steering : public RulesTest {
 protected:
  // An open 8 x 5 field with the fox on GL (2, 2) and a duck on GL (7, 0).
  GameControl* field(const std::vector<std::string>& rows = openRows(8, 5)) {
    Level level;
    level.rootAttrs = R"(totalTime="60" ducks="1")";
    level.rows = rows;
    // Document rows count from the top, so in 5 rows the duck's row 4 is GL row 0 and the fox's
    // row 2 stays 2. A document speed of 100 gives 80 points a second here: 0.125 s moves the duck
    // 10 points.
    level.actors = {R"(<fox pos="2,2" vwalk="100" vrun="100"/>)", R"(<duck pos="7,4" vwalk="100"/>)"};
    return play(level);
  }
  // Markers are children of map cells, so the lookup covers one cell only, and (c, r) must lie
  // inside the map.
  static engine::Sprite* markerOn(GameControl* control, int c, int r, int tag) {
    return static_cast<engine::Sprite*>(control->map()->getCell(c, r)->childByTag(tag));
  }
  // The icon is a direct child of the controller and is recognised by its frame; null means none
  // is showing.
  static engine::Node* invalidIcon(GameControl* control) {
    engine::SpriteFrame* icon = engine::SpriteFrameCache::get().find("icon_invalid.psd");
    for (engine::Node* child : control->children()) {
      auto* sprite = dynamic_cast<engine::Sprite*>(child);
      if (sprite && sprite->frame() == icon) return sprite;
    }
    return nullptr;
  }
};

TEST_F(Steering, AWaypointReachedExactlyIsLeftOnlyAtTheNextCall) {
  GameControl* control = field();
  GameSprite* duck = actor(control, 1);
  placeAt(duck, PointF(40, 40));
  const std::vector<PointF> path = {PointF(48, 40), PointF(48, 100)};
  duck->doPlayAnimation(GameSprite::kStateWalk, &path);
  // The 2 points left over from the step are not carried into the next leg, and the reached
  // waypoint stays in the path until the next call.
  control->spriteMove(0.125f, duck);  // step 10 > 8: lands on x = 48
  EXPECT_EQ(duck->position(), PointF(48, 40));
  EXPECT_EQ(duck->path().size(), 2u);
  control->spriteMove(0.125f, duck);  // drops the waypoint, a full step up
  EXPECT_EQ(duck->position(), PointF(48, 50));
  EXPECT_EQ(duck->path().size(), 1u);
}

TEST_F(Steering, DiagonalStepsMoveBothAxesAndFaceTheWay) {
  GameControl* control = field();
  GameSprite* duck = actor(control, 1);
  placeAt(duck, PointF(40, 40));
  const float scale = duck->scaleX();
  ASSERT_GT(scale, 0);
  const std::vector<PointF> up = {PointF(100, 100)};
  duck->doPlayAnimation(GameSprite::kStateWalk, &up);
  // Each axis takes the full 10 points, so a diagonal step covers more ground than a straight one.
  control->spriteMove(0.125f, duck);
  EXPECT_EQ(duck->position(), PointF(50, 50));
  EXPECT_FLOAT_EQ(duck->scaleX(), -scale) << "art faces left at positive scale";
  const std::vector<PointF> back = {PointF(0, 50)};
  // The new path replaces the unfinished one to (100, 100). The y already matches, so only x
  // changes.
  duck->doPlayAnimation(GameSprite::kStateWalk, &back);
  control->spriteMove(0.125f, duck);
  EXPECT_EQ(duck->position(), PointF(40, 50));
  EXPECT_FLOAT_EQ(duck->scaleX(), scale);
  // Running uses the run speed.
  duck->velocityRun(400);
  // A speed given to the setter is in points a second, without the document's scaling: 400 * 0.05
  // s moves 20 points, from 40 to 20.
  duck->doPlayAnimation(GameSprite::kStateRun, &back);
  control->spriteMove(0.05f, duck);
  EXPECT_EQ(duck->position(), PointF(20, 50));
}

TEST_F(Steering, EndOfARun) {
  GameControl* control = field();
  GameSprite* fox = control->fox();
  const std::vector<PointF> path = {centre(3, 2)};
  fox->doPlayAnimation(GameSprite::kStateRun, &path);
  // The bound keeps a stuck fox from hanging the test. The path empties first; it takes one more
  // tick for the fox to turn idle.
  for (int i = 0; i < 200 && !fox->path().empty(); ++i) moveTick(control);
  EXPECT_EQ(fox->position(), centre(3, 2));
  moveTick(control);
  EXPECT_EQ(fox->status(), GameSprite::kStateIdle) << "the fox just stands";

  GameSprite* duck = actor(control, 1);
  duck->doPlayAnimation(GameSprite::kStateWalk, &path);
  // Emptying the path by hand puts the duck at the end of its walk without ticking through it.
  // Unlike the fox, it may go on to one of several states.
  duck->path().clear();
  control->spriteMove(0.01f, duck);
  const int next = duck->status();
  EXPECT_TRUE(next == 0 || next == 1 || next == 4 || next == 5) << next;
}

TEST_F(Steering, InvalidTapsShowTheIconAndKeepTheFoxPath) {
  // The fox on GL (2, 2); GL (6, 4) needs two turns around the walls.
  GameControl* control = field({"......#.", "......#.", "......#.", "........", "........"});
  GameSprite* fox = control->fox();
  // A valid tap first, so that there is a path and a marker count for the rejected taps to leave
  // alone.
  const PointF ahead = centre(2, 0);
  control->touched(&ahead);
  ASSERT_EQ(fox->status(), GameSprite::kStateRun);
  const std::vector<PointF> path = fox->path();
  const size_t markers = control->navs()->count();

  // The map is 640 points wide, so x = 700 is off the map though still inside the window. For (7,
  // 4), column 6 is closed on rows 2 to 4: the way leads down, right and up again, while a path
  // may have one turn at most.
  struct Case {
    const char* what;
    PointF tap;
  } cases[] = {
      {"its own cell", PointF(170, 190)},
      {"outside the map", PointF(700, 100)},
      {"left of the map", PointF(-100, 190)},
      {"two turns away", centre(7, 4)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    control->touched(&c.tap);
    engine::Node* icon = invalidIcon(control);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->position(), GameBg::getCenterCellByPos(&c.tap));
    EXPECT_EQ(fox->path(), path);
    EXPECT_EQ(control->navs()->count(), markers);
    // It fades out in a second and goes.
    stepFrames(5);
    EXPECT_LT(icon->opacity(), 255);
    // The pause stops the fox but not the icon's fade, so the icon can run out without the fox
    // leaving its cell and clearing markers.
    control->setGameStatus(GameControl::kPaused);  // the fox stays put
    stepFrames(60);
    EXPECT_EQ(invalidIcon(control), nullptr);
    control->setGameStatus(GameControl::kPlaying);
    // Sets the fox running on the same path again, so the next case compares against the same
    // state.
    fox->doPlayAnimation(GameSprite::kStateRun, &path);
  }
}

TEST_F(Steering, AStraightPathGetsLineAndEndMarkers) {
  struct Case {
    const char* what;
    // The fox starts on column 2. Toward column 0 only column 1 lies between, so it is listed
    // twice to fill the array.
    int targetColumn;
    int between[2];
    int endRotation;
  } cases[] = {
      {"toward a higher column", 5, {3, 4}, 0},
      {"toward a lower column", 0, {1, 1}, 180},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameControl* control = field();
    const PointF tap = centre(c.targetColumn, 2);
    control->touched(&tap);
    engine::Sprite* end = markerOn(control, c.targetColumn, 2, GameControl::kNavEnd);
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->frame(), engine::SpriteFrameCache::get().find("lineO.psd"));
    EXPECT_FLOAT_EQ(end->rotation(), static_cast<float>(c.endRotation));
    EXPECT_EQ(end->z(), GameControl::kNavZ);
    for (int column : c.between) {
      engine::Sprite* line = markerOn(control, column, 2, GameControl::kNavLine);
      ASSERT_NE(line, nullptr) << column;
      EXPECT_EQ(line->frame(), engine::SpriteFrameCache::get().find("lineI.psd"));
      EXPECT_FLOAT_EQ(line->rotation(), 0);
    }
    EXPECT_EQ(markerOn(control, 2, 2, GameControl::kNavLine), nullptr) << "never on the start";
    // One line marker for each cell between, plus the end: columns 3, 4 and 5 make 3, columns 1
    // and 0 make 2.
    EXPECT_EQ(control->navs()->count(), c.targetColumn == 5 ? 3u : 2u);
    EXPECT_EQ(control->fox()->path(), std::vector<PointF>{tap});
  }
}

TEST_F(Steering, AnLPathGetsACornerAndMarkersVanishAsTheFoxPasses) {
  GameControl* control = field();
  // Both ways round are open here; the horizontal leg is taken first, which puts the corner on (4,
  // 2) and not on (2, 4).
  const PointF tap = centre(4, 4);  // right two, then up two
  control->touched(&tap);
  engine::Sprite* corner = markerOn(control, 4, 2, GameControl::kNavCorner);
  ASSERT_NE(corner, nullptr);
  EXPECT_EQ(corner->frame(), engine::SpriteFrameCache::get().find("lineL.psd"));
  EXPECT_FLOAT_EQ(corner->rotation(), 90);
  engine::Sprite* end = markerOn(control, 4, 4, GameControl::kNavEnd);
  ASSERT_NE(end, nullptr);
  EXPECT_FLOAT_EQ(end->rotation(), 270);
  engine::Sprite* vertical = markerOn(control, 4, 3, GameControl::kNavLine);
  ASSERT_NE(vertical, nullptr);
  EXPECT_FLOAT_EQ(vertical->rotation(), 90);
  ASSERT_NE(markerOn(control, 3, 2, GameControl::kNavLine), nullptr);
  EXPECT_EQ(control->fox()->path(), (std::vector<PointF>{centre(4, 2), centre(4, 4)}));
  // A line on (3, 2), the corner on (4, 2), a line on (4, 3) and the end on (4, 4).
  EXPECT_EQ(control->navs()->count(), 4u);

  for (int i = 0; i < 200 && !control->fox()->path().empty(); ++i) moveTick(control, 0.05f);
  EXPECT_EQ(control->fox()->position(), centre(4, 4));
  EXPECT_TRUE(control->navs()->empty());
  EXPECT_EQ(markerOn(control, 4, 2, GameControl::kNavCorner), nullptr);
}

TEST_F(Steering, CornerAndEndTransformTables) {
  const MatrixElement o(5, 5);
  // The code depends on the two sides the bend opens to, not on the direction of travel, so each
  // code appears twice. Coming from column 5 to (7, 5) and leaving for row 2 opens the same sides
  // as coming from row 5 to (5, 7) and leaving for column 2: both give 0.
  struct Case {
    MatrixElement corner, to;
    int transform;
  } corners[] = {
      {{7, 5}, {7, 8}, 1}, {{7, 5}, {7, 2}, 0}, {{3, 5}, {3, 8}, 2}, {{3, 5}, {3, 2}, 4},
      {{5, 7}, {8, 7}, 4}, {{5, 7}, {2, 7}, 0}, {{5, 3}, {8, 3}, 2}, {{5, 3}, {2, 3}, 1},
  };
  for (const Case& c : corners) {
    EXPECT_EQ(GameControl::cornerTransform(o, c.corner, c.to), c.transform)
        << c.corner.toString() << " " << c.to.toString();
  }
  // Codes 2 and 0 match the 180 and 0 degrees that end markers get toward lower and higher
  // columns.
  EXPECT_EQ(GameControl::endTransform(o, {2, 5}), 2);
  EXPECT_EQ(GameControl::endTransform(o, {8, 5}), 0);
  EXPECT_EQ(GameControl::endTransform(o, {5, 2}), 1);
  EXPECT_EQ(GameControl::endTransform(o, {5, 8}), 4);
}

TEST_F(Steering, TheFoxReturnsToItsCellCentreUnlessPastItTowardTheGoal) {
  GameControl* control = field();
  GameSprite* fox = control->fox();
  const PointF c0 = centre(2, 2);
  const PointF goal = centre(5, 2);
  // The centre is x = 200 and the goal x = 440. At 210 the fox is already past the centre on the
  // goal's side; at 190 it is not, so the centre becomes the first waypoint.
  placeAt(fox, PointF(c0.x + 10, c0.y));
  control->touched(&goal);
  EXPECT_EQ(fox->path(), std::vector<PointF>{goal}) << "runs straight on";
  placeAt(fox, PointF(c0.x - 10, c0.y));
  control->touched(&goal);
  EXPECT_EQ(fox->path(), (std::vector<PointF>{c0, goal})) << "back to the centre first";
  EXPECT_EQ(fox->status(), GameSprite::kStateRun);
}

TEST_F(Steering, TapsDoNothingWhileTheFoxIsInAFight) {
  GameControl* control = field();
  // An available fox could run to the tapped cell, so the empty path is due to this flag. The tap
  // is dropped without being treated as invalid.
  control->fox()->setAvailable(false);
  const PointF tap = centre(5, 2);
  control->touched(&tap);
  EXPECT_TRUE(control->fox()->path().empty());
  EXPECT_EQ(invalidIcon(control), nullptr);
  EXPECT_TRUE(control->navs()->empty());
}

TEST_F(Steering, FollowingTheFoxClampsToTheMap) {
  // 20 x 10 cells: 1600 x 800 points in an 800 x 480 window. At the top the
  // view goes on past the map by the HUD band's 40 points.
  Level level;
  level.rows = openRows(20, 10);
  level.actors = {R"(<fox pos="10,5"/>)", R"(<duck pos="0,9"/>)", R"(<duck pos="19,0"/>)"};
  GameControl* control = play(level);
  // The fox is centred at (400, 240) and the result is clamped. (1000, 500) gives (-600, -260)
  // unclamped; (1560, 760) would give (-1160, -520) but stops at 800 - 1600 = -800 and 480 - 800 -
  // 40 = -360.
  struct Case {
    PointF fox;
    PointF position;
  } cases[] = {
      {PointF(40, 40), PointF(0, 0)},
      {PointF(1000, 500), PointF(-600, -260)},
      {PointF(1560, 760), PointF(-800, -360)},
  };
  for (const Case& c : cases) {
    const int moves = layer_->viewMoves;
    control->setViewCenter(c.fox);
    EXPECT_EQ(control->position(), c.position);
    // Each call tells the layer exactly once that the view moved.
    EXPECT_EQ(layer_->viewMoves, moves + 1);
    EXPECT_EQ(control->map()->getRcView().origin, PointF(-c.position.x, -c.position.y));
  }
  // The top-right corner of the map is in view; the bottom-left duck is not.
  EXPECT_TRUE(actor(control, 2)->visible());
  EXPECT_FALSE(actor(control, 1)->visible());
  EXPECT_FALSE(control->map()->getCell(0, 0)->visible());
  EXPECT_TRUE(control->map()->getCell(19, 9)->visible());
}

TEST_F(Steering, MovingTheControllerAsANodeCullsTheWorld) {
  Level level;
  level.rows = openRows(20, 10);
  // The fox top left, the duck bottom right.
  level.actors = {R"(<fox pos="0,0"/>)", R"(<duck pos="19,9"/>)"};
  GameControl* control = play(level);
  EXPECT_TRUE(actor(control, 0)->visible());
  EXPECT_FALSE(actor(control, 1)->visible());
  // A move action on the base node reaches the controller's view.
  engine::Node* node = control;
  node->run(engine::act::moveTo(0.5f, PointF(-800, 0)));
  stepFrames(40);
  EXPECT_EQ(control->map()->getRcView().origin, PointF(800, 0));
  // The view now spans x from 800 to 1600, so column 0 is out and column 19 is in.
  EXPECT_FALSE(actor(control, 0)->visible());
  EXPECT_TRUE(actor(control, 1)->visible());
}

TEST_F(Steering, AMapNarrowerThanTheWindowSitsAtItsTopRight) {
  Level level;
  level.rows = openRows(5, 3);
  level.actors = {R"(<fox pos="1,1"/>)"};
  GameControl* control = play(level);
  // Its top row just under the HUD band.
  EXPECT_EQ(control->position(), PointF(800 - 400, 480 - 40 - 240));
}

TEST_F(Steering, MovementFollowsTheFoxFrameByFrame) {
  Level level;
  level.rows = openRows(20, 6);
  level.actors = {R"(<fox pos="2,3" vrun="1000"/>)"};
  GameControl* control = play(level);
  // Document row 3 of 6 is GL row 2, so this is a straight run of 10 cells.
  const PointF goal = centre(12, 2);
  control->touched(&goal);
  stepFrames(120);
  EXPECT_EQ(control->fox()->position(), goal);
  // The goal's x is 1000, so the view ends at -600, inside the limits of 0 and -800 and therefore
  // not clamped.
  EXPECT_EQ(control->position().x, -(goal.x - 400));
}

}  // namespace
}  // namespace rulestest
