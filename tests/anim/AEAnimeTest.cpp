/*
 * Checks how AEAnime reads a tab-separated document: a line of image names, a line of parent
 * indices, then key-frame lines that name their frame and element. Each test writes its text into
 * a temporary folder that serves as the only search root, loads it through createAE and looks at
 * the resulting tree of elements and frames. The cases cover the derived counts, the order and
 * depth of parts, gaps and repeats in frame numbers, and input that is skipped or refused.
 */
#include <gtest/gtest.h>

#include <memory>

#include "anim/AEAnime.h"
#include "AnimDocs.h"

using animtest::key;
using animtest::lines;
using quorvane::AEAnime;
using quorvane::AEElement;
using quorvane::AEFrame;

namespace {

constexpr engine::Size kStage{180, 180};

// The document is found by its bare name through the search root that the folder sets, so the
// folder must still exist during the call. Each call overwrites the same file, which lets a test
// load several documents in turn. A refused document gives an empty pointer.
std::unique_ptr<AEAnime> load(const animtest::DocFolder& folder, const std::string& text,
                              int countLoop = 1, bool reduce = false, float duration = 1.0f) {
  folder.write("doc.aep.sprite", text);
  return std::unique_ptr<AEAnime>(AEAnime::createAE(kStage, "doc.aep.sprite", countLoop, reduce, duration));
}

const AEFrame& frameOf(const AEElement* element, int n) { return *element->frames()->at(n); }

}  // namespace

// The full count is frames times two for reduce, times the loops but at least one: 10 frames with
// reduce and 3 loops give 10 * 2 * 3 = 60, and with 0 loops 10 * 2 * 1 = 20.
TEST(AEAnime, CountFrameFullDoublesForReduceAndMultipliesByLoops) {
  struct Case { int frames; bool reduce; int countLoop; int full; };
  const Case cases[] = {
      {10, true, 3, 60},
      {10, false, 0, 10},  // a count of 0 still takes one cycle's time
      {10, true, 0, 20},
      {10, false, 2, 20},
  };
  animtest::DocFolder folder;
  for (const Case& c : cases) {
    auto anime = load(folder, animtest::singlePart("a.psd", c.frames), c.countLoop, c.reduce);
    // The lines below dereference the pointer, so a failed load has to end the test here.
    ASSERT_TRUE(anime);
    EXPECT_EQ(anime->countFrame(), c.frames);
    EXPECT_EQ(anime->countFrameFull(), c.full) << c.frames << " reduce " << c.reduce << " loops " << c.countLoop;
  }
}

// Scale percentages become factors, 50 to 0.5, while opacity becomes a whole number that loses its
// fraction: 50 % is about 127.5 and is stored as 127.
TEST(AEAnime, KeyFrameFieldsConvertPercentages) {
  struct Case { float scaleX, scaleY, opacity; float factorX, factorY; int stored; };
  const Case cases[] = {
      {100, 100, 100, 1.0f, 1.0f, 254},  // 2.55 in single precision: 100 % is 254
      {50, 200, 50, 0.5f, 2.0f, 127},
      {100, 50, 0, 1.0f, 0.5f, 0},
  };
  std::vector<std::string> text{"a.psd", "-1"};
  // Case number and frame number are the same, so one document carries all the cases and frame f
  // is compared with cases[f].
  for (int f = 0; f < 3; ++f) {
    const Case& c = cases[f];
    text.push_back(key(f, 0, 12.5f, 7, -30, 44.25f, c.scaleX, c.scaleY, -15, c.opacity));
  }
  animtest::DocFolder folder;
  auto anime = load(folder, lines(text));
  ASSERT_TRUE(anime);
  const AEElement* part = anime->elements().front();
  for (int f = 0; f < 3; ++f) {
    const AEFrame& frame = frameOf(part, f);
    EXPECT_FLOAT_EQ(frame.scale.x, cases[f].factorX);
    EXPECT_FLOAT_EQ(frame.scale.y, cases[f].factorY);
    EXPECT_EQ(frame.opacity, cases[f].stored) << "opacity " << cases[f].opacity << " %";
    // Pixels stay as written until a sprite plays the document.
    EXPECT_EQ(frame.anchor, engine::Vec2(12.5f, 7));
    EXPECT_EQ(frame.position, engine::Vec2(-30, 44.25f));
    EXPECT_FLOAT_EQ(frame.rotation, -15);
  }
}

