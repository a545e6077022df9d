// N sprites from one sheet, moving every frame, drawn by the engine against
// bare SDL drawing the same pictures on an identical renderer. Three kinds
// of sprite: upright (the axis-aligned copies that carry most of a real game
// frame), mirrored, and turned (rotating every frame). On the surface
// backend for 1,000 and 10,000 sprites, and in a real window for 10,000 when
// there is a display. The ratios are measured side by side, round by round.
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/render/Backend.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/services/FileSystem.h"
#include "support/BenchSupport.h"

namespace {

constexpr int kWidth = 800, kHeight = 480;
// The frames used are the four cells of the top row, at x 0, 16, 32 and 48.
constexpr int kSheetSize = 64, kCell = 16;  // a 4x4 grid of frames
constexpr float kDt = 1.0f / 60.0f;
constexpr double kAim = 1.05;
// The position in this array is also the column on the sheet. Both sides pick picture i % 4, the
// engine by name and bare SDL by column, so the order must match the rectangles in writeSheet().
const char* const kFrameNames[4] = {"a.png", "b.png", "c.png", "d.png"};

// The values index kKindNames and are passed to the benchmarks as plain numbers, so the two lists
// must stay in the same order.
enum Kind { kUpright, kMirrored, kTurned };
const char* const kKindNames[3] = {"upright", "mirrored", "turned"};

// Set by writeSheet() and read by both scene builders, so the sheet has to be written before a
// scene is built.
std::string scratchDir;

bool writeSheet() {
  // Static, so the directory object outlives this function: the scenes load the sheet from it
  // later, again and again.
  static benchsupport::ScratchDir scratch;
  if (scratch.path().empty()) return false;
  scratchDir = scratch.path();

  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kSheetSize, kSheetSize, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) return false;
  for (int y = 0; y < kSheetSize; ++y) {
    // Rows are stepped by pitch, since a surface may pad its rows beyond four bytes a pixel.
    auto* row = static_cast<uint8_t*>(s->pixels) + y * s->pitch;
    for (int x = 0; x < kSheetSize; ++x) {
      // The first column and first row of each cell are transparent, so every picture has pixels
      // to blend as well as solid ones.
      bool edge = x % kCell == 0 || y % kCell == 0;
      row[4 * x + 0] = uint8_t(x * 4);
      row[4 * x + 1] = uint8_t(y * 4);
      row[4 * x + 2] = 160;
      row[4 * x + 3] = edge ? 0 : 255;
    }
  }
  bool ok = IMG_SavePNG(s, (scratchDir + "/bench.png").c_str()) == 0;
  SDL_FreeSurface(s);

  std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                    "<key>frames</key><dict>";
  for (int i = 0; i < 4; ++i) {
    char rect[64];
    std::snprintf(rect, sizeof rect, "{{%d,%d},{%d,%d}}", i * kCell, 0, kCell, kCell);
    xml += std::string("<key>") + kFrameNames[i] + "</key><dict><key>frame</key><string>" + rect +
           "</string><key>rotated</key><false/></dict>";
  }
  xml += "</dict><key>metadata</key><dict><key>textureFileName</key><string>bench.png</string>"
         "</dict></dict></plist>";
  // The temporary stream closes at the end of this statement, so the text has left its buffer
  // before the sheet is loaded.
  std::ofstream(scratchDir + "/bench.plist") << xml;
  return ok;
}

// Where sprite i is in frame f: every sprite moves each frame, turned ones
// also turn. Upright and mirrored ones sit on whole pixels, as tiles do.
struct Pose {
  float x, y, degrees;
};

// The pose depends on nothing but its arguments, so both sides draw the same picture for the same
// frame number. Sprite 1 in frame 0 has x 57 + 15 sin 1, about 69.6, and y 73 + 15 cos 1, about
// 81.1; unless turned, it is placed at 70, 81.
Pose poseOf(int i, long frame, Kind kind) {
  float t = float(frame) * kDt;
  float x = float((i * 37) % (kWidth - 40) + 20) + 15.0f * std::sin(t * 3.0f + float(i));
  float y = float((i * 53) % (kHeight - 40) + 20) + 15.0f * std::cos(t * 2.0f + float(i));
  if (kind != kTurned) return {std::round(x), std::round(y), 0};
  // The sum before the half is a whole number of degrees, so the angle ends in .5 and does not
  // fall on a multiple of 90, where a turned sprite would be axis-aligned again.
  return {x, y, std::fmod(float(i * 7) + float(frame) * 3.0f, 360.0f) + 0.5f};
}

