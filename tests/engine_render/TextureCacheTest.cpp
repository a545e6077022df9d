/*
 * Loads small PNGs through the texture cache and checks when a texture is shared, when null comes
 * back and when the backend's handle is freed. The recording backend counts textures made and
 * lists handles destroyed, which makes lifetimes visible. The fixture is a plain alias, so tests
 * install the backend themselves and the last one can run without any.
 */
#include "engine/render/Texture.h"

#include "RenderFixtures.h"

using namespace engine;
using namespace rendertest;

using TextureCacheTest = RenderTest;

TEST_F(TextureCacheTest, LoadsEachFileOnceThroughTheSearchRoots) {
  RecordingBackend* backend = useRecording();
  ASSERT_TRUE(writePng(dir.file("a.png"), 5, 3, [](int, int) { return Color4{1, 2, 3, 255}; }));
  TextureCache& cache = TextureCache::get();
  Texture* t = cache.load("a.png");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->width(), 5);
  EXPECT_EQ(t->height(), 3);
  EXPECT_EQ(t->path(), "a.png");
  EXPECT_EQ(cache.load("a.png"), t);
  EXPECT_EQ(cache.find("a.png"), t);
  EXPECT_EQ(cache.count(), 1u);
  // One texture made for two loads: the second was answered from the cache.
  EXPECT_EQ(backend->made, 1);
}

TEST_F(TextureCacheTest, MissingCorruptOrOutsidePathsGiveNull) {
  useRecording();
  // Begins with a true PNG signature, so it is the decoding that has to fail and not just a look
  // at the first bytes.
  dir.write("garbage.png", "\x89PNG\r\n\x1a\nnot really");
  dir.write("empty.png", "");
  // This file exists and is sound, so its absolute path below is refused for its form and not
  // because nothing is there.
  ASSERT_TRUE(writePng(dir.file("real.png"), 2, 2, [](int, int) { return Color4{}; }));
  for (const std::string& path : std::vector<std::string>{"absent.png", "garbage.png", "empty.png", "../real.png",
                           dir.file("real.png") /* absolute: refused */, std::string()}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(TextureCache::get().load(path), nullptr);
  }
  EXPECT_EQ(TextureCache::get().count(), 0u);
}

TEST_F(TextureCacheTest, ALastReleaseFreesTheBackendHandle) {
  RecordingBackend* backend = useRecording();
  ASSERT_TRUE(writePng(dir.file("a.png"), 2, 2, [](int, int) { return Color4{}; }));
  Texture* t = TextureCache::get().load("a.png");
  ASSERT_NE(t, nullptr);
  // Saved now because t is no longer valid once the last reference goes.
  void* handle = t->handle();
  // Draining drops the reference left by autorelease, so from here the cache alone keeps the
  // texture alive.
  ReleasePool::get().drain();
  EXPECT_TRUE(backend->destroyed.empty()) << "the cache still holds it";

  RefPtr<Texture> held(t);
  TextureCache::get().remove("a.png");
  EXPECT_EQ(TextureCache::get().find("a.png"), nullptr);
  EXPECT_TRUE(backend->destroyed.empty()) << "a holder keeps it alive";
  held.reset();
  EXPECT_EQ(backend->destroyed, (std::vector<void*>{handle}));
}

TEST_F(TextureCacheTest, TexturesFromSurfacesAreNotCached) {
  useRecording();
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
  Texture* t = TextureCache::get().fromSurface(s, "label");
  // The caller still owns the surface and frees it; the texture is used afterwards without it.
  SDL_FreeSurface(s);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->path(), "label");
  EXPECT_EQ(TextureCache::get().count(), 0u);
  EXPECT_EQ(TextureCache::get().fromSurface(nullptr, "none"), nullptr);
}

TEST_F(TextureCacheTest, WithoutABackendTexturesStillKnowTheirSize) {
  ASSERT_TRUE(writePng(dir.file("a.png"), 6, 4, [](int, int) { return Color4{}; }));
  Texture* t = TextureCache::get().load("a.png");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->width(), 6);
  // The size comes from the decoded picture, so only the handle is missing.
  EXPECT_EQ(t->handle(), nullptr);
}