// On the parent line -1 marks a top-level part and any index from 0 names the part it hangs from,
// so head and tail both hang from body. The z order is the negated file index: tail, at index 2,
// gets -2 and comes first in the list.
TEST(AEAnime, ParentLineBuildsTreeInReverseFileOrder) {
  animtest::DocFolder folder;
  auto anime = load(folder, lines({"body.psd\thead.psd\ttail.psd", "-1\t0\t0",
                                   key(0, 0), key(0, 1), key(0, 2)}));
  ASSERT_TRUE(anime);
  ASSERT_EQ(anime->elements().size(), 1u);
  const AEElement* body = anime->elements().front();
  EXPECT_EQ(body->imgName(), "body.psd");
  EXPECT_EQ(body->zOrder(), 0);
  ASSERT_NE(body->elements(), nullptr);
  ASSERT_EQ(body->elements()->size(), 2u);
  const AEElement* first = body->elements()->at(0);
  const AEElement* second = body->elements()->at(1);
  EXPECT_EQ(first->imgName(), "tail.psd");
  EXPECT_EQ(first->zOrder(), -2);
  EXPECT_EQ(second->imgName(), "head.psd");
  EXPECT_EQ(second->zOrder(), -1);
  // A part without children has a null list, not an empty one.
  EXPECT_EQ(first->elements(), nullptr);
}

// The reversal puts b.psd first, and its 4 frames, not the 2 of a.psd, become the count of the
// whole animation.
TEST(AEAnime, TopLevelListIsReversedAndCountFrameComesFromItsFirst) {
  animtest::DocFolder folder;
  // Element 0 has 2 frames, element 1 (the last top-level part of the file) has 4.
  auto anime = load(folder, lines({"a.psd\tb.psd\tc.psd", "-1\t-1\t-7", key(0, 0), key(1, 0),
                                   key(0, 1), key(1, 1), key(2, 1), key(3, 1), key(0, 2)}));
  ASSERT_TRUE(anime);
  ASSERT_EQ(anime->elements().size(), 2u);  // -7 leaves c.psd out
  EXPECT_EQ(anime->elements()[0]->imgName(), "b.psd");
  EXPECT_EQ(anime->elements()[1]->imgName(), "a.psd");
  EXPECT_EQ(anime->countFrame(), 4);
}

// Frames 2 and 3 are absent between 1 and 4, so both repeat frame 1 with x = 20, and the part ends
// up with 5 frames.
TEST(AEAnime, FrameGapIsFilledWithCopiesOfTheLastStoredFrame) {
  animtest::DocFolder folder;
  auto anime = load(folder, lines({"a.psd", "-1", key(0, 0, 0, 0, 10), key(1, 0, 0, 0, 20),
                                   key(4, 0, 0, 0, 50)}));
  ASSERT_TRUE(anime);
  const AEElement* part = anime->elements().front();
  ASSERT_EQ(part->countFrames(), 5);
  const float expectedX[] = {10, 20, 20, 20, 50};
  for (int f = 0; f < 5; ++f) EXPECT_FLOAT_EQ(frameOf(part, f).position.x, expectedX[f]) << "frame " << f;
  // Copies, not shared pointers: converting one frame must not touch another.
  EXPECT_NE(part->frames()->at(2), part->frames()->at(1));
  EXPECT_NE(part->frames()->at(3), part->frames()->at(2));
}

// The second line for frame 1 does not replace the first: 1 is not beyond the last stored index,
// so the line opens no gap and lands at index 2 with x = 30.
TEST(AEAnime, FrameNumberNotBeyondTheLastIsAppended) {
  animtest::DocFolder folder;
  auto anime = load(folder, lines({"a.psd", "-1", key(0, 0, 0, 0, 10), key(1, 0, 0, 0, 20),
                                   key(1, 0, 0, 0, 30)}));
  ASSERT_TRUE(anime);
  EXPECT_EQ(anime->elements().front()->countFrames(), 3);
  EXPECT_FLOAT_EQ(frameOf(anime->elements().front(), 2).position.x, 30);
}

