/*
 * Checks what the surface, null and window backends do with frames, textures and input, and which
 * quads readAxisQuad accepts as plain rectangles. Pictures are drawn between beginFrame and
 * endFrame, saved to a file, read back and compared pixel by pixel in window coordinates, where y
 * runs up. For input, SDL events are pushed into the queue and pumpEvents turns them into
 * InputEvents, which a Recorder collects in order. The window tests are skipped when no backend
 * can be made.
 */
#include "engine/render/Backend.h"

#include <cstring>
#include <vector>

#include "engine/backend/renderer/AxisQuad.h"

#include "RenderFixtures.h"
#include "engine/input/Touch.h"

using namespace engine;
using namespace rendertest;

namespace {

// Corners go bottom left, bottom right, top left, top right. The triangles 0,1,2 and 2,1,3 share
// the diagonal from 1 to 2 and together fill the rectangle; with a null texture the colour alone
// counts.
void flatRect(Backend& b, Rect r, Color4 c) {
  Vertex v[4] = {{{r.minX(), r.minY()}, c, {}}, {{r.maxX(), r.minY()}, c, {}},
                 {{r.minX(), r.maxY()}, c, {}}, {{r.maxX(), r.maxY()}, c, {}}};
  const int idx[6] = {0, 1, 2, 2, 1, 3};
  b.drawGeometry(nullptr, v, 4, idx, 6);
}

// Keeps the events in the order they arrive, so that a test can compare the whole sequence.
struct Recorder : InputSink {
  void push(InputEvent e) override { events.push_back(std::move(e)); }
  std::vector<InputEvent> events;
};

}  // namespace

TEST(SurfaceBackend, DrawsYUpAndClipsInWindowSpace) {
  TempDir dir;
  auto backend = makeSurfaceBackend({64, 32});
  ASSERT_NE(backend, nullptr);
  EXPECT_STREQ(backend->name(), "surface");
  EXPECT_EQ(backend->pixelSize(), Size(64, 32));
  EXPECT_FALSE(backend->saveScreenshot(dir.file("early.png"))) << "no finished frame yet";

  const Color4 red{255, 0, 0, 255}, green{0, 255, 0, 255}, half{0, 0, 255, 128};
  backend->beginFrame({0, 0, 0, 255});
  flatRect(*backend, {0, 0, 10, 5}, red);  // bottom-left corner
  // The clip covers x 20 to 29 and y 0 to 9. The green rectangle fills the window, so the green
  // pixel at (29, 9) and the black ones at (30, 9) and (25, 10) pin down its edges.
  Rect clip(20, 0, 10, 10);
  backend->setClip(&clip);
  flatRect(*backend, {0, 0, 64, 32}, green);  // only the clip shows it
  backend->setClip(nullptr);
  // It lies outside the old clip, so it shows only if passing null lifted that clip. Blue comes to
  // 255 * 128 / 255 = 128 over black, with 2 allowed for rounding.
  flatRect(*backend, {40, 20, 10, 10}, half);  // straight alpha over black
  backend->endFrame();

  ASSERT_TRUE(backend->saveScreenshot(dir.file("shot.png")));
  Picture img;
  ASSERT_TRUE(readPicture(dir.file("shot.png"), img));
  ASSERT_EQ(img.width, 64);
  ASSERT_EQ(img.height, 32);
  EXPECT_EQ(img.atWindow(0, 0), red);
  // The red rectangle is 10 by 5, so (9, 4) is its last pixel and (9, 5) the first one above it.
  // This also shows that row 0 is at the bottom.
  EXPECT_EQ(img.atWindow(9, 4), red);
  EXPECT_EQ(img.atWindow(9, 5), (Color4{0, 0, 0, 255}));
  EXPECT_EQ(img.atWindow(20, 0), green);
  EXPECT_EQ(img.atWindow(29, 9), green);
  EXPECT_EQ(img.atWindow(30, 9), (Color4{0, 0, 0, 255}));
  EXPECT_EQ(img.atWindow(25, 10), (Color4{0, 0, 0, 255}));
  Color4 blended = img.atWindow(45, 25);
  EXPECT_EQ(blended.r, 0);
  EXPECT_NEAR(blended.b, 128, 2);
}

