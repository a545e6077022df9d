// The committed animation set of both artwork folders: every document of
// the play screen's table parses and plays with the parts its sheets hold.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "SpriteFixture.h"
#include "anim/GameAnimations.h"
#include "anim/SpriteAE.h"
#include "anim/SpriteAEElement.h"
#include "anim/SpriteManager.h"
#include "core/ScreenSolution.h"
#include "engine/render/SpriteFrame.h"
#include "support/EngineTest.h"

namespace {

class GameSet : public EngineTest, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    useAssets();
  }
  void TearDown() override {
    // The cache is a member and so outlives TearDown; it is emptied here so that its documents go
    // before the base class takes the engine down.
    cache_.clear();
    EngineTest::TearDown();
  }
  std::string folder() const { return GetParam(); }
  bool loadSheets() const {
    auto& frames = engine::SpriteFrameCache::get();
    // The actors sheet is tried only if the sprite sheet was added, so a false result can mean
    // that just one of them is absent.
    return frames.addSheet(folder() + "sprite.plist") && frames.addSheet(folder() + "actors.plist");
  }

  quorvane::SpriteManager cache_;
};

// Names of every part image missing from the sheets, for a readable failure.
void collectMissing(const quorvane::AEElement* element, std::string& missing) {
  if (!engine::SpriteFrameCache::get().find(element->imgName())) missing += " " + element->imgName();
  if (element->elements()) {
    for (const quorvane::AEElement* child : *element->elements()) collectMissing(child, missing);
  }
}

TEST_P(GameSet, EveryDocumentLoadsAndPlaysOneRun) {
  ASSERT_TRUE(loadSheets());
  EXPECT_EQ(quorvane::loadGameAnimations(cache_, folder()), quorvane::kGameAnimationCount);
  engine::Scene* scene = startScene();
  auto* recorder = animtest::CycleRecorder::create();
  scene->add(recorder);
  std::vector<quorvane::SpriteAE*> sprites;
  for (const quorvane::GameAnimation& a : quorvane::kGameAnimations) {
    // The folder value ends in a slash, so this is the same full name the load above cached the
    // document under.
    const std::string name = folder() + a.fileName;
    quorvane::AEAnime* anime = cache_.getAnime(name.c_str());
    // Assertions rather than expectations guard the pointers, since the lines after them
    // dereference the document and the sprite.
    ASSERT_NE(anime, nullptr) << name << " does not parse";
    EXPECT_GT(anime->countFrame(), 0) << name;
    EXPECT_FLOAT_EQ(anime->duration(), a.duration) << name;
    EXPECT_EQ(anime->size(), quorvane::kGameAnimationStage);
    std::string missing;
    for (const quorvane::AEElement* top : anime->elements()) collectMissing(top, missing);
    EXPECT_TRUE(missing.empty()) << name << " names parts not in the sheets:" << missing;

    quorvane::SpriteAE* sprite = cache_.createSpriteAE(name.c_str());
    ASSERT_NE(sprite, nullptr) << name;
    scene->add(sprite);
    recorder->listenTo(sprite);
    // All sprites start before the clock moves, so one wait at the end covers the whole table.
    sprite->doPlay();
    sprites.push_back(sprite);
  }
  // The longest run lasts 3 s; by then every sprite has closed a cycle.
  stepFrames(185);
  // 185 steps at 60 a second are about 3.08 s, a few frames of slack over the longest run. Sprites
  // were pushed in table order, so index i also names the document in the message. Shorter runs
  // may report several times; one report is enough.
  for (size_t i = 0; i < sprites.size(); ++i) {
    EXPECT_NE(std::find(recorder->senders.begin(), recorder->senders.end(), sprites[i]),
              recorder->senders.end())
        << quorvane::kGameAnimations[i].fileName << " never finished a cycle";
  }
}

// Documents parse without their images, so loading still gives the full count; the lack of part
// frames shows only when a sprite is built.
TEST_P(GameSet, WithoutTheSheetsNoSpriteIsBuilt) {
  ASSERT_EQ(quorvane::loadGameAnimations(cache_, folder()), quorvane::kGameAnimationCount);
  for (const quorvane::GameAnimation& a : quorvane::kGameAnimations) {
    const std::string name = folder() + a.fileName;
    EXPECT_EQ(cache_.createSpriteAE(name.c_str()), nullptr) << name;
  }
}

TEST_P(GameSet, CachesUnderTheNamesTheScreenResolves) {
  // The folder names put the short side first while the window is landscape: 800 by 480 must
  // resolve to "480x800/".
  const engine::Size window = folder() == "480x800/" ? engine::Size(800, 480) : engine::Size(1200, 720);
  ASSERT_TRUE(quorvane::ScreenSolution::init(window));
  EXPECT_EQ(quorvane::loadGameAnimations(cache_), quorvane::kGameAnimationCount);
  const std::string fox = quorvane::ScreenSolution::getImgStd("f_dung.aep.sprite");
  // The name is already copied into fox, so the global screen choice can be undone before the
  // checks and does not leak into later tests.
  quorvane::ScreenSolution::reset();
  EXPECT_EQ(fox, folder() + "f_dung.aep.sprite");
  EXPECT_NE(cache_.getAnime(fox.c_str()), nullptr);
}

INSTANTIATE_TEST_SUITE_P(BothArtworkSets, GameSet, ::testing::Values("480x800/", "720x1200/"),
                         [](const auto& info) {
                           // Googletest allows only letters, digits and underscores in these
                           // suffixes, so the folder name with its slash can't serve.
                           return std::string(info.param) == "480x800/" ? "Standard" : "Large";
                         });

}  // namespace
