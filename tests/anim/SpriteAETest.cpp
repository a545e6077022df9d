/*
 * Builds sprites from small text documents and checks the resulting part tree, the values each key
 * frame puts on a part, and the timing of playback. A test registers its part frames first,
 * because building a sprite looks them up; play() then writes a document, caches it, builds the
 * sprite, adds it to the running scene and connects the recorder. From there a test either picks
 * frames directly or starts the sprite and steps the clock, 60 steps to a second. What was shown
 * is read from the parts, and what was reported from the recorder's lists.
 */
#include <gtest/gtest.h>


#include "SpriteFixture.h"
#include "anim/SpriteAEExt.h"

using animtest::key;
using animtest::lines;
using animtest::singlePart;
using quorvane::SpriteAE;
using quorvane::SpriteAEElement;

namespace {

class SpriteAEBuild : public animtest::SpriteTest {
 protected:
  // The three images differ in size, so a conversion that divides by the wrong image's width or
  // height gives a wrong number.
  void SetUp() override {
    SpriteTest::SetUp();
    addPartFrame("body.psd", 100, 40);
    addPartFrame("head.psd", 20, 30);
    addPartFrame("tail.psd", 10, 10);
  }
  // body with head and tail inside it; head's key frames given in pixels
  // from the top-left of the body image.
  std::string figure() const {
    // The second row gives each part's parent by index, -1 for the top level, so head and tail
    // both hang from part 0. A key starts with frame and part, then anchor, position, scale in
    // percent, rotation and opacity in percent. Only body has a frame 1.
    return lines({"body.psd\thead.psd\ttail.psd", "-1\t0\t0",
                  key(0, 0, 50, 10, 90, 120, 100, 100, 0, 100),
                  key(0, 1, 5, 30, 80, 4, 50, 200, 30, 100),
                  key(0, 2, 0, 0, 0, 40, 100, 100, 0, 50),
                  key(1, 0, 25, 40, 90, 180, 100, 100, 0, 100)});
  }
};

TEST_F(SpriteAEBuild, NestsPartSpritesAsTheDocumentNestsParts) {
  SpriteAE* sprite = play(figure(), 1, false, 1.0f);
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->contentSize(), engine::Size(180, 180));
  EXPECT_EQ(sprite->state(), SpriteAE::kStopped);
  ASSERT_EQ(sprite->partCount(), 1u);
  SpriteAEElement* body = part(sprite);
  EXPECT_EQ(body->parent(), sprite);
  EXPECT_EQ(body->contentSize(), engine::Size(100, 40));
  // The document lists tail then head; the part builds them from the back
  // of that list, each with its z.
  ASSERT_EQ(body->childPartCount(), 2u);
  // Head is part 1 with z -1 and tail is part 2 with z -2, so child index 0 is the one with the
  // higher z.
  auto* head = body->childPart(0);
  auto* tail = body->childPart(1);
  EXPECT_EQ(tail->contentSize(), engine::Size(10, 10));
  EXPECT_EQ(head->contentSize(), engine::Size(20, 30));
  EXPECT_EQ(tail->z(), -2);
  EXPECT_EQ(head->z(), -1);
  EXPECT_EQ(head->parent(), body);
}

TEST_F(SpriteAEBuild, ConvertsKeyFramesOnceToBottomLeftNormalisedValues) {
  SpriteAE* first = play(figure(), 1, false, 1.0f);
  ASSERT_NE(first, nullptr);
  SpriteAEElement* body = part(first);
  auto* head = body->childPart(0);
  auto* tail = body->childPart(1);

  // Frame 0 shows at once. Top-level y is measured against the stage (180),
  // a child's against its parent's image (40).
  EXPECT_EQ(body->anchor(), engine::Vec2(0.5f, 0.75f));
  // Anchor x is 50 / 100 and anchor y is 1 - 10 / 40 = 0.75, both from body's own image; position
  // y is 180 - 120 = 60.
  EXPECT_EQ(body->position(), engine::Vec2(90, 60));
  // Head's anchor uses its own 20 by 30 image, 5 / 20 and 1 - 30 / 30, but its position is flipped
  // in body's height: 40 - 4 = 36.
  EXPECT_EQ(head->anchor(), engine::Vec2(0.25f, 0.0f));
  EXPECT_EQ(head->position(), engine::Vec2(80, 36));
  EXPECT_FLOAT_EQ(head->scaleX(), 0.5f);
  EXPECT_FLOAT_EQ(head->scaleY(), 2.0f);
  EXPECT_FLOAT_EQ(head->rotation(), 30);
  // Full opacity in the document becomes 254, not 255, and 50 percent becomes 127.
  EXPECT_EQ(head->opacity(), 254);
  EXPECT_EQ(tail->opacity(), 127);
  // The flag sits on the shared document element, not on the sprite, which is how later sprites
  // can know the conversion is done.
  EXPECT_TRUE(cache_.getAnime("doc.aep.sprite")->elements().front()->framesUpdate());

  // A second sprite of the shared document must not convert it again.
  SpriteAE* second = cache_.createSpriteAE("doc.aep.sprite");
  ASSERT_NE(second, nullptr);
  // A repeated conversion would show here: flipping y 60 in the stage again would give 120.
  EXPECT_EQ(part(second)->anchor(), engine::Vec2(0.5f, 0.75f));
  EXPECT_EQ(part(second)->position(), engine::Vec2(90, 60));
  ASSERT_TRUE(second->setFrame(1));
  // Frame 1 was converted together with frame 0: 25 / 100, 1 - 40 / 40, and y 180 - 180 = 0.
  EXPECT_EQ(part(second)->anchor(), engine::Vec2(0.25f, 0.0f));
  EXPECT_EQ(part(second)->position(), engine::Vec2(90, 0));
}