// ---- the engine ----

struct EngineScene {
  engine::RefPtr<engine::Scene> scene;
  // Plain pointers for moving the sprites each frame, to be used while the scene above is held.
  std::vector<engine::Sprite*> sprites;
  Kind kind = kUpright;
  long frame = 0;
};

// Builds the sprites into a running scene on the current backend.
std::unique_ptr<EngineScene> buildEngineScene(int count, Kind kind) {
  engine::FileSystem::get().setSearchRoots({scratchDir});
  if (!engine::SpriteFrameCache::get().addSheet("bench.plist")) return nullptr;
  auto s = std::make_unique<EngineScene>();
  s->kind = kind;
  s->scene = engine::Scene::create();
  for (int i = 0; i < count; ++i) {
    engine::Sprite* sprite = engine::Sprite::createWithFrameName(kFrameNames[i % 4]);
    if (!sprite) return nullptr;
    if (kind == kMirrored) sprite->setScaleX(-1);
    s->scene->add(sprite);
    s->sprites.push_back(sprite);
  }
  engine::Director::get().runScene(s->scene.get());
  // One frame is stepped before timing, so the work of the scene's first frame stays out of the
  // measurement.
  engine::Director::get().stepFrame(kDt);
  return s;
}

// Poses are set before the step so that this very frame shows them. The counter starts at 0 as in
// BareScene, and both go up by one a frame.
void engineFrame(EngineScene& s) {
  for (size_t i = 0; i < s.sprites.size(); ++i) {
    Pose p = poseOf(int(i), s.frame, s.kind);
    s.sprites[i]->setPosition(p.x, p.y);
    if (s.kind == kTurned) s.sprites[i]->setRotation(p.degrees);
  }
  engine::Director::get().stepFrame(kDt);
  ++s.frame;
}

// ---- bare SDL: the same pictures, the cheapest calls for each kind ----

struct BareScene {
  SDL_Surface* target = nullptr;   // surface case
  SDL_Window* window = nullptr;    // window case
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  bool software = false;
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
  Kind kind = kUpright;
  int count = 0;
  long frame = 0;

  // The order matters: a texture belongs to its renderer, and the renderer draws to the window or
  // surface, so each goes before what it depends on. The null checks let a half-built scene be
  // dropped after a failed step.
  ~BareScene() {
    if (texture) SDL_DestroyTexture(texture);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    if (target) SDL_FreeSurface(target);
  }
};

// Shared end of both builders. A null renderer is reported as a failure here, so the builders need
// not check it themselves.
bool finishBare(BareScene& b, int count, Kind kind) {
  SDL_Surface* image = b.renderer ? IMG_Load((scratchDir + "/bench.png").c_str()) : nullptr;
  if (!image) return false;
  b.texture = SDL_CreateTextureFromSurface(b.renderer, image);
  SDL_FreeSurface(image);
  if (!b.texture) return false;
  SDL_SetTextureBlendMode(b.texture, SDL_BLENDMODE_BLEND);
  SDL_RendererInfo info;
  // Decides in bareFrame() between plain copies and triangles.
  b.software = SDL_GetRendererInfo(b.renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
  b.kind = kind;
  b.count = count;
  // Sized once, so bareFrame() overwrites the vertices without allocating.
  b.vertices.resize(size_t(count) * 4);
  b.indices.resize(size_t(count) * 6);
  for (int i = 0; i < count; ++i) {
    const int quad[6] = {0, 1, 2, 2, 1, 3};
    // The indices do not change between frames, so they are filled in here: sprite 1 gets 4, 5, 6,
    // 6, 5, 7.
    for (int k = 0; k < 6; ++k) b.indices[size_t(i * 6 + k)] = i * 4 + quad[k];
  }
  return true;
}

std::unique_ptr<BareScene> bareOnSurface(int count, Kind kind) {
  auto b = std::make_unique<BareScene>();
  b->target = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32);
  b->renderer = b->target ? SDL_CreateSoftwareRenderer(b->target) : nullptr;
  return finishBare(*b, count, kind) ? std::move(b) : nullptr;
}

