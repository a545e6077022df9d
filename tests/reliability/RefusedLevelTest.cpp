// A level the checker refuses is not shown as an empty field: the play
// screen says the game cannot go on and offers a replay or the levels.
#include "gamescreen/GameScreenFixture.h"

namespace {

class RefusedLevelTest : public gamescreentest::GameScreenTest {};

TEST_F(RefusedLevelTest, TheGameInvalidMessageIsShownInsteadOfAnEmptyField) {
  std::string actors;
  for (int i = 0; i < 300; ++i) actors += "<fox pos=\"0,0\"/>";
  writeLevel(1, "<level><bg matrix=\"2,1\" imgSheet=\"tiles_forest.plist\"></bg><map><fox>1|1</fox></map>"
                "<sprite imgSheet=\"actors.plist\">" + actors + "</sprite></level>");
  scene = GameScene::create();
  ASSERT_NE(scene, nullptr);
  EXPECT_FALSE(scene->load(1));
  director().runScene(scene);
  stepFrames(3);
  layer = scene->gameLayer();
  EXPECT_EQ(dialogTag(), GameLayer::kGameInvalidDialog);
  stepFrames(10);
  EXPECT_EQ(dialogTag(), GameLayer::kGameInvalidDialog) << "shown once, and it stays";
}

}  // namespace