TEST_F(SpriteAEBuild, PartShorterThanTheDocumentShowsItsFrameZero) {
  SpriteAE* sprite = play(figure(), 1, false, 1.0f);
  ASSERT_NE(sprite, nullptr);
  SpriteAEElement* body = part(sprite);
  auto* head = body->childPart(0);
  // Moves the head away from its frame 0 position, so the check below proves that setFrame applied
  // frame 0 again and did not merely leave the head alone.
  head->setPosition(-1, -1);
  ASSERT_TRUE(sprite->setFrame(1));
  EXPECT_EQ(body->position(), engine::Vec2(90, 0));   // its own frame 1
  EXPECT_EQ(head->position(), engine::Vec2(80, 36));  // has only frame 0
  // The return value tells whether the part itself has the frame asked for, while setFrame on the
  // sprite succeeds although the head lacks it.
  EXPECT_FALSE(head->applyFrame(1));
  EXPECT_TRUE(body->applyFrame(1));
}

// The parent row 2, 0, -1 makes the chain tail, body, head, so a parent may come later in the list
// than its child. Each key has its own x, which tells which frame a part took.
TEST_F(SpriteAEBuild, AShortPartHandsFrameZeroToItsChildren) {
  // The stage part (tail, top level) runs three frames; body has only
  // frame 0, so its child head shows frame 0 too, though it has frame 2.
  const std::string text = lines({"body.psd\thead.psd\ttail.psd", "2\t0\t-1",
                                  key(0, 2), key(1, 2), key(2, 2, 0, 0, 7),
                                  key(0, 0, 0, 0, 3),
                                  key(0, 1, 0, 0, 10), key(1, 1, 0, 0, 11), key(2, 1, 0, 0, 12)});
  SpriteAE* sprite = play(text, 1, false, 1.0f);
  ASSERT_NE(sprite, nullptr);
  SpriteAEElement* tail = part(sprite);
  ASSERT_EQ(tail->childPartCount(), 1u);
  auto* body = tail->childPart(0);
  ASSERT_EQ(body->childPartCount(), 1u);
  auto* head = body->childPart(0);
  ASSERT_TRUE(sprite->setFrame(2));
  EXPECT_EQ(tail->position().x, 7);
  EXPECT_EQ(body->position().x, 3);
  EXPECT_EQ(head->position().x, 10) << "frame 0, as its parent passed on";
  // Asked directly, the head has its own frame 2.
  EXPECT_TRUE(head->applyFrame(2));
  EXPECT_EQ(head->position().x, 12);
}

TEST_F(SpriteAEBuild, PartWithAFrameMissingFromTheCacheBuildsNoSprite) {
  struct Case { const char* what; std::string text; };
  const Case cases[] = {
      {"top-level part", lines({"body.psd\tghost.psd", "-1\t-1", key(0, 0), key(0, 1)})},
      {"nested part", lines({"body.psd\tghost.psd", "-1\t0", key(0, 0), key(0, 1)})},
  };
  int n = 0;
  for (const Case& c : cases) {
    // Each case needs its own file name, because the cache keeps the first document loaded under a
    // name and would answer the second case with it.
    const std::string name = "missing" + std::to_string(n++) + ".aep.sprite";
    folder_->write(name, c.text);
    // Loading succeeds with an unknown image; part names are looked up in the frame cache only
    // when a sprite is built.
    ASSERT_TRUE(cache_.loadAEAnime({180, 180}, name.c_str(), 1, false, 1.0f)) << c.what;
    EXPECT_EQ(cache_.createSpriteAE(name.c_str()), nullptr) << c.what;
  }
  stepFrames(2);  // nothing half-built is left to crash a frame
}

