// The kind table: its checks, the file the level tools read from it, and a
// kind that exists only in a test's table, played from a level like any other.
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "RulesFixture.h"
#include "game/ActorKinds.h"
#include "game/GameRules.h"
#include "game/TargetView.h"

namespace rulestest {
namespace {

using R = GameRules;

// Checks the table of actor kinds as data and then in play. The standard rows must pass
// KindTable::check and match the JSON file in the source tree, and a set of deliberately broken
// tables must be refused with the right reason. boarRow supplies a seventh, valid kind for both
// the broken tables and the played levels. For play, FixtureKind puts the enlarged table in use
// before the rules fixture starts, and its tests then build small levels and advance them by rule
// ticks.
std::string readFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(KindTable, TheStandardRowsPassTheirChecksAndSitAtTheirNamedIds) {
  const KindTable& kinds = actorkinds::standard();
  // An empty text means that no fault was found; otherwise check returns the reason.
  EXPECT_EQ(KindTable::check(kinds.rows()), "");
  ASSERT_EQ(kinds.count(), 6);
  const char* names[] = {"fox", "duck", "rabbit", "wolf", "bear", "hunter"};
  const int ids[] = {R::kFox, R::kDuck, R::kRabbit, R::kWolf, R::kBear, R::kHunter};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(kinds.kindOf(names[i]), ids[i]) << names[i];
  // An unknown name gives -1, which is no row's id.
  EXPECT_EQ(kinds.kindOf("owl"), -1);
  EXPECT_TRUE(kinds.isFox(R::kFox));
  EXPECT_TRUE(kinds.isHunter(R::kHunter));
  // The relation has a direction: the first id hunts the second. Ids outside the table, such as 99
  // and -1 below, must answer false and not be used as an index.
  EXPECT_TRUE(kinds.preys(R::kBear, R::kHunter));
  EXPECT_FALSE(kinds.preys(R::kHunter, R::kHunter));
  EXPECT_TRUE(kinds.flees(R::kWolf, R::kBear));
  EXPECT_FALSE(kinds.preys(R::kWolf, 99));
  EXPECT_FALSE(kinds.flees(-1, R::kFox));
}

// The level tools read src/game/ActorKinds.json; it must be this table.
// KESTRUNE_WRITE_KINDS=1 writes it afresh.
TEST(KindTable, TheToolsFileIsTheTable) {
  const std::string path = std::string(KESTRUNE_SOURCE_DIR) + "/src/game/ActorKinds.json";
  const std::string json = actorkinds::standard().toJson();
  // A value that starts with "1" writes the file. The stream is a temporary, closed at the end of
  // its statement, so the comparison below reads the finished file.
  if (const char* write = std::getenv("KESTRUNE_WRITE_KINDS"); write && *write == '1') {
    std::ofstream(path) << json;
  }
  // A missing file reads as empty text and so fails here like an outdated one.
  EXPECT_EQ(readFile(path), json) << path << " is out of step with ActorKinds.cpp: rerun this test with "
                                  << "KESTRUNE_WRITE_KINDS=1 to write it";
}

// This row has to pass every check as it stands, because the broken cases start from it. Its prey
// and flees name kinds of the standard table, its idle list ends with walk, and its quota is the
// attribute name that the test levels use.
ActorKind boarRow() {
  ActorKind boar;
  boar.name = "boar";
  boar.quota = "boars";
  boar.animations = {{R::kStateIdle, "b_dung.aep.sprite"},
                     {R::kStateRun, "b_di.aep.sprite"},
                     {R::kStateWalk, "b_bo.aep.sprite"}};
  boar.halfWidth = 35;
  boar.halfHeight = 20;
  boar.runSound = "sound/bear.mp3";
  boar.prey = {"fox", "duck"};
  boar.flees = {"hunter"};
  boar.attacks = true;
  boar.reward = 500;
  boar.rewardLatest = 900;
  boar.idle = {R::kStateIdle, R::kStateWalk};
  boar.deathMark = "b_die.psd";
  boar.hudIcon = "iconBear.psd";
  return boar;
}

TEST(KindTable, BrokenRowsAreRefusedWithTheReason) {
  struct Case {
    const char* what;
    // A plain function pointer is enough because the lambdas below capture nothing.
    void (*change)(std::vector<ActorKind>&);
    const char* error;
  };
  // r.back() is the boar and r[0] the fox, so most changes touch the added row. The last case
  // grows the table to 17 rows, one above the limit of 16.
  const Case cases[] = {
      {"no rows", [](std::vector<ActorKind>& r) { r.clear(); }, "1 to 16 kinds"},
      {"fox not first", [](std::vector<ActorKind>& r) { std::swap(r[0], r[1]); }, "first kind must be the fox"},
      {"two foxes", [](std::vector<ActorKind>& r) { r[2].actorClass = ActorClass::kFox; }, "only the first"},
      {"a name twice", [](std::vector<ActorKind>& r) { r.back().name = "duck"; }, "two kinds of one name"},
      {"unknown prey", [](std::vector<ActorKind>& r) { r.back().prey = {"owl"}; }, "names no kind \"owl\""},
      {"hunts itself", [](std::vector<ActorKind>& r) { r.back().prey = {"boar"}; }, "its own kind"},
      {"walk not last", [](std::vector<ActorKind>& r) { r.back().idle = {R::kStateWalk, R::kStateIdle}; },
       "must end with walk"},
      {"no such state", [](std::vector<ActorKind>& r) { r.back().animations[0].state = 40; }, "animation"},
      {"no size", [](std::vector<ActorKind>& r) { r.back().halfWidth = 0; }, "half sizes"},
      {"no death mark", [](std::vector<ActorKind>& r) { r.back().deathMark.clear(); }, "death mark"},
      {"icon, no quota", [](std::vector<ActorKind>& r) { r.back().quota.clear(); }, "HUD icon without a quota"},
      {"too many", [](std::vector<ActorKind>& r) { r.resize(17, r.back()); }, "1 to 16 kinds"},
  };
  for (const Case& c : cases) {
    std::vector<ActorKind> rows = actorkinds::standard().rows();
    rows.push_back(boarRow());
    // The table is sound before the change, so the error found afterwards comes from that change
    // alone.
    ASSERT_EQ(KindTable::check(rows), "");
    c.change(rows);
    // Only a part of the message is compared, so the text around it may vary.
    EXPECT_NE(KindTable::check(rows).find(c.error), std::string::npos) << c.what << ": " << KindTable::check(rows);
  }
}

// A seventh kind, the boar, only in this test's table: it loads from a
// level, draws with its animations, counts on the HUD, and hunts, fights,
// earns and dies by its row.
class FixtureKind : public RulesTest {
 protected:
  void SetUp() override {
    std::vector<ActorKind> rows = actorkinds::standard().rows();
    rows.push_back(boarRow());
    ASSERT_EQ(KindTable::check(rows), "");
    // The table must exist before `use_` refers to it, and both must be ready before
    // RulesTest::SetUp, so that whatever it prepares already sees the boar.
    table_ = std::make_unique<KindTable>(std::move(rows));
    use_ = std::make_unique<actorkinds::Use>(*table_);
    boar_ = table_->kindOf("boar");
    RulesTest::SetUp();
  }
  void TearDown() override {
    // The reverse order of SetUp: the game is taken down while the boar's kind is still in use,
    // and the table itself goes last, with the fixture.
    RulesTest::TearDown();
    use_.reset();
  }

