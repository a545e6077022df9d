// Fights on contact, traps, cover, holes, shots, deaths, rewards and the
// check that the level can still be completed.
#include "RulesFixture.h"

#include "anim/SpriteAEExt.h"
#include "game/TrapBg.h"

namespace rulestest {
namespace {

// Placing an actor already applies what its cell does, such as a trap or cover, while fights
// between actors wait for a rule tick and bullet hits for a move tick. The tests therefore put
// actors on the same spot or on a special cell, run the matching step and look at the list of
// actors, the counters, the coins and the marks left on the map.
class Encounter : public RulesTest {
 protected:
  // Without further arguments the level has no traps or holes, an open map of 8 by 5 cells and
  // number 1. The number matters for rewards, which depend on the latest completed level.
  GameControl* level(const std::string& rootAttrs, const std::vector<std::string>& actors,
                     const std::vector<std::string>& specials = {},
                     const std::vector<std::string>& rows = openRows(8, 5), int number = 1) {
    Level doc;
    doc.rootAttrs = rootAttrs;
    doc.rows = rows;
    doc.actors = actors;
    doc.specials = specials;
    return play(doc, number);
  }
  // Frames are compared by address, so the sprite must use the very frame held in the cache. The
  // check of wanted keeps an unknown name from matching a sprite that has no frame.
  static engine::Sprite* childWithFrame(GameControl* control, const char* frame) {
    engine::SpriteFrame* wanted = engine::SpriteFrameCache::get().find(frame);
    for (engine::Node* child : control->children()) {
      auto* sprite = dynamic_cast<engine::Sprite*>(child);
      if (sprite && wanted && sprite->frame() == wanted) return sprite;
    }
    return nullptr;
  }
  static size_t clouds(GameControl* control) {
    size_t n = 0;
    for (engine::Node* child : control->children()) n += dynamic_cast<SpriteAEExt*>(child) ? 1 : 0;
    return n;
  }
  // The prey's own position serves as the single waypoint. This sets up a hunt by hand, even for a
  // hunter too short-sighted to find the prey itself.
  static void hunt(GameSprite* hunter, GameSprite* prey) {
    const PointF at = prey->position();
    hunter->prey(prey, &at);
  }
};

// An attacker needs at least the power of its victim, so at 2 against 2 whoever comes first in the
// list strikes first and wins. The fox wins the first level and loses the second, where the wolf
// is listed before it.
TEST_F(Encounter, EqualPowersFightInListOrder) {
  GameControl* control = level(R"(totalTime="60" wolfs="1" ducks="1")",
                               {R"(<fox pos="2,2" power="2"/>)", R"(<wolf pos="2,2" power="2"/>)",
                                R"(<duck pos="7,0"/>)"});
  GameSprite* fox = control->fox();
  const PointF tap = centre(5, 2);
  // The fox is sent off before the fight so that there is a path and a set of marks for the fight
  // to clear.
  control->touched(&tap);
  ASSERT_FALSE(control->navs()->empty());
  audio().clearCalls();
  ruleTick(control);
  EXPECT_EQ(control->sprites()->count(), 2u);
  EXPECT_EQ(control->countSprite()[3], 0);
  EXPECT_EQ(control->coins(), 140);
  EXPECT_FALSE(fox->available()) << "under the cloud";
  EXPECT_FALSE(fox->visible());
  EXPECT_TRUE(fox->path().empty());
  EXPECT_TRUE(control->navs()->empty());
  EXPECT_EQ(clouds(control), 1u);
  EXPECT_EQ(countPlayed("sound/fight.mp3"), 1u);
  EXPECT_TRUE(layer_->ends.empty());

  // The cloud's first cycle ends after half a second and gives the fox back.
  stepFrames(20);
  EXPECT_FALSE(fox->available());
  stepFrames(15);
  EXPECT_TRUE(fox->available());
  EXPECT_EQ(fox->position(), centre(2, 2));
  EXPECT_EQ(clouds(control), 0u);

  GameControl* wolfFirst = level(R"(totalTime="60" wolfs="1")",
                                 {R"(<wolf pos="2,2" power="2"/>)", R"(<fox pos="2,2" power="2"/>)"});
  ruleTick(wolfFirst);
  EXPECT_EQ(wolfFirst->fox(), nullptr);
  ASSERT_EQ(layer_->ends.size(), 1u);
  EXPECT_FALSE(layer_->ends[0].won);
  EXPECT_EQ(layer_->refreshes, 0) << "the tick ends with the level";
  EXPECT_EQ(wolfFirst->countSprite()[3], 1);
}

// Nothing can strike one under its fight cloud, so it strikes nobody either:
// a fox running into a bear that is still eating lives.
TEST_F(Encounter, OneUnderItsCloudStrikesNobody) {
  GameControl* control = level(R"(totalTime="60" ducks="2")",
                               {R"(<bear pos="4,2" power="5"/>)", R"(<duck pos="4,2"/>)", R"(<fox pos="1,2"/>)",
                                R"(<duck pos="7,0"/>)"});
  GameSprite* bear = actor(control, 0);
  ruleTick(control);
  ASSERT_FALSE(bear->available()) << "eating the duck";
  placeAt(control->fox(), bear->position());
  ruleTick(control);
  EXPECT_NE(control->fox(), nullptr);
  EXPECT_TRUE(layer_->ends.empty());
}

// The fox's 1.9 is cut to 1, which is less than the duck's 1.5. Were the duck's power cut as well,
// 1 against 1 would be enough and the duck would be caught.
TEST_F(Encounter, PowerIsTruncatedForTheAttackerOnly) {
  GameControl* control = level(R"(totalTime="60" ducks="1")",
                               {R"(<fox pos="2,2"/>)", R"(<wolf pos="6,0" power="3"/>)",
                                R"(<duck pos="2,2"/>)", R"(<duck pos="7,4"/>)"});
  GameSprite* fox = control->fox();
  GameSprite* wolf = actor(control, 1);
  GameSprite* duck = actor(control, 2);
  fox->power(1.9f);
  duck->power(1.5f);
  ruleTick(control);
  EXPECT_EQ(control->sprites()->count(), 4u) << "1.9 counts as 1 against 1.5";
  EXPECT_TRUE(fox->available());

  // The fox leaves the cell first, so that the catch can only be the wolf's. The duck goes, but
  // the counter and the coins stay as they were.
  placeAt(fox, centre(0, 4));
  placeAt(wolf, duck->position());
  ruleTick(control);
  EXPECT_FALSE(control->sprites()->contains(duck));
  EXPECT_EQ(control->countSprite()[1], 1) << "not the fox's catch";
  EXPECT_EQ(control->coins(), 0);
}

// A wolf that dies while hunting the fox is credited to the player: the counter drops from 2 to 1
// and 140 coins are paid. Its eye of 1 keeps it from finding prey itself, so the hunt is set by
// hand.
TEST_F(Encounter, AWolfHuntingTheFoxCountsWhenATrapCatchesIt) {
  GameControl* control = level(R"(totalTime="60" wolfs="2")",
                               {R"(<fox pos="0,0"/>)", R"(<wolf pos="1,2" eye="1"/>)",
                                R"(<wolf pos="6,2" eye="1"/>)"},
                               {R"(<trap.psd pos="3,2"/>)"});
  GameSprite* fox = control->fox();
  GameSprite* hunting = actor(control, 1);
  GameSprite* strolling = actor(control, 2);
  hunt(hunting, fox);
  // No tick follows; the placement alone springs the trap.
  placeAt(hunting, centre(3, 2));
  EXPECT_FALSE(control->sprites()->contains(hunting));
  EXPECT_EQ(control->countSprite()[3], 1);
  EXPECT_EQ(control->coins(), 140);
  auto* trap = dynamic_cast<TrapBg*>(control->map()->specialBg()->at(0));
  ASSERT_NE(trap, nullptr);
  EXPECT_FALSE(trap->available());
  engine::Sprite* mark = childWithFrame(control, "w_die.psd");
  ASSERT_NE(mark, nullptr);
  EXPECT_EQ(mark->position(), centre(3, 2));
  EXPECT_EQ(mark->z(), 0);
  EXPECT_EQ(mark->anchor(), PointF(0.5f, 0.35f));

  // A sprung trap catches nothing more.
  placeAt(strolling, centre(3, 2));
  EXPECT_TRUE(control->sprites()->contains(strolling));
}

// The duck leaves its mark on the map like a counted catch, but without a hunt for the fox there
// is no reward and the target stays at 1.
TEST_F(Encounter, AnAnimalNotHuntingTheFoxIsRemovedUncounted) {
  GameControl* control = level(R"(totalTime="60" ducks="1")",
                               {R"(<fox pos="0,0"/>)", R"(<duck pos="1,2"/>)", R"(<duck pos="6,2"/>)"},
                               {R"(<trap.psd pos="3,2"/>)"});
  placeAt(actor(control, 1), centre(3, 2));
  EXPECT_EQ(control->sprites()->count(), 2u);
  EXPECT_EQ(control->countSprite()[1], 1);
  EXPECT_EQ(control->coins(), 0);
  EXPECT_NE(childWithFrame(control, "d_die.psd"), nullptr);
}

TEST_F(Encounter, CatchingRefillsTheItemClock) {
  GameControl* control = level(R"(totalTime="90" itemTime="30" rabbits="2")",
                               {R"(<fox pos="0,0"/>)", R"(<rabbit pos="5,2"/>)", R"(<rabbit pos="7,4"/>)"});
  // 260 ticks take 26 of the 30 seconds. After the catch the item clock reads exactly 30 and not
  // 29.9, so the refill happens after the clock has been lowered for that tick.
  for (int i = 0; i < 260; ++i) ruleTick(control);
  ASSERT_NEAR(control->downItemTime(), 4, 1e-3);
  placeAt(control->fox(), actor(control, 1)->position());
  ruleTick(control);
  EXPECT_FLOAT_EQ(control->downItemTime(), 30);
  EXPECT_EQ(control->countSprite()[2], 1);
}

// Level 5 is played each time. With 4 levels completed it is still new, with 6 it is no longer the
// latest, and both pay 60 for the rabbit; with exactly 5 it is the latest completed level and pays
// 200.
TEST_F(Encounter, RewardsUseTheHigherColumnOnTheLatestCompletedLevel) {
  struct Case {
    int completed;
    long rabbit;
  } cases[] = {{4, 60}, {5, 200}, {6, 60}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.completed);
    quorvane::AppCore::Setting.setLevelModel(0, 0);
    for (int l = 1; l <= c.completed; ++l) quorvane::AppCore::Setting.setLevelModel(l, 100);
    GameControl* control = level(R"(totalTime="90" rabbits="2")",
                                 {R"(<fox pos="0,0"/>)", R"(<rabbit pos="0,0"/>)", R"(<rabbit pos="7,4"/>)"},
                                 {}, openRows(8, 5), 5);
    ruleTick(control);
    EXPECT_EQ(control->coins(), c.rabbit);
  }
  EXPECT_EQ(GameControl::rewardOf(1, false), 60);
  EXPECT_EQ(GameControl::rewardOf(3, true), 400);
  EXPECT_EQ(GameControl::rewardOf(4, false), 200);
  EXPECT_EQ(GameControl::rewardOf(4, true), 600);
  EXPECT_EQ(GameControl::rewardOf(5, false), 300);
  EXPECT_EQ(GameControl::rewardOf(5, true), 1000);
  // Type 0 pays nothing, not even in the higher column.
  EXPECT_EQ(GameControl::rewardOf(0, true), 0);
}

// The shot is aimed once and does not follow its prey. The duck is moved off the line after
// firing, and the rabbit put on it is hit in its place.
TEST_F(Encounter, ABulletFliesOnAndHitsWhateverIsOnItsLine) {
  GameControl* control = level(R"(totalTime="90" ducks="1")",
                               {R"(<fox pos="0,0"/>)", R"(<hunter pos="1,2"/>)", R"(<duck pos="5,2"/>)",
                                R"(<rabbit pos="7,4"/>)"});
  auto* hunter = static_cast<HunterSprite*>(actor(control, 1));
  GameSprite* duck = actor(control, 2);
  GameSprite* rabbit = actor(control, 3);
  hunter->prey(duck);
  audio().clearCalls();
  control->hunterShooting(hunter);
  EXPECT_LT(hunter->scaleX(), 0) << "turned toward the prey";
  EXPECT_EQ(hunter->status(), GameSprite::kStateShot);
  EXPECT_EQ(countPlayed("sound/hunter_fire.mp3"), 1u);
  ASSERT_EQ(control->bullets()->count(), 1u);
  auto* bullet = static_cast<engine::Sprite*>(control->bullets()->at(0));
  // The bullet starts 40 points to the side of the hunter's centre, toward the prey, and 24 above
  // it. Anything meant to be hit is therefore placed at y 224.
  EXPECT_EQ(bullet->position(), PointF(120 + 40, 200 + 24));

  placeAt(duck, centre(5, 4));
  placeAt(rabbit, PointF(360, 224));
  control->setGameStatus(GameControl::kPaused);  // only the bullet moves
  // The bullet's own actions are stepped by hand because the game is paused; the move tick then
  // looks for hits. Ninety frames are about 1.5 seconds, the full length of the flight.
  for (int i = 0; i < 90 && control->sprites()->contains(rabbit); ++i) {
    bullet->stepTimersAndActions(kFrame);
    moveTick(control, kFrame);
  }
  EXPECT_FALSE(control->sprites()->contains(rabbit));
  EXPECT_TRUE(control->sprites()->contains(duck));
  EXPECT_TRUE(control->bullets()->empty());
  EXPECT_EQ(bullet->parent(), nullptr);
  EXPECT_NE(childWithFrame(control, "r_die.psd"), nullptr);
}

TEST_F(Encounter, ABulletEndsAfterSixCellsAndCanHitTheFox) {
  GameControl* control = level(R"(totalTime="90" ducks="1")",
                               {R"(<fox pos="6,2"/>)", R"(<hunter pos="1,2"/>)", R"(<duck pos="7,0"/>)"});
  auto* hunter = static_cast<HunterSprite*>(actor(control, 1));
  hunter->prey(control->fox());
  control->hunterShooting(hunter);
  placeAt(control->fox(), centre(7, 0));
  // A hundred frames are about 1.67 seconds, a little more than the flight of 1.5.
  stepFrames(100);
  EXPECT_TRUE(control->bullets()->empty()) << "the flight ends after 1.5 seconds";
  EXPECT_TRUE(layer_->ends.empty());

  // This point lies on the bullet's line, 240 points ahead of where the bullet starts, so the
  // second shot meets the fox on its way.
  placeAt(control->fox(), PointF(400, 224));
  hunter->prey(control->fox());
  control->hunterShooting(hunter);
  stepFrames(60);
  EXPECT_EQ(control->fox(), nullptr);
  ASSERT_EQ(layer_->ends.size(), 1u);
  EXPECT_FALSE(layer_->ends[0].won);
  EXPECT_NE(childWithFrame(control, "f_die.psd"), nullptr);
}

// Two ducks are needed and two exist, so the first one eaten by the wolf makes the level
// impossible to complete and brings up the dialog. Losing the second must not bring it up again.
// Without targets there is nothing that could become impossible.
TEST_F(Encounter, TheGameInvalidDialogComesOnceAndNeverOnSurvivalLevels) {
  GameControl* control = level(R"(totalTime="90" ducks="2")",
                               {R"(<fox pos="0,0"/>)", R"(<wolf pos="3,2" eye="1"/>)", R"(<duck pos="3,2"/>)",
                                R"(<duck pos="6,2"/>)"});
  ruleTick(control);
  EXPECT_EQ(control->sprites()->count(), 3u);
  EXPECT_EQ(layer_->invalidDialogs, 1);
  stepFrames(60);  // out of its fight cloud first: in it, the wolf strikes nobody
  // The eaten duck has left the list, so index 2 is now the duck that started fourth.
  placeAt(actor(control, 1), actor(control, 2)->position());
  ruleTick(control);
  EXPECT_EQ(control->sprites()->count(), 2u);
  EXPECT_EQ(layer_->invalidDialogs, 1);

  GameControl* survival = level(R"(totalTime="90")",
                                {R"(<fox pos="0,0"/>)", R"(<wolf pos="3,2" eye="1"/>)", R"(<duck pos="3,2"/>)"});
  ruleTick(survival);
  EXPECT_EQ(survival->sprites()->count(), 2u);
  EXPECT_EQ(layer_->invalidDialogs, 0);
}

TEST_F(Encounter, CoverHidesWhoeverStandsOnIt) {
  const std::vector<std::string> rows = {"........", "........", "...c....", "........", "........"};
  GameControl* control = level(R"(totalTime="90" ducks="1")", {R"(<fox pos="1,2"/>)", R"(<duck pos="7,0"/>)"},
                               {}, rows);
  GameSprite* fox = control->fox();
  placeAt(fox, centre(3, 2));
  EXPECT_TRUE(fox->hidden());
  // The offset moves the fox from x 280 to 300, still inside the cell that runs from 240 to 320.
  placeAt(fox, centre(3, 2) + PointF(20, 0));
  EXPECT_TRUE(fox->hidden()) << "same cell";
  placeAt(fox, centre(4, 2));
  EXPECT_FALSE(fox->hidden());
}

// The hole's link is written like a pos attribute, with rows from the top, so 7,0 leads to
// centre(7, 4) on this map of five rows.
TEST_F(Encounter, HolesCarryTheFoxAndRabbitsAtTheEndOfARun) {
  GameControl* control = level(R"(totalTime="90" ducks="1")",
                               {R"(<fox pos="1,2" vrun="500"/>)", R"(<rabbit pos="5,2" vrun="500"/>)",
                                R"(<duck pos="5,1" vrun="500"/>)"},
                               {R"(<hole.psd pos="3,2" link="7,0"/>)"});
  GameSprite* fox = control->fox();
  const PointF hole = centre(3, 2);
  control->touched(&hole);
  // At 400 points a second a step of 0.05 covers 20 points, so the 160 points to the hole take
  // about eight steps. The limit of 400 merely keeps a run that never ends from hanging the test.
  for (int i = 0; i < 400 && fox->status() == GameSprite::kStateRun; ++i) moveTick(control, 0.05f);
  EXPECT_EQ(fox->position(), centre(7, 4));
  EXPECT_EQ(fox->status(), GameSprite::kStateIdle);

  const std::vector<PointF> toHole = {hole};
  GameSprite* rabbit = actor(control, 1);
  rabbit->doPlayAnimation(GameSprite::kStateRun, &toHole);
  GameSprite* duck = actor(control, 2);
  duck->doPlayAnimation(GameSprite::kStateRun, &toHole);
  // spriteMove moves this one actor, so the rabbit's run can be followed to its end apart from the
  // duck's.
  for (int i = 0; i < 400 && rabbit->status() == GameSprite::kStateRun; ++i) control->spriteMove(0.05f, rabbit);
  EXPECT_EQ(rabbit->position(), centre(7, 4));
  for (int i = 0; i < 400 && duck->status() == GameSprite::kStateRun; ++i) control->spriteMove(0.05f, duck);
  EXPECT_EQ(duck->position(), hole) << "ducks never use holes";
}

TEST_F(Encounter, AHunterWhosePreyDiesGivesItUpAndForgetsIt) {
  GameControl* control = level(R"(totalTime="90" ducks="1")",
                               {R"(<fox pos="0,0"/>)", R"(<wolf pos="1,2" eye="400"/>)", R"(<duck pos="4,2" eye="1"/>)",
                                R"(<duck pos="7,4"/>)"},
                               {R"(<trap.psd pos="5,2"/>)"});
  GameSprite* wolf = actor(control, 1);
  GameSprite* duck = actor(control, 2);
  const PointF at = duck->position();
  wolf->prey(duck, &at);
  ASSERT_EQ(wolf->prey(), duck);
  // The weak reference does not keep the duck alive, so it can show when the duck is really freed:
  // after the next frame, not at the moment it is taken off the list.
  engine::WeakRef<GameSprite> watch(duck);
  placeAt(duck, centre(5, 2));  // onto the trap
  EXPECT_FALSE(control->sprites()->contains(duck));
  EXPECT_EQ(wolf->prey(), nullptr) << "the dead duck is no prey, though it lives to the frame's end";
  EXPECT_EQ(wolf->status(), GameSprite::kStateWalk) << "gave up at once";
  stepFrames(1);
  EXPECT_TRUE(watch.expired());
  ruleTick(control);  // the freed duck's link is read again, and safely
  moveTick(control);
  // The wolf may have chosen a new prey in the meantime, so the test does not ask for none; it
  // asks that the prey is not the dead duck and is still in the list.
  EXPECT_NE(wolf->prey(), duck);
  if (GameSprite* next = wolf->prey()) {
    EXPECT_TRUE(control->sprites()->contains(next)) << "a new prey is one in play";
  }
}

// The wolf is caught by the trap while its fight cloud is still running. When the cloud ends it
// must not bring the wolf back into view, as it does for an attacker that is still in play.
TEST_F(Encounter, ACloudWhoseAttackerIsGoneIsSimplyRemoved) {
  GameControl* control = level(R"(totalTime="90" ducks="2")",
                               {R"(<fox pos="0,0"/>)", R"(<wolf pos="3,2" eye="1"/>)", R"(<duck pos="3,2"/>)",
                                R"(<duck pos="6,2"/>)"}, {R"(<trap.psd pos="5,4"/>)"});
  // This reference keeps the wolf alive after the controller has let go of it, so that its
  // visibility can still be read at the end.
  engine::RefPtr<GameSprite> wolf(actor(control, 1));
  ruleTick(control);
  ASSERT_EQ(clouds(control), 1u);
  placeAt(wolf.get(), centre(5, 0));
  EXPECT_FALSE(control->sprites()->contains(wolf.get()));
  // Forty frames are about 0.67 seconds, enough for the cloud's half-second cycle to finish.
  stepFrames(40);
  EXPECT_EQ(clouds(control), 0u);
  EXPECT_FALSE(wolf->visible());
}

}  // namespace
}  // namespace rulestest