// The same renderer the window backend asks for, drawing straight onto the
// window as a plain SDL program does.
std::unique_ptr<BareScene> bareInWindow(int count, Kind kind) {
  auto b = std::make_unique<BareScene>();
  b->window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth, kHeight, SDL_WINDOW_SHOWN);
  if (!b->window) return nullptr;
  // Tried in turn: accelerated with vertical sync, accelerated without it, then software.
  b->renderer = SDL_CreateRenderer(b->window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!b->renderer) b->renderer = SDL_CreateRenderer(b->window, -1, SDL_RENDERER_ACCELERATED);
  if (!b->renderer) b->renderer = SDL_CreateRenderer(b->window, -1, SDL_RENDERER_SOFTWARE);
  return finishBare(*b, count, kind) ? std::move(b) : nullptr;
}

void bareFrame(BareScene& b) {
  SDL_SetRenderDrawColor(b.renderer, 0, 0, 0, 255);
  SDL_RenderClear(b.renderer);
  const float half = kCell * 0.5f, texel = 1.0f / kSheetSize;
  // On the software renderer, sprites that are not turned go out as one copy each; the other cases
  // collect their vertices for a single geometry call.
  const bool copies = b.software && b.kind != kTurned;
  for (int i = 0; i < b.count; ++i) {
    Pose p = poseOf(i, b.frame, b.kind);
    if (copies) {
      const SDL_Rect source{(i % 4) * kCell, 0, kCell, kCell};
      // The pose is the sprite's centre with y pointing up, while SDL wants the top left corner
      // with y pointing down. A centre at 70, 81 gives 62 and 480 - 81 - 8 = 391.
      const int x0 = int(std::lround(p.x - half)), y0 = int(std::lround(kHeight - p.y - half));
      const SDL_Rect to{x0, y0, kCell, kCell};
      if (b.kind == kUpright) {
        SDL_RenderCopy(b.renderer, b.texture, &source, &to);
      } else {
        SDL_RenderCopyEx(b.renderer, b.texture, &source, &to, 0, nullptr, SDL_FLIP_HORIZONTAL);
      }
      continue;
    }
    float rad = p.degrees * float(M_PI) / 180.0f;
    float c = std::cos(rad), s = std::sin(rad);
    float u0 = float((i % 4) * kCell) * texel, u1 = u0 + kCell * texel;
    // Swapping the left and right texture edges mirrors the picture without moving its corners.
    // Column 1 runs from 0.25 to 0.5 upright and from 0.5 to 0.25 mirrored.
    if (b.kind == kMirrored) std::swap(u0, u1);
    float v0 = 0, v1 = kCell * texel;
    const float corner[4][2] = {{-half, -half}, {half, -half}, {-half, half}, {half, half}};
    // The first two corners are the lower ones in y-up space, so they take v1, the bottom edge of
    // the cell.
    const float uv[4][2] = {{u0, v1}, {u1, v1}, {u0, v0}, {u1, v0}};
    for (int k = 0; k < 4; ++k) {
      // Clockwise on screen in y-up space, then flipped to SDL's y-down.
      float x = corner[k][0] * c + corner[k][1] * s + p.x;
      // At 90 degrees the lower left corner -8, -8 goes to -8, 8, which is the upper left: a
      // clockwise turn.
      float y = -corner[k][0] * s + corner[k][1] * c + p.y;
      b.vertices[size_t(i * 4 + k)] = {{x, kHeight - y}, {255, 255, 255, 255}, {uv[k][0], uv[k][1]}};
    }
  }
  // The copying path leaves the vertices unfilled, so they must not be drawn there.
  if (!copies) {
    SDL_RenderGeometry(b.renderer, b.texture, b.vertices.data(), int(b.vertices.size()), b.indices.data(),
                       int(b.indices.size()));
  }
  if (b.window) {
    SDL_RenderPresent(b.renderer);
  } else {
    // With no window to present to, the flush makes SDL carry out its queued drawing within the
    // timed frame.
    SDL_RenderFlush(b.renderer);
  }
  ++b.frame;
}