TEST_F(SpriteAEBuild, EachBuildTakesThePartFramesTheCacheHoldsThen) {
  SpriteAE* first = play(figure(), 1, false, 1.0f);
  ASSERT_NE(first, nullptr);
  engine::SpriteFrame* oldHead = engine::SpriteFrameCache::get().find("head.psd");
  EXPECT_EQ(part(first)->childPart(0)->frame(), oldHead);
  // The cache changes: the next build sees the new frame, and a frame taken
  // away builds nothing.
  addPartFrame("head.psd", 20, 30);
  engine::SpriteFrame* newHead = engine::SpriteFrameCache::get().find("head.psd");
  // Adding under an existing name must really replace the frame, or the comparison below could not
  // tell a fresh lookup from an old one.
  ASSERT_NE(newHead, oldHead);
  SpriteAE* sprite = cache_.createSpriteAE("doc.aep.sprite");
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(part(sprite)->childPart(0)->frame(), newHead);
  engine::SpriteFrameCache::get().remove("tail.psd");
  // The document is still cached and built well a moment ago; one nested part without a frame is
  // enough to refuse the whole sprite.
  EXPECT_EQ(cache_.createSpriteAE("doc.aep.sprite"), nullptr);
}

TEST_F(SpriteAEBuild, OpacityFactorReachesEveryPartAtTheNextFrame) {
  SpriteAE* sprite = play(figure(), 1, false, 1.0f);
  ASSERT_NE(sprite, nullptr);
  SpriteAEElement* body = part(sprite);
  auto* head = body->childPart(0);
  // The factor is picked to give a round result: 254 * 100 / 254 = 100.
  sprite->opacityParent(100.0f / 254.0f);
  // The factor reaches nested parts at once, but the opacity drawn is worked out only when a frame
  // is applied.
  EXPECT_FLOAT_EQ(head->opacityParent(), 100.0f / 254.0f);
  EXPECT_EQ(head->opacity(), 254);  // unchanged until a frame is applied
  sprite->doPlay();
  step();
  EXPECT_EQ(body->opacity(), 100);
  EXPECT_EQ(head->opacity(), 100);
  // A factor given to one part alone shows at the sprite's next frame too.
  head->opacityParent(0.5f);
  ASSERT_TRUE(sprite->setFrame(0));
  // 254 * 0.5 = 127: the head's own factor replaces the one handed down by the sprite. Multiplying
  // both would give 50.
  EXPECT_EQ(head->opacity(), 127);
  EXPECT_EQ(body->opacity(), 100);
}

TEST_F(SpriteAEBuild, SetFrameBeyondTheDocumentChangesNothing) {
  SpriteAE* sprite = play(figure(), 1, false, 1.0f);
  ASSERT_NE(sprite, nullptr);
  ASSERT_TRUE(sprite->setFrame(1));
  // A refused frame number, too high or negative, leaves the parts at frame 1 instead of clamping
  // to the nearest frame.
  EXPECT_FALSE(sprite->setFrame(3));
  EXPECT_FALSE(sprite->setFrame(-1));
  EXPECT_EQ(part(sprite)->position(), engine::Vec2(90, 0));
}

TEST_F(SpriteAEBuild, ExtCarriesItsOwnersObject) {
  folder_->write("ext.aep.sprite", figure());
  ASSERT_TRUE(cache_.loadAEAnime({180, 180}, "ext.aep.sprite", 6, false, 1.0f));
  // The extended sprite is created straight from the cached document, with the duration passed by
  // hand; the loop count of 6 still comes from the document.
  SpriteAEExt* cloud = SpriteAEExt::create(cache_.getAnime("ext.aep.sprite"), 1.0f);
  ASSERT_NE(cloud, nullptr);
  EXPECT_EQ(cloud->objAttach(), nullptr);
  cloud->objAttach(recorder_);
  EXPECT_EQ(cloud->objAttach(), recorder_);
  EXPECT_EQ(cloud->countLoop(), 6);
  // A null document gives a null sprite, so the result of a failed getAnime can be passed on
  // directly.
  EXPECT_EQ(SpriteAEExt::create(nullptr, 1.0f), nullptr);
}