TEST(AEAnime, AnyMixOfLineEndsAndEmptyLinesReadsLikePlainLines) {
  const std::vector<std::string> body{"a.psd\tb.psd", "-1\t0", key(0, 0), key(1, 0, 0, 0, 5),
                                      key(0, 1), key(1, 1, 0, 0, 9)};
  // Mixes \n, \r, \r\n and \n\r, with empty lines at the start and between the lines. The last key
  // frame has no line end and must still be read, which the check for x = 9 proves.
  std::string mixed = "\r\n\n" + body[0] + "\r" + body[1] + "\r\n\r\n" + body[2] + "\n\n" +
                      body[3] + "\r\r" + body[4] + "\n\r" + body[5];  // no final line end
  animtest::DocFolder folder;
  auto anime = load(folder, mixed);
  ASSERT_TRUE(anime);
  ASSERT_EQ(anime->elements().size(), 1u);
  const AEElement* a = anime->elements().front();
  EXPECT_EQ(anime->countFrame(), 2);
  EXPECT_FLOAT_EQ(frameOf(a, 1).position.x, 5);
  ASSERT_NE(a->elements(), nullptr);
  EXPECT_FLOAT_EQ(frameOf(a->elements()->front(), 1).position.x, 9);
}

// A key-frame line needs ten fields. Were the nine-field line read, its x of 99 would take frame 1
// and the part would have three frames; the longer line counts with its first ten fields.
TEST(AEAnime, ShortKeyFrameLinesAreSkippedAndExtraFieldsIgnored) {
  animtest::DocFolder folder;
  auto anime = load(folder, lines({"a.psd", "-1", key(0, 0, 0, 0, 1),
                                   "1\t0\t0\t0\t99\t0\t100\t100\t0",  // nine fields
                                   key(1, 0, 0, 0, 2) + "\textra\t7",
                                   key(2, 3, 0, 0, 3)}));  // element 3 does not exist
  ASSERT_TRUE(anime);
  const AEElement* part = anime->elements().front();
  ASSERT_EQ(part->countFrames(), 2);
  EXPECT_FLOAT_EQ(frameOf(part, 1).position.x, 2);
}

// In the fourth case b hangs from a, but a has parent -3 and is left out, so no top-level part
// remains. In the cycle a hangs from b and b from a, and neither is top-level.
TEST(AEAnime, UnreadableDocumentsAreRefused) {
  struct Case { const char* what; const char* text; };
  const Case cases[] = {
      {"empty file", ""},
      {"only line ends", "\r\n\n\r"},
      {"one line", "a.psd\n"},
      {"no top-level part", "a.psd\tb.psd\n-3\t0\n0\t0\t0\t0\t0\t0\t100\t100\t0\t100\n"},
      {"parents in a cycle", "a.psd\tb.psd\n1\t0\n"},
  };
  animtest::DocFolder folder;
  // EXPECT rather than ASSERT lets the remaining cases run after a failure, and the label tells
  // which one it was.
  for (const Case& c : cases) EXPECT_FALSE(load(folder, c.text)) << c.what;
  EXPECT_EQ(AEAnime::createAE(kStage, "missing.aep.sprite", 1, false, 1), nullptr);
  EXPECT_EQ(AEAnime::createAE(kStage, "../doc.aep.sprite", 1, false, 1), nullptr);
}

// All four parts have a key frame, so only the parent line can decide which are kept. The null
// child list of a.psd shows that the dropped parts were not moved to it instead.
TEST(AEAnime, PartsHangingFromLeftOutPartsAreDropped) {
  animtest::DocFolder folder;
  // b is its own parent, c hangs from b, d hangs from an element that does not exist.
  auto anime = load(folder, lines({"a.psd\tb.psd\tc.psd\td.psd", "-1\t1\t1\t9", key(0, 0),
                                   key(0, 1), key(0, 2), key(0, 3)}));
  ASSERT_TRUE(anime);
  ASSERT_EQ(anime->elements().size(), 1u);
  EXPECT_EQ(anime->elements().front()->elements(), nullptr);
}

// All arguments differ from the defaults of load(), so a value that was not passed on would show
// up here.
TEST(AEAnime, KeepsTheValuesItWasLoadedWith) {
  animtest::DocFolder folder;
  auto anime = load(folder, animtest::singlePart("a.psd", 3), 6, true, 0.3f);
  ASSERT_TRUE(anime);
  EXPECT_EQ(anime->countLoop(), 6);
  EXPECT_TRUE(anime->reduce());
  EXPECT_FLOAT_EQ(anime->duration(), 0.3f);
  EXPECT_EQ(anime->size(), kStage);
}