TEST(SurfaceBackend, TexturesKeepTheirSizeAndRefuseNothing) {
  auto backend = makeSurfaceBackend({16, 16});
  ASSERT_NE(backend, nullptr);
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 5, 3, 32, SDL_PIXELFORMAT_RGBA32);
  Texture* t = backend->createTexture(s, "made");
  // The surface stays the caller's to free, and the texture is used after it is gone.
  SDL_FreeSurface(s);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->width(), 5);
  EXPECT_EQ(t->height(), 3);
  EXPECT_NE(t->handle(), nullptr);
  EXPECT_EQ(backend->createTexture(nullptr, "none"), nullptr);
  backend->destroyTexture(t->handle());
  backend->destroyTexture(t->handle());  // twice is harmless
  ReleasePool::get().drain();            // no backend in the director: nothing more to free
  // A size with no width gives no backend at all, so callers have to check for null.
  EXPECT_EQ(makeSurfaceBackend({0, 10}), nullptr);
}

// Tiles of a fractional size (a 120-texel tile drawn 102.4 px wide, in
// small) side by side, plain, mirrored and turned: every edge they share is
// rounded alike, so no pixel between them is left uncovered or shows a
// neighbouring texel.
TEST(SurfaceBackend, FractionalTilesShareTheirEdgesWhateverTheirTurn) {
  auto backend = makeSurfaceBackend({64, 28});
  ASSERT_NE(backend, nullptr);
  const Color4 green{0, 200, 0, 255}, red{255, 0, 0, 255};
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_NE(s, nullptr);
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, red.r, red.g, red.b, red.a));
  // The two ways to go wrong look different: a gap between tiles shows the black background, and
  // reading one texel too far shows red.
  const SDL_Rect inner{1, 1, 6, 6};  // the tile; red around it in the sheet
  SDL_FillRect(s, &inner, SDL_MapRGBA(s->format, green.r, green.g, green.b, green.a));
  Texture* texture = backend->createTexture(s, "tiles");
  SDL_FreeSurface(s);
  ASSERT_NE(texture, nullptr);

  struct Kind {
    int turns;
    bool mirrored;
  } const kinds[] = {{0, false}, {0, true}, {1, false}, {2, false}, {3, false}, {1, true}};
  // Across, the edges fall at 0, 10.4, 20.8, 31.2, 41.6, 52 and 62.4 and round to 0, 10, 21, 31,
  // 42, 52 and 62, so tiles are 10 or 11 pixels wide. Rounding a tile's position and its width
  // separately could open a gap or cause an overlap.
  const float edge = 10.4f;
  std::vector<SpriteQuad> tiles;
  for (int row = 0; row < 2; ++row) {
    for (int i = 0; i < 6; ++i) {
      SpriteQuad q;
      const float x0 = edge * float(i), y0 = 2.6f + edge * float(row);
      const Color4 white{255, 255, 255, 255};
      q.corners[0] = {{x0, y0}, white, {}};
      q.corners[1] = {{x0 + edge, y0}, white, {}};
      q.corners[2] = {{x0, y0 + edge}, white, {}};
      q.corners[3] = {{x0 + edge, y0 + edge}, white, {}};
      q.upright = true;
      q.sourceX = inner.x, q.sourceY = inner.y, q.sourceWidth = inner.w, q.sourceHeight = inner.h;
      // The second row is shifted by one kind, so different turns meet across the horizontal edge
      // too: tile 0 is plain in row 0 and mirrored in row 1.
      const Kind& k = kinds[(i + row) % 6];
      q.quarterTurns = k.turns;
      q.mirrored = k.mirrored;
      tiles.push_back(q);
    }
  }
  backend->beginFrame({0, 0, 0, 255});
  // The call has to return true: the backend must draw these sprites itself, without the caller
  // falling back to triangles.
  ASSERT_TRUE(backend->drawSprites(texture, tiles.data(), int(tiles.size())));
  backend->endFrame();

  TempDir dir;
  ASSERT_TRUE(backend->saveScreenshot(dir.file("tiles.png")));
  Picture img;
  ASSERT_TRUE(readPicture(dir.file("tiles.png"), img));
  int wrong = 0;
  for (int y = 3; y < 23; ++y) {  // 2.6 and 23.4 rounded
    for (int x = 0; x < 62; ++x) {
      // The counter goes up for every wrong pixel, but only the first five are reported one by
      // one, which keeps a bad run readable.
      if (img.atWindow(x, y) != green && wrong++ < 5) ADD_FAILURE() << "seam pixel at " << x << "," << y;
    }
  }
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(img.atWindow(63, 10), (Color4{0, 0, 0, 255})) << "the row ends at 62.4";
  EXPECT_EQ(img.atWindow(10, 2), (Color4{0, 0, 0, 255})) << "the tiles start at 2.6";
  backend->destroyTexture(texture->handle());
  ReleasePool::get().drain();
}