// --- playing -----------------------------------------------------------------

class SpriteAEPlay : public animtest::SpriteTest {
 protected:
  void SetUp() override {
    SpriteTest::SetUp();
    addPartFrame("a.psd", 10, 10);
  }
};

TEST_F(SpriteAEPlay, OneRunEndsAfterItsDurationWithLoopCountOne) {
  SpriteAE* sprite = play(singlePart("a.psd", 10), 1, false, 0.5f);
  ASSERT_NE(sprite, nullptr);
  EXPECT_FLOAT_EQ(sprite->frameTime(), 0.05f);
  sprite->doPlay();
  const double start = director().time();
  // 29 steps are about 0.483 s, just short of the 0.5 s run, and two more bring it to 0.517 s. The
  // end falls on a tick, hence the tolerance of one frame below.
  stepFrames(29);
  EXPECT_TRUE(recorder_->loopCounts.empty()) << "cycle reported before 0.5 s";
  stepFrames(2);
  ASSERT_EQ(recorder_->loopCounts.size(), 1u);
  EXPECT_EQ(recorder_->loopCounts[0], 1);
  EXPECT_EQ(recorder_->senders[0], sprite);
  EXPECT_NEAR(recorder_->times[0] - start, 0.5, kFrame + 1e-4);
  EXPECT_EQ(sprite->loopCount(), 1);
}

TEST_F(SpriteAEPlay, ForwardAndBackPlaysEachFrameTwiceInACycleOfTwentySteps) {
  SpriteAE* sprite = play(singlePart("a.psd", 10), 1, true, 1.0f);
  ASSERT_NE(sprite, nullptr);
  // Playing forward and back doubles the steps, not the duration: 1.0 s / (2 * 10) = 0.05 s each.
  EXPECT_FLOAT_EQ(sprite->frameTime(), 0.05f);
  std::vector<int> shown{shownFrame(sprite)};
  for (int s = 0; s < 19; ++s) {
    // The sprite is stopped here, so nextFrame moves it by hand without the clock. Both end frames
    // appear twice, 9 at the turn and 0 where one cycle meets the next.
    sprite->nextFrame(1);
    shown.push_back(shownFrame(sprite));
  }
  EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0}));
  EXPECT_TRUE(recorder_->loopCounts.empty());
  sprite->nextFrame(1);  // the twentieth step closes the cycle
  EXPECT_EQ(recorder_->loopCounts, std::vector<int>{1});
  EXPECT_EQ(shownFrame(sprite), 0);
  EXPECT_EQ(sprite->total(), 0);

  // On the clock: one more cycle takes 1.0 s.
  sprite->doPlay();
  // The loop count of 1 does not stop the sprite or cap its counter: the next cycle runs as usual
  // and reports 2. 61 steps are about 1.017 s.
  const double start = director().time();
  stepFrames(61);
  ASSERT_EQ(recorder_->loopCounts.size(), 2u);
  EXPECT_EQ(recorder_->loopCounts[1], 2);
  EXPECT_NEAR(recorder_->times[1] - start, 1.0, kFrame + 1e-4);
}

TEST_F(SpriteAEPlay, UncountedRunReportsEveryCycleWithLoopCountZero) {
  SpriteAE* sprite = play(singlePart("a.psd", 4), 0, false, 0.3f);
  ASSERT_NE(sprite, nullptr);
  // With a loop count of 0 the duration is that of a single cycle: 0.3 / 4 = 0.075 s a frame. The
  // fourth cycle would end at 1.2 s, after the steps below.
  EXPECT_FLOAT_EQ(sprite->frameTime(), 0.075f);
  sprite->doPlay();
  stepFrames(60);  // 1 s: three whole cycles of 0.3 s
  EXPECT_EQ(recorder_->loopCounts, (std::vector<int>{0, 0, 0}));
}

