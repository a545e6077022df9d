// Hunting, fleeing and idling: senses, prey and enemy choices, flights,
// open neighbours and the random idle actions.
#include <set>

#include "RulesFixture.h"

namespace rulestest {
namespace {

// The tests build small levels, put actors at chosen points and then call the controller's
// decisions directly, such as findPrey or findEnemy, so that the distances and walls alone settle
// the result. Distances are in points, while the eye and nose attributes are hundredths of an
// 80-point cell edge: eye 250 gives a radius of 200. Rows in a pos attribute count from the top,
// rows given to centre() from the bottom.
class Behaviour : public RulesTest {
 protected:
  // The target of one duck makes this a level with something to catch, not a survival level; what
  // varies between the tests is the map and the actors.
  GameControl* level(const std::vector<std::string>& rows, const std::vector<std::string>& actors) {
    Level doc;
    doc.rootAttrs = R"(totalTime="60" ducks="1")";
    doc.rows = rows;
    doc.actors = actors;
    return play(doc);
  }
  // Passed by address together with the idle state, this empty list leaves an actor without
  // waypoints, which is how a test ends a walk or run by hand.
  static const std::vector<PointF> kStay;
};
const std::vector<PointF> Behaviour::kStay;

// The two tables are not mirror images. Type 4 hunts each of the other types, yet its row in the
// second table is all zeros: it flees nobody, not even type 5, which hunts it. No type hunts its
// own kind, and type 0 neither hunts nor flees by these rules.
TEST_F(Behaviour, WhoHuntsAndWhoFleesWhom) {
  // Rows: hunter type 0..5; columns: other type 0..5.
  const char* prey[6] = {"000000", "000000", "000000", "111000", "111101", "111110"};
  const char* flee[6] = {"000000", "100111", "100111", "000010", "000000", "000110"};
  for (int a = 0; a < 6; ++a) {
    for (int b = 0; b < 6; ++b) {
      EXPECT_EQ(GameControl::preyValid(a, b), prey[a][b] == '1') << a << " hunts " << b;
      EXPECT_EQ(GameControl::enemyValid(a, b), flee[a][b] == '1') << a << " flees " << b;
    }
  }
}

// Both limits are tried at exactly 200 points. The fox at x 240 is 200 from the wolf at x 40 and
// becomes prey; the bear at y 0 is also 200 away and is no enemy until it comes to 199.5.
TEST_F(Behaviour, SightIsInclusiveForPreyAndStrictForEnemies) {
  GameControl* control = level(openRows(8, 5), {R"(<wolf pos="0,1" eye="250" nose="1"/>)",
                                                R"(<fox pos="5,1"/>)", R"(<bear pos="0,4" eye="1"/>)"});
  GameSprite* wolf = actor(control, 0);
  GameSprite* fox = actor(control, 1);
  GameSprite* bear = actor(control, 2);
  ASSERT_FLOAT_EQ(wolf->eyeRadius(), 200);
  placeAt(wolf, PointF(40, 200));
  placeAt(fox, PointF(240, 200));
  placeAt(bear, PointF(40, 0));
  control->findPrey(wolf);
  EXPECT_EQ(wolf->prey(), fox);
  EXPECT_EQ(wolf->status(), GameSprite::kStateRun);
  // The fox's x of 240 is the left edge of column 3 (240 / 80 = 3), so the waypoint is the centre
  // of that cell, at x 280, and not the fox's own position.
  EXPECT_EQ(wolf->path(), std::vector<PointF>{centre(3, 2)}) << "one waypoint of the route";
  control->findEnemy(wolf);
  EXPECT_EQ(wolf->enemy(), nullptr);
  placeAt(bear, PointF(40, 0.5f));
  control->findEnemy(wolf);
  EXPECT_EQ(wolf->enemy(), bear);
  // Out of sight, the prey is dropped.
  placeAt(fox, PointF(240.5f, 200));
  control->findPrey(wolf);
  EXPECT_EQ(wolf->prey(), nullptr);
}

TEST_F(Behaviour, AHiddenFoxIsSensedOnlyBySmell) {
  // The radii become 200 for the wolf's sight and 48 for its smell. At 100 points the hidden fox
  // is missed, at exactly 48 it is found.
  GameControl* control = level(openRows(8, 5), {R"(<wolf pos="0,2" eye="250" nose="60"/>)",
                                                R"(<fox pos="4,2"/>)", R"(<duck pos="7,0" eye="1" nose="60"/>)"});
  GameSprite* wolf = actor(control, 0);
  GameSprite* fox = actor(control, 1);
  GameSprite* duck = actor(control, 2);
  placeAt(wolf, PointF(40, 200));
  // Placing first: a cell without cover uncovers whoever enters it.
  placeAt(fox, PointF(140, 200));
  fox->hidden(true);
  control->findPrey(wolf);
  EXPECT_EQ(wolf->prey(), nullptr) << "well within sight, out of smell";
  placeAt(fox, PointF(88, 200));
  // The second placement has uncovered the fox again, so it must be hidden once more; otherwise
  // the wolf would find it by sight and the smell radius would go untested.
  fox->hidden(true);
  control->findPrey(wolf);
  EXPECT_EQ(wolf->prey(), fox) << "exactly at the smell radius";

  // A duck fears a hidden fox only strictly within its smell radius (it
  // is short-sighted, so the wolf does not count).
  placeAt(duck, PointF(88 + 48, 200));
  control->findEnemy(duck);
  EXPECT_EQ(duck->enemy(), nullptr);
  // One point decides: at 48 from the fox the duck's smell radius of 48 does not reach it, at 47
  // it does.
  placeAt(duck, PointF(88 + 47, 200));
  control->findEnemy(duck);
  EXPECT_EQ(duck->enemy(), fox);
}

TEST_F(Behaviour, AHunterNoticesEnemiesOnlyBySmell) {
  // Sight reaches 400 points and smell 80. The wolf 160 points away is plainly visible and still
  // ignored; at 79 points it becomes the enemy.
  GameControl* control = level(openRows(8, 5), {R"(<hunter pos="0,2" eye="500" nose="100"/>)",
                                                R"(<wolf pos="3,2"/>)", R"(<fox pos="7,0"/>)"});
  GameSprite* hunter = actor(control, 0);
  GameSprite* wolf = actor(control, 1);
  placeAt(hunter, PointF(40, 200));
  placeAt(wolf, PointF(200, 200));
  control->findEnemy(hunter);
  EXPECT_EQ(hunter->enemy(), nullptr);
  placeAt(wolf, PointF(119, 200));
  control->findEnemy(hunter);
  EXPECT_EQ(hunter->enemy(), wolf);
}

// Sight is not what fails here: the radius is 800 and the fox is 320 points away. The way round
// leads along the bottom row, up column 7 and back along the top row, and for the wolf these two
// turns count as no route.
TEST_F(Behaviour, APreyBehindAWallIsDroppedUnlessAnotherIsReachable) {
  // The wall leaves only a route with two turns from GL (1, 0) to GL (1, 4).
  const std::vector<std::string> rows = {"........", "........", "#######.", "........", "........"};
  GameControl* control = level(rows, {R"(<wolf pos="1,4" eye="1000"/>)", R"(<fox pos="1,0"/>)"});
  GameSprite* wolf = actor(control, 0);
  GameSprite* fox = actor(control, 1);
  const PointF toward = centre(1, 1);
  wolf->prey(fox, &toward);
  control->findPrey(wolf);
  EXPECT_EQ(wolf->prey(), nullptr);

  GameControl* hunting = level(rows, {R"(<hunter pos="1,4" eye="1000"/>)", R"(<fox pos="1,0"/>)"});
  auto* hunter = static_cast<HunterSprite*>(actor(hunting, 0));
  fox = actor(hunting, 1);
  hunter->prey(fox);
  hunting->findPrey(hunter);
  EXPECT_EQ(hunter->prey(), fox) << "a hunter needs no path";
  EXPECT_EQ(hunter->status(), GameSprite::kStateIdle);

  // The duck stands on the wolf's own row with nothing between them, so the wolf switches to it
  // instead of giving up the hunt.
  GameControl* withDuck = level(rows, {R"(<wolf pos="1,4" eye="1000"/>)", R"(<fox pos="1,0"/>)",
                                       R"(<duck pos="5,4"/>)"});
  wolf = actor(withDuck, 0);
  wolf->prey(actor(withDuck, 1), &toward);
  withDuck->findPrey(wolf);
  EXPECT_EQ(wolf->prey(), actor(withDuck, 2));
}

// The radius is 240. The fox comes first in the list but is about 358 points off and drops out;
// the duck and the rabbit are both 160 points away, so their order in the list decides for the
// duck.
TEST_F(Behaviour, AHunterKeepsThePreyNearestTheFrontOfTheList) {
  GameControl* control = level(openRows(8, 5), {R"(<fox pos="7,0"/>)", R"(<duck pos="1,2"/>)",
                                                R"(<rabbit pos="5,2"/>)", R"(<hunter pos="3,2" eye="300"/>)"});
  GameSprite* hunter = actor(control, 3);
  control->findPrey(hunter);
  EXPECT_EQ(hunter->prey(), actor(control, 1));
  EXPECT_TRUE(hunter->path().empty());
  // A shooting hunter decides nothing.
  hunter->doPlayAnimation(GameSprite::kStateShot);
  // Both possible targets now stand outside the radius of 240, the duck at about 288 points and
  // the rabbit at about 358. The prey would have to change if findPrey did anything during the
  // shot.
  placeAt(actor(control, 1), centre(0, 0));
  placeAt(actor(control, 2), centre(7, 4));
  control->findPrey(hunter);
  EXPECT_EQ(hunter->prey(), actor(control, 1));
}

// The fox stands to the left, so that open side is ruled out and two goals remain. With 2000 fair
// draws each should come up 1000 times, and the allowed error of 100 is about 4.5 standard
// deviations, which makes a chance failure very rare.
TEST_F(Behaviour, ARabbitFleesUpOrRightEquallyOften) {
  // Open to the left, above and to the right; closed below.
  const std::vector<std::string> rows = {"........", "........", "........", "...#....", "........"};
  GameControl* control = level(rows, {R"(<rabbit pos="3,2" eye="500"/>)", R"(<fox pos="1,2"/>)"});
  GameSprite* rabbit = actor(control, 0);
  std::map<std::string, int> goals;
  const int draws = 2000;
  for (int i = 0; i < draws; ++i) {
    placeAt(rabbit, centre(3, 2));
    // Each round must start from an idle rabbit at the same spot, because an actor still running
    // is not reconsidered for flight.
    rabbit->doPlayAnimation(GameSprite::kStateIdle, &kStay);
    control->findEnemy(rabbit);
    ASSERT_EQ(rabbit->enemy(), actor(control, 1));
    ASSERT_EQ(rabbit->status(), GameSprite::kStateRun);
    ASSERT_EQ(rabbit->path().size(), 1u);
    const PointF goal = rabbit->path().front();
    goals[GameBg::getMatrix(&goal).toString()]++;
  }
  EXPECT_EQ(goals.size(), 2u);
  EXPECT_NEAR(goals["3,3"], draws / 2, draws * 0.05);
  EXPECT_NEAR(goals["4,2"], draws / 2, draws * 0.05);
}

// The one open neighbour lies on the fox's side. The rabbit therefore records its enemy but does
// not run, and it is not moved either.
TEST_F(Behaviour, ARabbitOnADeadEndStaysPut) {
  const std::vector<std::string> rows = {"........", "...#....", "....#...", "...#....", "........"};
  GameControl* control = level(rows, {R"(<rabbit pos="3,2" eye="500"/>)", R"(<fox pos="0,2"/>)"});
  GameSprite* rabbit = actor(control, 0);
  ASSERT_EQ(control->getMatrixAllow(rabbit), std::vector<MatrixElement>{MatrixElement(2, 2)});
  control->findEnemy(rabbit);
  EXPECT_EQ(rabbit->enemy(), actor(control, 1));
  EXPECT_EQ(rabbit->status(), GameSprite::kStateIdle);
  EXPECT_EQ(rabbit->position(), centre(3, 2));
}

// The lists are compared in order as well as content: left, below, above, right, leaving out what
// is closed or off the map. An occupied cell stays open, since (1, 1) is listed although the fox
// stands there.
TEST_F(Behaviour, OpenNeighboursStayInsideTheMap) {
  const std::vector<std::string> rows = {"..#", "...", "..."};  // GL (2, 2) closed
  GameControl* control = level(rows, {R"(<duck pos="0,2"/>)", R"(<fox pos="1,1"/>)"});
  GameSprite* duck = actor(control, 0);
  struct Case {
    MatrixElement at;
    std::vector<MatrixElement> open;
  } cases[] = {
      {{0, 0}, {{0, 1}, {1, 0}}},
      {{2, 0}, {{1, 0}, {2, 1}}},
      {{0, 2}, {{0, 1}, {1, 2}}},
      {{1, 2}, {{0, 2}, {1, 1}}},
      {{1, 1}, {{0, 1}, {1, 0}, {1, 2}, {2, 1}}},
  };
  for (const Case& c : cases) {
    placeAt(duck, GameBg::getCenterCell(&c.at));
    EXPECT_EQ(control->getMatrixAllow(duck), c.open) << c.at.toString();
  }
  placeAt(duck, centre(0, 0) + PointF(10, 5));
  const std::vector<PointF> wander = control->randomNewPosition(duck);
  ASSERT_EQ(wander.size(), 2u);
  EXPECT_EQ(wander[0], centre(0, 0)) << "back to its own centre first";
  EXPECT_TRUE(wander[1] == centre(0, 1) || wander[1] == centre(1, 0));
}

TEST_F(Behaviour, AShutInDuckDrawingWalkStaysWithAnIdleAction) {
  const std::vector<std::string> rows = {".#.", "#.#", ".#."};
  GameControl* control = level(rows, {R"(<duck pos="1,1"/>)", R"(<fox pos="0,0"/>)"});
  GameSprite* duck = actor(control, 0);
  ASSERT_TRUE(control->getMatrixAllow(duck).empty());
  EXPECT_TRUE(control->randomNewPosition(duck).empty());
  // The 1 in this list is the walk. It needs a neighbour to go to, and as there is none it must
  // never show up as the status, so the expected set holds just the other three.
  const int list[] = {0, 5, 4, 1};
  std::set<int> seen;
  for (int i = 0; i < 300; ++i) {
    control->randomGameSpriteState(duck, list, 4);
    seen.insert(duck->status());
    EXPECT_TRUE(duck->path().empty());
  }
  EXPECT_EQ(seen, (std::set<int>{0, 4, 5}));
}

TEST_F(Behaviour, IdleChoicesByKind) {
  GameControl* control = level(openRows(8, 5), {R"(<fox pos="0,0"/>)", R"(<hunter pos="4,2"/>)",
                                                R"(<duck pos="6,2"/>)"});
  GameSprite* fox = actor(control, 0);
  auto* hunter = static_cast<HunterSprite*>(actor(control, 1));
  int animationEnd = GameSprite::kEventAnimationEnd;
  std::set<int> foxStates;
  // Sixty rounds make it very unlikely that one of the three states is missed, if they are drawn
  // about equally often.
  for (int i = 0; i < 60; ++i) {
    control->eventGameSprite(fox, &animationEnd);
    foxStates.insert(fox->status());
  }
  EXPECT_EQ(foxStates, (std::set<int>{3, 6, 7}));

  // A walking or running actor ignores the event.
  const std::vector<PointF> walk = {centre(5, 2)};
  hunter->doPlayAnimation(GameSprite::kStateWalk, &walk);
  control->eventGameSprite(hunter, &animationEnd);
  EXPECT_EQ(hunter->status(), GameSprite::kStateWalk);
  // With a prey, the hunter shoots; after the shot it idles, then shoots again.
  hunter->doPlayAnimation(GameSprite::kStateIdle, &kStay);
  hunter->prey(actor(control, 2));
  control->eventGameSprite(hunter, &animationEnd);
  EXPECT_EQ(hunter->status(), GameSprite::kStateShot);
  EXPECT_EQ(control->bullets()->count(), 1u);
  // This end of animation closes the shot and fires nothing; the next one, with the prey still
  // set, adds the second bullet.
  control->eventGameSprite(hunter, &animationEnd);
  EXPECT_EQ(hunter->status(), GameSprite::kStateIdle);
  control->eventGameSprite(hunter, &animationEnd);
  EXPECT_EQ(control->bullets()->count(), 2u);
}

// Within a tick the choice of prey comes before the choice of enemy. The bear is 80 points away,
// well inside the wolf's radius of 400, but the run just begun keeps it from counting. The bear's
// own sight of 0.8 points keeps it from hunting.
TEST_F(Behaviour, AChaseStartedThisTickIsNotReconsideredForFlight) {
  GameControl* control = level(openRows(8, 5), {R"(<wolf pos="2,2" eye="500" power="1"/>)",
                                                R"(<fox pos="5,2"/>)", R"(<bear pos="2,1" eye="1"/>)"});
  GameSprite* wolf = actor(control, 0);
  ruleTick(control);
  EXPECT_EQ(wolf->prey(), actor(control, 1));
  EXPECT_EQ(wolf->status(), GameSprite::kStateRun);
  EXPECT_EQ(wolf->enemy(), nullptr) << "the bear next to it waits for the run to end";
  // Once its waypoint is reached and the run has ended, the bear counts.
  wolf->path().clear();
  wolf->doPlayAnimation(GameSprite::kStateIdle, &kStay);
  control->findEnemy();
  EXPECT_EQ(wolf->enemy(), actor(control, 2));
}

}  // namespace
}  // namespace rulestest
