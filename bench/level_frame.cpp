// A frame of shipped levels as the player gets it: the play screen of levels
// 1, 9 and 28 in play on the surface backend (the actors moving, the rules
// ticking, the whole tree drawn), against bare SDL replaying that very
// frame's drawing calls on the same renderer with everything worked out
// beforehand. The ratio is what the engine and the game logic add to the
// SDL work of a frame; measured side by side, round by round.
#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/AppCore.h"
#include "core/ScreenSolution.h"
#include "engine/backend/renderer/AxisQuad.h"
#include "engine/backend/renderer/RendererBackend.h"
#include "engine/core/Director.h"
#include "engine/render/Canvas.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture.h"
#include "engine/services/Audio.h"
#include "engine/services/FileSystem.h"
#include "engine/services/KeyValueStore.h"
#include "game/GameControl.h"
#include "gamescreen/GameScene.h"
#include "support/BenchSupport.h"

namespace {

// kHeight also turns the engine's y-up positions into SDL's y-down ones in note(): y 480 becomes
// 0. It has to match the height of the surface made in measureLevel().
constexpr int kWidth = 800, kHeight = 480;
constexpr float kDt = 1.0f / 60.0f;
constexpr int kWarmFrames = 90;  // the entrance is over, the actors are on their way
constexpr double kAim = 1.05;

// One SDL call of the frame, with its arguments ready.
struct Call {
  // The kind decides which fields replay() reads: kClear takes color, kClip takes target,
  // kGeometry takes texture, vertices and indices, kCopy takes source and target, and kCopyTurned
  // takes source, turnedTarget, angle and flip. Both copies also read texture and color.
  enum Kind { kClear, kClip, kNoClip, kGeometry, kCopy, kCopyTurned } kind = kClear;
  // Borrowed from the engine's texture, so a recorded call can be replayed only while the backend
  // that made the texture is alive.
  SDL_Texture* texture = nullptr;
  SDL_Color color{};
  SDL_Rect source{}, target{};
  SDL_FRect turnedTarget{};
  double angle = 0;
  SDL_RendererFlip flip = SDL_FLIP_NONE;
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
};

Call callOf(Call::Kind kind, SDL_Texture* texture = nullptr, SDL_Color color = {}) {
  Call c;
  c.kind = kind;
  c.texture = texture;
  c.color = color;
  return c;
}

// The surface backend, noting the SDL calls of the frames it is asked to:
// what a plain SDL program would call to draw the same picture.
class RecordingBackend : public engine::Backend {
 public:
  explicit RecordingBackend(std::unique_ptr<engine::Backend> inner) : inner_(std::move(inner)) {}
  const char* name() const override { return "recording"; }
  engine::Size pixelSize() const override { return inner_->pixelSize(); }
  engine::Texture* createTexture(SDL_Surface* s, const std::string& label) override {
    return inner_->createTexture(s, label);
  }
  void destroyTexture(void* handle) override { inner_->destroyTexture(handle); }
  void beginFrame(engine::Color4 c) override {
    // Noted ahead of the forwarded call, so the list keeps the order in which the engine drew.
    // Replay depends on that order for clipping and overlap.
    if (recording_) calls.push_back(callOf(Call::kClear, nullptr, {c.r, c.g, c.b, c.a}));
    inner_->beginFrame(c);
  }
  void drawGeometry(engine::Texture* texture, const engine::Vertex* v, int vertexCount, const int* indices,
                    int indexCount) override {
    if (recording_) note(texture, v, vertexCount, indices, indexCount);
    inner_->drawGeometry(texture, v, vertexCount, indices, indexCount);
  }
  // Sprites go to the backend as the game's own backend takes them; they
  // are noted as their quads would be, which makes the same copies.
  bool takesSprites() const override { return inner_->takesSprites(); }
  bool drawSprites(engine::Texture* texture, const engine::SpriteQuad* sprites, int count) override {
    // A batch the inner backend refuses is not noted. If the caller then draws the same sprites
    // through drawGeometry(), they are counted once, not twice.
    if (!inner_->drawSprites(texture, sprites, count)) return false;
    if (recording_) noteSprites(texture, sprites, count);
    return true;
  }
  void setClip(const engine::Rect* r) override {
    if (recording_) {
      Call c = callOf(r ? Call::kClip : Call::kNoClip);
      // The clip is converted with the real pixel height and stored as an SDL rectangle, so
      // replay() has no conversion left to pay for. A null rectangle means no clipping.
      if (r) c.target = engine::RendererBackend::toSdlRect(*r, pixelSize().height);
      calls.push_back(std::move(c));
    }
    inner_->setClip(r);
  }
  void endFrame() override { inner_->endFrame(); }
  bool saveScreenshot(const std::string& path) override { return inner_->saveScreenshot(path); }