  // The fox stands at 1,2 and the boar has power 3, so the two arguments decide how far apart they
  // start and who wins. The level asks for one boar through the quota attribute.
  GameControl* level(const std::string& foxPower, const std::string& boarAt) {
    Level doc;
    doc.rootAttrs = R"(totalTime="60" boars="1")";
    doc.rows = openRows(8, 5);
    doc.actors = {R"(<fox pos="1,2" vwalk="50" vrun="150" eye="300" nose="120" power=")" + foxPower + R"("/>)",
                  R"(<boar pos=")" + boarAt + R"(" vwalk="40" vrun="120" eye="500" nose="200" power="3"/>)"};
    return play(doc);
  }
  // Returns null once the boar is gone, which the tests use to see that it died.
  GameSprite* boarIn(GameControl* control) const {
    for (engine::Ref* r : *control->sprites()) {
      if (static_cast<GameSprite*>(r)->typeId() == boar_) return static_cast<GameSprite*>(r);
    }
    return nullptr;
  }

  std::unique_ptr<KindTable> table_;
  std::unique_ptr<actorkinds::Use> use_;
  int boar_ = -1;
};

TEST_F(FixtureKind, LoadsDrawsAndCountsOnTheHud) {
  // An id is the row's place in the table, so after the standard rows 0 to 5 the boar is 6.
  ASSERT_EQ(boar_, 6);
  GameControl* control = level("2", "5,2");
  ASSERT_NE(control, nullptr);
  GameSprite* boar = boarIn(control);
  ASSERT_NE(boar, nullptr);
  EXPECT_EQ(control->profile()->targetOf(boar_), 1);
  EXPECT_EQ(control->countSprite()[boar_], 1);
  TargetView* view = layer_->targetView(boar_);
  ASSERT_NE(view, nullptr) << "its quota shows in the top bar";
  EXPECT_EQ(view->targetVal(), 1);

  ASSERT_NE(boar->animation(R::kStateIdle), nullptr);
  ASSERT_NE(boar->animation(R::kStateWalk), nullptr);
  EXPECT_EQ(boar->animation(R::kStateSit), nullptr) << "only the states of its row";
  EXPECT_EQ(boar->currentAnimation(), boar->animation(R::kStateIdle));
  EXPECT_TRUE(boar->currentAnimation()->visible());
  const float scale = quorvane::ScreenSolution::getScaleFitByDesign() * 0.7f;
  // The row's 35 is scaled by 0.7 to 24.5, then by the factor that fits the design to the screen.
  EXPECT_FLOAT_EQ(boar->halfWidth(), 35 * scale);
  stepFrames(3);
  EXPECT_TRUE(boar->visible());
  EXPECT_FALSE(boar->currentAnimation()->children().empty()) << "its parts are drawn";
}

TEST_F(FixtureKind, HuntsTheFoxAndWinsAFightByItsPower) {
  GameControl* control = level("2", "4,2");
  GameSprite* boar = boarIn(control);
  ASSERT_NE(boar, nullptr);
  ruleTick(control);
  EXPECT_EQ(boar->prey(), control->fox()) << "the fox is in its prey list";
  EXPECT_EQ(boar->status(), R::kStateRun);
  audio().clearCalls();
  // The boar is put on the fox so that the next tick decides the fight without waiting for the
  // chase.
  placeAt(boar, control->fox()->position());
  ruleTick(control);
  EXPECT_EQ(control->fox(), nullptr) << "it attacks, and its power 3 beats the fox's 2";
  ASSERT_EQ(layer_->ends.size(), 1u);
  EXPECT_FALSE(layer_->ends[0].won);
}

TEST_F(FixtureKind, CaughtItEarnsItsRewardAndLeavesItsMark) {
  // The fox has power 4 against 3 and both start in one cell, so the first tick already settles
  // the catch.
  GameControl* control = level("4", "1,2");
  ASSERT_NE(boarIn(control), nullptr);
  const long before = control->coins();
  ruleTick(control);
  EXPECT_EQ(control->countSprite()[boar_], 0);
  // 500 is the reward in boarRow.
  EXPECT_EQ(control->coins(), before + 500);
  // The end of the level is checked after a further tick, with the quota already met.
  ruleTick(control);
  ASSERT_EQ(layer_->ends.size(), 1u);
  EXPECT_TRUE(layer_->ends[0].won);

  GameControl* second = level("2", "6,2");
  GameSprite* boar = boarIn(second);
  ASSERT_NE(boar, nullptr);
  // The death is called directly, with the boar away from the fox, so that the mark is tested
  // without a fight.
  second->dieGameSprite(boar);
  engine::SpriteFrame* mark = engine::SpriteFrameCache::get().find("b_die.psd");
  bool marked = false;
  for (engine::Node* child : second->children()) {
    auto* sprite = dynamic_cast<engine::Sprite*>(child);
    // The test for `mark` matters: if the frame were not found, a sprite without a frame would
    // equal the null pointer and count as the mark.
    marked = marked || (sprite && mark && sprite->frame() == mark);
  }
  EXPECT_TRUE(marked);
  EXPECT_EQ(boarIn(second), nullptr);
}

}  // namespace
}  // namespace rulestest