// Width and height come from the surface even though the handle is null, so code that only needs
// sizes can run without pixels. Frames may be opened and closed, but a screenshot fails.
TEST(NullBackend, KnowsSizesButKeepsNoPixels) {
  auto backend = makeNullBackend({800, 480});
  EXPECT_STREQ(backend->name(), "null");
  EXPECT_EQ(backend->pixelSize(), Size(800, 480));
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 7, 2, 32, SDL_PIXELFORMAT_RGBA32);
  Texture* t = backend->createTexture(s, "x");
  SDL_FreeSurface(s);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->width(), 7);
  EXPECT_EQ(t->handle(), nullptr);
  backend->beginFrame({});
  backend->endFrame();
  EXPECT_FALSE(backend->saveScreenshot("/tmp/never.png"));
  ReleasePool::get().drain();
}

// The window backend runs on SDL's dummy video driver here; events are pushed
// into SDL's queue as the desktop would deliver them.
TEST(WindowBackend, TranslatesDesktopEventsToTouchesKeysAndLifecycle) {
  // The last argument 0 keeps a driver that is already set in the environment.
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  auto backend = makeWindowBackend({100, 50}, "test", false);
  if (!backend) GTEST_SKIP() << "no SDL video driver available: " << SDL_GetError();
  Recorder drain;
  // Empties the queue first, or events from opening the window would end up in the sequence
  // compared below.
  backend->pumpEvents(drain);  // whatever the driver sent on its own
  backend->startTextInput();   // as a text field does; typed text flows only then

  // SDL_PushEvent copies the event into the queue, so `e` can be cleared and filled again for the
  // next one.
  auto push = [](SDL_Event e) { SDL_PushEvent(&e); };
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;  // no button: ignored
  e.motion.x = 1;
  e.motion.y = 1;
  push(e);
  e = {};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = 10;
  e.button.y = 40;
  push(e);
  e = {};
  e.type = SDL_MOUSEMOTION;
  e.motion.state = SDL_BUTTON_LMASK;
  e.motion.x = 20;
  e.motion.y = 30;
  push(e);
  e = {};
  e.type = SDL_MOUSEBUTTONUP;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = 25;
  e.button.y = 5;
  push(e);
  e = {};
  e.type = SDL_KEYDOWN;  // deletes in a text field
  e.key.keysym.sym = SDLK_BACKSPACE;
  push(e);
  // Escape is reported as kKeyBack and backspace as kKeyBackspace. The release of the letter gives
  // no event, since typed letters arrive as text.
  for (SDL_Keycode key : {SDLK_ESCAPE, SDLK_BACKSPACE, SDLK_a}) {
    e = {};
    e.type = SDL_KEYUP;
    e.key.keysym.sym = key;
    push(e);
  }
  e = {};
  e.type = SDL_TEXTINPUT;
  std::strcpy(e.text.text, "é");
  push(e);
  // Four window events give only two lifecycle events: losing focus and being minimized make one
  // Background, and being restored and regaining focus make one Foreground.
  for (Uint8 w : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED,
                  SDL_WINDOWEVENT_FOCUS_GAINED}) {
    e = {};
    e.type = SDL_WINDOWEVENT;
    e.window.event = w;
    push(e);
  }

  Recorder sink;
  EXPECT_TRUE(backend->pumpEvents(sink));
  using K = InputEvent::Kind;
  std::vector<K> kinds;
  for (auto& ev : sink.events) kinds.push_back(ev.kind);
  // This has to be an ASSERT: the lines below index into the events and would read past the end if
  // some were absent.
  ASSERT_EQ(kinds, (std::vector<K>{K::TouchBegan, K::TouchMoved, K::TouchEnded, K::Text,
                                   K::KeyReleased, K::KeyReleased, K::Text, K::Background,
                                   K::Foreground}));
  // SDL counts y from the top and the engine from the bottom, so in a window 50 high 40 becomes
  // 10, 30 becomes 20 and 5 becomes 45.
  EXPECT_EQ(sink.events[0].point, Vec2(10, 10)) << "y up";
  EXPECT_EQ(sink.events[1].point, Vec2(20, 20));
  EXPECT_EQ(sink.events[2].point, Vec2(25, 45));
  EXPECT_EQ(sink.events[3].text, "\b");
  EXPECT_EQ(sink.events[4].key, kKeyBack);
  EXPECT_EQ(sink.events[5].key, kKeyBackspace);
  EXPECT_EQ(sink.events[6].text, "é");

  e = {};
  e.type = SDL_QUIT;
  push(e);
  // A false return is how the caller learns that the user wants to quit; until then pumpEvents
  // returned true.
  EXPECT_FALSE(backend->pumpEvents(sink));
}

