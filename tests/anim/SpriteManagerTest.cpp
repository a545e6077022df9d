/*
 * Checks the cache that maps document names to parsed documents and builds sprites from them. A
 * document must be loaded under its name before getAnime or createSpriteAE can find it, and
 * sprites built from one name share the same document. The documents live in the fixture's private
 * folder, so a test can change a file between two loads and see whether it is read again.
 */
#include <gtest/gtest.h>

#include "SpriteFixture.h"

using animtest::singlePart;

namespace {

class SpriteManagerTest : public animtest::SpriteTest {
 protected:
  void SetUp() override {
    SpriteTest::SetUp();
    addPartFrame("a.psd", 10, 10);
    folder_->write("walk.aep.sprite", singlePart("a.psd", 5));
  }
};

TEST_F(SpriteManagerTest, FirstLoadOfANameWins) {
  ASSERT_TRUE(cache_.loadAEAnime({180, 180}, "walk.aep.sprite", 1, false, 0.2f));
  quorvane::AEAnime* first = cache_.getAnime("walk.aep.sprite");
  ASSERT_NE(first, nullptr);
  // The file changes and a second caller asks for other values: nothing is read.
  folder_->write("walk.aep.sprite", singlePart("a.psd", 9));
  // Returns true for a name already held and ignores every other argument. The file now has 9
  // frames, so the count of 5 below shows it was not read.
  EXPECT_TRUE(cache_.loadAEAnime({90, 90}, "walk.aep.sprite", 3, true, 0.15f));
  EXPECT_EQ(cache_.getAnime("walk.aep.sprite"), first);
  EXPECT_FLOAT_EQ(first->duration(), 0.2f);
  EXPECT_EQ(first->countLoop(), 1);
  EXPECT_FALSE(first->reduce());
  EXPECT_EQ(first->countFrame(), 5);
  EXPECT_EQ(cache_.count(), 1u);
}

TEST_F(SpriteManagerTest, SpriteTakesTheDocumentsDurationUnlessGivenOne) {
  ASSERT_TRUE(cache_.loadAEAnime({180, 180}, "walk.aep.sprite", 1, false, 0.5f));
  // A duration of 0 means the same as leaving it out: take the document's.
  quorvane::SpriteAE* own = cache_.createSpriteAE("walk.aep.sprite", 0);
  quorvane::SpriteAE* plain = cache_.createSpriteAE("walk.aep.sprite");
  quorvane::SpriteAE* timed = cache_.createSpriteAE("walk.aep.sprite", 0.8f);
  ASSERT_TRUE(own && plain && timed);
  EXPECT_FLOAT_EQ(own->duration(), 0.5f);
  EXPECT_FLOAT_EQ(plain->duration(), 0.5f);
  EXPECT_FLOAT_EQ(timed->duration(), 0.8f);
  // The sprite's own duration sets its speed, 0.8 / 5 = 0.16 s a frame, and leaves the shared
  // document at 0.5 s.
  EXPECT_FLOAT_EQ(timed->frameTime(), 0.8f / 5);
  EXPECT_EQ(timed->anime(), own->anime());
}

TEST_F(SpriteManagerTest, RefusedOrUnknownNamesGiveNothing) {
  folder_->write("broken.aep.sprite", "a.psd\n");
  // The text stops after the row of names, so it does not parse; a file that is absent and a null
  // name are refused the same way.
  EXPECT_FALSE(cache_.loadAEAnime({180, 180}, "broken.aep.sprite", 1, false, 1.0f));
  EXPECT_FALSE(cache_.loadAEAnime({180, 180}, "absent.aep.sprite", 1, false, 1.0f));
  EXPECT_FALSE(cache_.loadAEAnime({180, 180}, nullptr, 1, false, 1.0f));
  for (const char* name : {"broken.aep.sprite", "absent.aep.sprite", "never.aep.sprite"}) {
    EXPECT_EQ(cache_.getAnime(name), nullptr) << name;
    EXPECT_EQ(cache_.createSpriteAE(name), nullptr) << name;
  }
  EXPECT_EQ(cache_.count(), 0u);
  // A refused name is not remembered: once the file is readable it loads.
  folder_->write("broken.aep.sprite", singlePart("a.psd", 2));
  EXPECT_TRUE(cache_.loadAEAnime({180, 180}, "broken.aep.sprite", 1, false, 1.0f));
}

}  // namespace
