/*
 * Checks who owns a reference-counted object and when it dies. Small probe objects raise a flag
 * while they live and clear it in their destructor, so a test can see the very moment of death
 * without touching freed memory. On top of that come the release pool that drains at the end of a
 * frame, the owning pointer, the array, the boxed values and the weak handles. A new object starts
 * with one reference, which its maker must release, autorelease or hand over.
 */
#include <gtest/gtest.h>

#include "engine/base/Boxed.h"
#include "engine/base/Ref.h"
#include "engine/base/RefArray.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

// Clears a flag when it ends.
class Watched : public Ref {
 public:
  explicit Watched(bool* alive) : alive_(alive) { *alive_ = true; }
  ~Watched() override { *alive_ = false; }

 private:
  bool* alive_;
};

// Autoreleases a parting gift while it is being released by the pool.
class Parting : public Ref {
 public:
  explicit Parting(bool* giftAlive) : gift_(giftAlive) {}
  // Adds to the pool while the pool is draining. A drain that walked only the entries present at
  // its start would leave the gift behind.
  ~Parting() override { (new Watched(gift_))->autorelease(); }

 private:
  bool* gift_;
};

class Refs : public EngineTest {};

TEST_F(Refs, AutoreleasedObjectEndsAtFrameEndUnlessRetained) {
  bool loose = false, kept = false;
  (new Watched(&loose))->autorelease();
  Ref* held = (new Watched(&kept))->autorelease();
  // Count 2 for now: the maker's reference, which the pool gives up at the frame's end, and this
  // one. That leaves the 1 checked after the step.
  held->retain();
  step();
  EXPECT_FALSE(loose);
  EXPECT_TRUE(kept);
  EXPECT_EQ(held->refCount(), 1);
  held->release();
  EXPECT_FALSE(kept);
}

TEST_F(Refs, PoolAlsoDrainsWhatReleasingAutoreleases) {
  bool gift = false;
  (new Parting(&gift))->autorelease();
  step();
  EXPECT_FALSE(gift);
  EXPECT_EQ(ReleasePool::get().size(), 0u);
}

TEST_F(Refs, RefPtrRetainsCopiesMovesAndAdopts) {
  bool alive = false;
  auto* raw = new Watched(&alive);
  {
    RefPtr<Watched> a = RefPtr<Watched>::adopt(raw);  // takes the maker's reference
    EXPECT_EQ(raw->refCount(), 1);
    RefPtr<Watched> b = a;
    EXPECT_EQ(raw->refCount(), 2);
    RefPtr<Watched> c = std::move(b);
    // The move hands the reference over without counting it again, so the source is empty and the
    // count stays at 2.
    EXPECT_FALSE(b);
    EXPECT_EQ(raw->refCount(), 2);
    c.reset();
    EXPECT_EQ(raw->refCount(), 1);
    RefPtr<Watched>& same = a;
    // The only reference is in a, so an assignment that released the old value before retaining
    // the new one would destroy the object here.
    a = same;  // self-assignment keeps it
    EXPECT_TRUE(alive);
  }
  EXPECT_FALSE(alive);
}

TEST_F(Refs, ArrayRetainsWhatItHoldsAndIgnoresNull) {
  bool first = false, second = false;
  RefArray* array = RefArray::create();
  // The array comes autoreleased, and without this it would die in the step below.
  array->retain();
  array->add((new Watched(&first))->autorelease());
  Ref* two = (new Watched(&second))->autorelease();
  // Inserting at the front pushes the first object to index 1.
  array->insert(0, two);
  array->add(nullptr);
  step();
  ASSERT_EQ(array->count(), 2u);
  EXPECT_EQ(array->at(0), two);
  EXPECT_EQ(array->indexOf(two), 0);
  EXPECT_TRUE(first && second);
  EXPECT_TRUE(array->remove(two));
  // The step has already spent the pool's reference, so the array was the last holder and removal
  // ends the object at once.
  EXPECT_FALSE(second);
  EXPECT_FALSE(array->remove(two));
  EXPECT_EQ(array->indexOf(two), -1);
  array->removeAt(5);  // out of range: nothing
  EXPECT_EQ(array->count(), 1u);
  array->release();  // the array's end lets go of the rest
  EXPECT_FALSE(first);
}

TEST_F(Refs, BoxesCarryTheirValues) {
  IntBox* number = IntBox::create(42);
  StringBox* text = StringBox::create("fox");
  EXPECT_EQ(number->value(), 42);
  EXPECT_EQ(text->value(), "fox");
  number->value(-1);
  text->value("hen");
  EXPECT_EQ(number->value(), -1);
  EXPECT_EQ(text->value(), "hen");
  // No frame has ended since the box was created, so it is still waiting in the pool.
  EXPECT_TRUE(ReleasePool::get().contains(number));
}

TEST_F(Refs, WeakHandlesReadNullOnceTheObjectDies) {
  bool alive = false;
  auto* object = new Watched(&alive);
  WeakRef<Watched> handle(object);
  WeakRef<Watched> copy = handle;
  WeakRef<Watched> empty;
  EXPECT_EQ(handle.get(), object);
  EXPECT_FALSE(empty);
  object->release();
  EXPECT_FALSE(alive);
  // The handle holds no reference of its own: one release was enough to end the object, and both
  // copies notice.
  EXPECT_EQ(handle.get(), nullptr);
  EXPECT_TRUE(copy.expired());
}

// Slots of dead objects are handed out again; a handle to the old object
// must not wake up as a handle to the newcomer.
TEST_F(Refs, WeakHandlesStayDeadWhenTheirSlotIsReused) {
  bool firstAlive = false;
  bool secondAlive = false;
  auto* first = new Watched(&firstAlive);
  WeakRef<Watched> old(first);
  first->release();
  auto* second = new Watched(&secondAlive);
  WeakRef<Watched> fresh(second);
  // Even if the newcomer takes over the freed slot, the old handle must tell the two apart.
  EXPECT_EQ(old.get(), nullptr);
  EXPECT_EQ(fresh.get(), second);
  // A handle converts to one of a base type and keeps following the same object.
  WeakRef<Ref> base = fresh;
  EXPECT_EQ(base.get(), second);
  second->release();
  EXPECT_EQ(base.get(), nullptr);
  EXPECT_EQ(old.get(), nullptr);
}

}  // namespace