TEST_F(SpriteAEPlay, StopRewindsWhilePauseKeepsThePosition) {
  // The duration covers all counted cycles together: 1.0 / (2 * 10) = 0.05 s a frame, so one cycle
  // takes 0.5 s.
  SpriteAE* sprite = play(singlePart("a.psd", 10), 2, false, 1.0f);  // 0.05 s a frame
  ASSERT_NE(sprite, nullptr);
  sprite->doPlay();
  stepFrames(42);  // 0.7 s: one cycle done, 4 frames into the next
  ASSERT_EQ(sprite->loopCount(), 1);
  const int position = sprite->total();
  // 0.2 s into the second cycle is four frames; the check accepts three because summed float steps
  // may fall just short of a frame's edge.
  EXPECT_GE(position, 3);

  sprite->doPause();
  EXPECT_EQ(sprite->state(), SpriteAE::kPaused);
  stepFrames(30);
  EXPECT_EQ(sprite->total(), position);
  sprite->doPlay();
  step();
  EXPECT_GE(sprite->total(), position);
  EXPECT_EQ(sprite->loopCount(), 1);

  // Stopping clears both the position and the loop count but applies no frame, so the picture on
  // screen no longer matches total().
  sprite->doStop();
  EXPECT_EQ(sprite->state(), SpriteAE::kStopped);
  EXPECT_EQ(sprite->total(), 0);
  EXPECT_EQ(sprite->loopCount(), 0);
  const int onScreen = shownFrame(sprite);
  stepFrames(30);
  EXPECT_EQ(shownFrame(sprite), onScreen) << "a stopped sprite keeps its last picture";
  sprite->doPlay();
  step();
  EXPECT_LE(sprite->total(), 1);
  EXPECT_EQ(sprite->loopCount(), 0);

  // A state number outside the known ones is ignored and the sprite keeps playing.
  sprite->setState(7);
  EXPECT_EQ(sprite->state(), SpriteAE::kPlaying);
}

TEST_F(SpriteAEPlay, LateTickCatchesUpByWholeFrames) {
  SpriteAE* sprite = play(singlePart("a.psd", 10), 1, false, 1.0f);
  ASSERT_NE(sprite, nullptr);
  ASSERT_FLOAT_EQ(sprite->frameTime(), 0.1f);
  sprite->doPlay();
  // 0.35 s holds three whole frames of 0.1 s; the 0.05 s left over stays in elapsed() and counts
  // towards the next frame, so late ticks lose no time.
  step(0.35f);
  EXPECT_EQ(sprite->total(), 3);
  EXPECT_EQ(shownFrame(sprite), 3);
  EXPECT_NEAR(sprite->elapsed(), 0.05f, 1e-5);
}

TEST_F(SpriteAEPlay, HugeStepReportsOneCycleEndAndRestarts) {
  SpriteAE* sprite = play(singlePart("a.psd", 10), 1, false, 1.0f);
  ASSERT_NE(sprite, nullptr);
  sprite->doPlay();
  // Catching up ends at the cycle's close: 5 s would be five cycles, yet the listener hears one
  // and the sprite starts again at frame 0.
  step(5.0f);  // fifty frames late
  EXPECT_EQ(recorder_->loopCounts, std::vector<int>{1});
  EXPECT_EQ(sprite->total(), 0);
  EXPECT_EQ(shownFrame(sprite), 0);
}

TEST_F(SpriteAEPlay, NewSpriteIsStillUntilPlayed) {
  SpriteAE* sprite = play(singlePart("a.psd", 10), 1, false, 1.0f);
  ASSERT_NE(sprite, nullptr);
  stepFrames(30);
  EXPECT_EQ(sprite->total(), 0);
  EXPECT_EQ(shownFrame(sprite), 0);
  EXPECT_TRUE(recorder_->loopCounts.empty());
}

TEST_F(SpriteAEPlay, ZeroDurationHoldsStillInsteadOfRacing) {
  SpriteAE* sprite = play(singlePart("a.psd", 10), 1, false, 1.0f);
  ASSERT_NE(sprite, nullptr);
  // Frames of zero length would make any tick worth endless frames, so the sprite must stay at
  // frame 0 and report nothing.
  sprite->setDuration(0.0f);
  sprite->doPlay();
  stepFrames(5);
  EXPECT_EQ(sprite->total(), 0);
  EXPECT_TRUE(recorder_->loopCounts.empty());
}

TEST_F(SpriteAEPlay, ListenerCanBeClearedAndReplaced) {
  SpriteAE* sprite = play(singlePart("a.psd", 2), 1, false, 0.1f);
  ASSERT_NE(sprite, nullptr);
  // A null target switches reporting off even though the callback itself is valid.
  sprite->setListener(nullptr, quorvane::callbackND(&animtest::CycleRecorder::cycleEnded));
  sprite->doPlay();
  stepFrames(12);
  EXPECT_TRUE(recorder_->loopCounts.empty());
  // The sprite is still playing, so the new listener needs no restart; six steps are 0.1 s, the
  // length of one cycle.
  recorder_->listenTo(sprite);
  stepFrames(6);
  EXPECT_EQ(recorder_->loopCounts.size(), 1u);
}

}  // namespace