  // The cast is unchecked: it holds as long as the wrapped backend is a RendererBackend.
  SDL_Renderer* renderer() const { return static_cast<engine::RendererBackend*>(inner_.get())->renderer(); }
  void record(bool on) { recording_ = on; }
  std::vector<Call> calls;

 private:
  // The software renderer's way, as the backend draws: axis-aligned quads
  // as copies, the rest as triangles.
  void note(engine::Texture* texture, const engine::Vertex* v, int vertexCount, const int* indices, int indexCount) {
    std::vector<SDL_Vertex> sdl(static_cast<size_t>(vertexCount));
    for (int i = 0; i < vertexCount; ++i)
      sdl[size_t(i)] = {{v[i].pos.x, kHeight - v[i].pos.y}, {v[i].color.r, v[i].color.g, v[i].color.b, v[i].color.a},
                        {v[i].uv.x, v[i].uv.y}};
    SDL_Texture* handle = texture ? static_cast<SDL_Texture*>(texture->handle()) : nullptr;
    // Index of the first entry not yet noted. With 18 indices whose middle six form a copyable
    // quad, the calls come out as triangles 0 to 5, one copy, then triangles 12 to 17, which keeps
    // the painting order.
    int runStart = 0;
    auto triangles = [&](int from, int to) {
      if (to <= from) return;
      Call c = callOf(Call::kGeometry, handle);
      // Each run carries the whole vertex array, because its indices still count from the start of
      // the batch.
      c.vertices = sdl;
      c.indices.assign(indices + from, indices + to);
      calls.push_back(std::move(c));
    };
    // Without a texture there is nothing to copy, so the loop is skipped and the whole batch
    // becomes one geometry call.
    for (int i = 0; handle && i + 5 < indexCount; i += 6) {
      const int* q = indices + i;
      const int b = q[0];
      // A quad is six indices in the pattern b, b+1, b+2, b+2, b+1, b+3, for example 4, 5, 6, 6,
      // 5, 7. The range check on b comes first, since readAxisQuad() is handed the vertices
      // starting there.
      if (b < 0 || b + 3 >= vertexCount || q[1] != b + 1 || q[2] != b + 2 || q[3] != b + 2 || q[4] != b + 1 ||
          q[5] != b + 3)
        continue;
      engine::AxisQuad quad;
      // A quad that cannot be a copy leaves runStart alone, so it joins the triangles of the
      // current run.
      if (!engine::readAxisQuad(&sdl[size_t(b)], texture->width(), texture->height(), quad)) continue;
      triangles(runStart, i);
      runStart = i + 6;
      Call c = callOf(quad.straight() ? Call::kCopy : Call::kCopyTurned, handle, quad.color);
      c.source = quad.source;
      const SDL_FRect& t = quad.target;
      const int x0 = int(std::lround(t.x)), y0 = int(std::lround(t.y));
      // Both edges are rounded, not the size. With x 10.4 and width 15.3 the edges become 10 and
      // 26, so the width is 16; rounding the width itself would give 15 and could open a gap to a
      // neighbour that starts at 25.7.
      c.target = {x0, y0, int(std::lround(t.x + t.w)) - x0, int(std::lround(t.y + t.h)) - y0};
      c.turnedTarget = t;
      c.angle = quad.angle();
      c.flip = quad.mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE;
      calls.push_back(std::move(c));
    }
    triangles(runStart, indexCount);
  }

  void noteSprites(engine::Texture* texture, const engine::SpriteQuad* sprites, int count) {
    std::vector<engine::Vertex> corners;
    std::vector<int> indices;
    for (int i = 0; i < count; ++i) {
      const int base = static_cast<int>(corners.size());
      corners.insert(corners.end(), sprites[i].corners, sprites[i].corners + 4);
      // Sprite 2 has base 8 and gets 8, 9, 10, 10, 9, 11, the very pattern note() recognises as a
      // quad.
      for (int k : {0, 1, 2, 2, 1, 3}) indices.push_back(base + k);
    }
    note(texture, corners.data(), static_cast<int>(corners.size()), indices.data(), static_cast<int>(indices.size()));
  }