// ---- the table (surface backend) ----

void BM_EngineSprites(benchmark::State& state) {
  engine::Director& director = engine::Director::get();
  director.setBackend(engine::makeSurfaceBackend({kWidth, kHeight}));
  // The first argument is the kind and the second the number of sprites, in the order cases()
  // passes them.
  auto s = director.backend() ? buildEngineScene(int(state.range(1)), Kind(state.range(0))) : nullptr;
  if (!s) {
    state.SkipWithError("surface backend or sheet unavailable");
    return;
  }
  for (auto _ : state) engineFrame(*s);
  state.counters["sprites"] = double(state.range(1));
  // The scene is let go before the director shuts down, while the backend it was built on still
  // exists.
  s.reset();
  director.shutdown();
}

void BM_BareSprites(benchmark::State& state) {
  auto b = bareOnSurface(int(state.range(1)), Kind(state.range(0)));
  if (!b) {
    state.SkipWithError("software renderer unavailable");
    return;
  }
  for (auto _ : state) bareFrame(*b);
  state.counters["sprites"] = double(state.range(1));
}

void cases(benchmark::internal::Benchmark* b) {
  for (int kind : {kUpright, kMirrored, kTurned}) {
    for (int count : {1000, 10000}) b->Args({kind, count});
  }
  b->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_EngineSprites)->Apply(cases);
BENCHMARK(BM_BareSprites)->Apply(cases);

// ---- side by side ----

using MakeBackend = std::unique_ptr<engine::Backend> (*)();
using MakeBare = std::unique_ptr<BareScene> (*)(int, Kind);

// Each kind gets a fresh backend and fresh scenes on both sides. If either side cannot be built,
// the kind is skipped, but whatever was built is still released and the director shut down before
// the next one.
void paired(const char* where, MakeBackend backend, MakeBare bare, int count) {
  engine::Director& director = engine::Director::get();
  for (Kind kind : {kUpright, kMirrored, kTurned}) {
    director.setBackend(backend());
    auto ours = director.backend() ? buildEngineScene(count, kind) : nullptr;
    auto theirs = bare(count, kind);
    if (!ours || !theirs) {
      std::printf("%s: %s sprites skipped (no renderer)\n", where, kKindNames[kind]);
      ours.reset();
      theirs.reset();
      director.shutdown();
      continue;
    }
    EngineScene& o = *ours;
    BareScene& b = *theirs;
    const auto r = benchsupport::pairedRatio([&o] { engineFrame(o); }, [&b] { bareFrame(b); }, nullptr, 15, 0.02);
    char what[128];
    std::snprintf(what, sizeof what, "%s, %d %s sprites: engine / bare SDL", where, count, kKindNames[kind]);
    benchsupport::printAim(what, r.ratio, kAim);
    ours.reset();
    theirs.reset();
    director.shutdown();
  }
}

std::unique_ptr<engine::Backend> surface() { return engine::makeSurfaceBackend({kWidth, kHeight}); }
std::unique_ptr<engine::Backend> window() { return engine::makeWindowBackend({kWidth, kHeight}, "bench", false); }

}  // namespace

int main(int argc, char** argv) {
  // Worked out before runBenchmarks() is handed the arguments, though it is needed only
  // afterwards.
  const bool wantsPaired = benchsupport::wantsPaired(argc, argv);
  // A window needs a display; without one only the surface cases run.
  const bool display = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
  // The last argument 0 keeps a video driver the user has already chosen.
  if (!display) setenv("SDL_VIDEODRIVER", "dummy", 0);
  if (!writeSheet()) {
    std::fprintf(stderr, "render_sprites: could not write the test sheet\n");
    return 1;
  }
  benchsupport::runBenchmarks(argc, argv);
  if (!wantsPaired) return 0;
  for (int count : {1000, 10000}) paired("surface", surface, bareOnSurface, count);
  if (!display) {
    std::printf("window: skipped (no display)\n");
    return 0;
  }
  // bareInWindow() creates its window without starting SDL video itself, so it is started here and
  // held until both sides are done.
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    std::printf("window: skipped (%s)\n", SDL_GetError());
    return 0;
  }
  paired("window", window, bareInWindow, 10000);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return 0;
}