// Follows the same rule as the surface backend: no screenshot before the first endFrame, and
// afterwards both the drawn square and the clear colour can be read back.
TEST(WindowBackend, ScreenshotsTheLastFinishedFrame) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  auto backend = makeWindowBackend({40, 20}, "shot", false);
  if (!backend) GTEST_SKIP() << "no SDL video driver available: " << SDL_GetError();
  TempDir dir;
  EXPECT_FALSE(backend->saveScreenshot(dir.file("early.png")));
  backend->beginFrame({0, 0, 0, 255});
  flatRect(*backend, {0, 0, 5, 5}, {255, 0, 0, 255});
  backend->endFrame();
  ASSERT_TRUE(backend->saveScreenshot(dir.file("shot.png")));
  Picture img;
  ASSERT_TRUE(readPicture(dir.file("shot.png"), img));
  EXPECT_EQ(img.width, 40);
  EXPECT_EQ(img.atWindow(2, 2), (Color4{255, 0, 0, 255}));
  EXPECT_EQ(img.atWindow(10, 10), (Color4{0, 0, 0, 255}));
}

// What the software backends copy as a rectangle instead of two triangles.
TEST(AxisQuad, ReadsTurnsAndMirrorsAndRefusesEverythingElse) {
  const SDL_Color white{255, 255, 255, 255};
  // Corners bl, br, tl, tr in SDL space (y down) over texels (2,4)-(6,6) of 8x8.
  auto quad = [&](SDL_FPoint bl, SDL_FPoint br, SDL_FPoint tl, SDL_FPoint tr, SDL_FPoint uvBl,
                  SDL_FPoint uvBr, SDL_FPoint uvTl, SDL_FPoint uvTr) {
    std::vector<SDL_Vertex> v = {{bl, white, uvBl}, {br, white, uvBr}, {tl, white, uvTl},
                                 {tr, white, uvTr}};
    return v;
  };
  // Texture coordinates of the texel block, with v growing downwards: a is its bottom left, b
  // bottom right, c top left and d top right. Multiplied by 8 they give the source x 2, y 4, width
  // 4 and height 2 expected in each case below.
  const SDL_FPoint a{2 / 8.f, 6 / 8.f}, b{6 / 8.f, 6 / 8.f}, c{2 / 8.f, 4 / 8.f}, d{6 / 8.f, 4 / 8.f};
  struct Case {
    const char* what;
    std::vector<SDL_Vertex> corners;
    int turns;
    bool mirrored;
    // The target is the rectangle before the turn, about the same centre. The "turned" quad covers
    // x 10 to 30 and y 10 to 50 on screen, with centre (20, 30); unturned it is 40 by 20, which
    // gives {0, 20, 40, 20}.
    SDL_FRect target;
  } cases[] = {
      {"upright", quad({10, 30}, {50, 30}, {10, 10}, {50, 10}, a, b, c, d), 0, false, {10, 10, 40, 20}},
      {"mirrored", quad({50, 30}, {10, 30}, {50, 10}, {10, 10}, a, b, c, d), 0, true, {10, 10, 40, 20}},
      {"upside down", quad({50, 10}, {10, 10}, {50, 30}, {10, 30}, a, b, c, d), 2, false, {10, 10, 40, 20}},
      // A quarter turn clockwise: the image's bottom edge runs up the left side.
      {"turned", quad({10, 10}, {10, 50}, {30, 10}, {30, 50}, a, b, c, d), 1, false, {0, 20, 40, 20}},
      // Stored turned in the texture, shown upright: u runs up the screen.
      {"stored turned", quad({10, 30}, {50, 30}, {10, 10}, {50, 10}, c, a, d, b), 3, false, {20, 0, 20, 40}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    AxisQuad q;
    ASSERT_TRUE(readAxisQuad(k.corners.data(), 8, 8, q));
    EXPECT_EQ(q.quarterTurns, k.turns);
    EXPECT_EQ(q.mirrored, k.mirrored);
    EXPECT_EQ(q.source.x, 2);
    EXPECT_EQ(q.source.y, 4);
    EXPECT_EQ(q.source.w, 4);
    EXPECT_EQ(q.source.h, 2);
    EXPECT_FLOAT_EQ(q.target.x, k.target.x);
    EXPECT_FLOAT_EQ(q.target.y, k.target.y);
    EXPECT_FLOAT_EQ(q.target.w, k.target.w);
    EXPECT_FLOAT_EQ(q.target.h, k.target.h);
  }

  std::vector<SDL_Vertex> tinted = quad({10, 30}, {50, 30}, {10, 10}, {50, 10}, a, b, c, d);
  // One corner with another colour makes a gradient, which a plain rectangle copy can't show.
  tinted[3].color.g = 0;
  // Each entry starts from the upright case and spoils one thing, so a failure points to a single
  // condition. A refusal is a false return; the contents of `q` are not checked then.
  std::vector<SDL_Vertex> refused[] = {
      tinted,
      quad({10, 30}, {50, 31}, {10, 10}, {50, 11}, a, b, c, d),  // not axis-aligned
      quad({10, 30}, {50, 30}, {10, 10}, {60, 10}, a, b, c, d),  // not a rectangle
      quad({10, 30}, {50, 30}, {10, 10}, {50, 10}, a, d, c, b),  // sheared texture
      quad({10, 30}, {50, 30}, {10, 10}, {50, 10}, a, a, a, a),  // no texels
  };
  for (size_t i = 0; i < std::size(refused); ++i) {
    SCOPED_TRACE(i);
    AxisQuad q;
    EXPECT_FALSE(readAxisQuad(refused[i].data(), 8, 8, q));
  }
}