  std::unique_ptr<engine::Backend> inner_;
  bool recording_ = false;
};

void replay(SDL_Renderer* r, const std::vector<Call>& calls) {
  for (const Call& c : calls) {
    const bool tinted = c.color.r != 255 || c.color.g != 255 || c.color.b != 255 || c.color.a != 255;
    switch (c.kind) {
      case Call::kClear:
        // The previous round may have ended with a clip still set; dropping it here starts each
        // replayed frame unclipped.
        SDL_RenderSetClipRect(r, nullptr);
        SDL_SetRenderDrawColor(r, c.color.r, c.color.g, c.color.b, c.color.a);
        SDL_RenderClear(r);
        break;
      case Call::kClip:
        SDL_RenderSetClipRect(r, &c.target);
        break;
      case Call::kNoClip:
        SDL_RenderSetClipRect(r, nullptr);
        break;
      case Call::kGeometry:
        SDL_RenderGeometry(r, c.texture, c.vertices.data(), int(c.vertices.size()), c.indices.data(),
                           int(c.indices.size()));
        break;
      case Call::kCopy:
      case Call::kCopyTurned:
        if (tinted) {
          SDL_SetTextureColorMod(c.texture, c.color.r, c.color.g, c.color.b);
          SDL_SetTextureAlphaMod(c.texture, c.color.a);
        }
        if (c.kind == Call::kCopy) {
          // A very thin quad can round to nothing: x 10.1 with width 0.3 has both edges at 10.
          // Such a copy is left out.
          if (c.target.w > 0 && c.target.h > 0) SDL_RenderCopy(r, c.texture, &c.source, &c.target);
        } else {
          SDL_RenderCopyExF(r, c.texture, &c.source, &c.turnedTarget, c.angle, nullptr, c.flip);
        }
        if (tinted) {
          // Colour and alpha modulation stay on the texture, so they go back to 255; otherwise the
          // next untinted copy from it would come out tinted.
          SDL_SetTextureColorMod(c.texture, 255, 255, 255);
          SDL_SetTextureAlphaMod(c.texture, 255);
        }
        break;
    }
  }
  // SDL may queue drawing commands. Flushing makes the drawing itself happen inside the timed
  // call.
  SDL_RenderFlush(r);
}

// The game's setting-up, as the desktop program does before a level.
bool prepareGame(const std::string& scratch) {
  using quorvane::AppCore;
  engine::FileSystem::get().setSearchRoots({benchsupport::assetsDir()});
  engine::KeyValueStore::get().open(scratch + "/kestrune.store");
  quorvane::ScreenSolution::reset();
  quorvane::ScreenSolution::init();
  AppCore::Setting.load();
  if (!AppCore::Language.load("en")) return false;
  GameControl::SpriteMng.clear();
  return engine::SpriteFrameCache::get().addSheet(quorvane::ScreenSolution::getImgStd("sprite.plist"));
}

void measureLevel(int level) {
  engine::Director& director = engine::Director::get();
  auto surface = engine::makeSurfaceBackend({kWidth, kHeight});
  if (!surface) {
    std::printf("level %d: skipped (no software renderer)\n", level);
    return;
  }
  auto owned = std::make_unique<RecordingBackend>(std::move(surface));
  // The director takes ownership below, so this plain pointer is what remains for switching the
  // recording and reaching the renderer. It must not be used after the shutdown.
  RecordingBackend* backend = owned.get();
  director.setBackend(std::move(owned));
  benchsupport::ScratchDir scratch;
  GameScene* scene = prepareGame(scratch.path()) ? GameScene::create() : nullptr;
  if (!scene || !scene->load(level)) {
    std::printf("level %d: skipped (cannot load)\n", level);
    director.shutdown();
    return;
  }
  director.runScene(scene);
  for (int i = 0; i < kWarmFrames; ++i) director.stepFrame(kDt);
  // Exactly one frame is recorded. Recording is off again before the timing, so the engine's side
  // does not pay for taking notes.
  backend->record(true);
  director.stepFrame(kDt);
  backend->record(false);
  const std::vector<Call> calls = std::move(backend->calls);
  SDL_Renderer* renderer = backend->renderer();

  // The engine's side keeps advancing the game from frame to frame, while the other side repeats
  // the one recorded frame on the same renderer.
  const auto r = benchsupport::pairedRatio([&director] { director.stepFrame(kDt); },
                                           [renderer, &calls] { replay(renderer, calls); }, nullptr, 15, 0.02);
  std::printf("level %d: engine frame %.3f ms, bare SDL replay %.3f ms (%zu calls)\n", level, r.oursSeconds * 1e3,
              r.bareSeconds * 1e3, calls.size());
  char what[96];
  std::snprintf(what, sizeof what, "level %d frame, surface backend: engine / bare SDL replay", level);
  benchsupport::printAim(what, r.ratio, kAim);
  // Comes after the replay, which still needs the backend's renderer and textures.
  director.shutdown();
  engine::KeyValueStore::get().open("");
}

}  // namespace

int main() {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  for (int level : {1, 9, 28}) measureLevel(level);
  return 0;
}
