/*
 * Builds a small scene from pixels computed at start-up: two alpha shapes become textures, and
 * node colours tint them into balls and a button. init() adds backdrop, balls, caption and button
 * in turn, and a part that cannot be made is left out without failing the scene. The balls bob and
 * spin by themselves, while a press on the button reaches hop() through the menu item's callback
 * and stretches each ball on top of that motion.
 */
#include "engine/demo/DemoScene.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/action/Action.h"
#include "engine/input/Menu.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "engine/text/TtfLabel.h"

namespace engine {

namespace {

constexpr int kBallSize = 64;
constexpr int kButtonWidth = 180;
constexpr int kButtonHeight = 56;
constexpr const char* kBitmapFont = "480x800/font_medium.fnt";
constexpr const char* kTrueTypeFont = "fonts/arial.ttf";
constexpr int kHopTag = 1;
constexpr float kStretch = 1.3f;

// Grows from 0.6 for ball 0 to 1.2 for ball 4. Both the set-up and hop() take the size from here,
// so a hop ends at the shape the ball started with.
float restScale(int index) { return 0.6f + 0.15f * static_cast<float>(index); }

// White pixels with a shape in the alpha channel, so node colours tint them.
using AlphaAt = float (*)(float x, float y);

// A disc with a soft rim.
float discAlpha(float x, float y) {
  const float r = kBallSize / 2.0f;
  const float d = std::hypot(x - r, y - r);
  // Alpha falls from 1 to 0 over the last pixel inside the radius of 32: a distance of 31.5 gives
  // 0.5, and 31 or less is solid.
  return std::clamp(r - d, 0.0f, 1.0f);
}

// A rectangle with rounded corners.
float buttonAlpha(float x, float y) {
  const float radius = 14;
  // (cx, cy) is the nearest point of the rectangle inset by the radius. A pixel well inside is its
  // own nearest point, so it is solid; the corner pixel (0.5, 0.5) lies about 19.1 from (14, 14),
  // beyond the radius, and stays clear.
  const float cx = std::clamp(x, radius, kButtonWidth - radius);
  const float cy = std::clamp(y, radius, kButtonHeight - radius);
  return std::clamp(radius - std::hypot(x - cx, y - cy), 0.0f, 1.0f);
}

SpriteFrame* generatedFrame(int w, int h, AlphaAt alphaAt, const std::string& label) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return nullptr;
  SDL_LockSurface(surface);
  for (int y = 0; y < h; ++y) {
    // Rows are stepped by pitch, since SDL may pad a row beyond w * 4 bytes.
    auto* row = static_cast<uint8_t*>(surface->pixels) + y * surface->pitch;
    for (int x = 0; x < w; ++x) {
      // Shapes are sampled at pixel centres, which keeps them symmetric: columns 0 and 63 of the
      // ball both lie 31.5 from its middle.
      const float a = alphaAt(x + 0.5f, y + 0.5f);
      uint8_t* px = row + x * 4;
      px[0] = px[1] = px[2] = 255;
      px[3] = static_cast<uint8_t>(std::lround(a * 255));
    }
  }
  SDL_UnlockSurface(surface);
  Texture* texture = TextureCache::get().fromSurface(surface, label);
  SDL_FreeSurface(surface);
  return texture ? SpriteFrame::createWhole(texture) : nullptr;
}

// The bitmap font is tried first and the TrueType one stands in when it cannot be loaded. Callers
// must check for null.
Node* makeCaption(const std::string& text, float size) {
  if (Label* label = Label::create(kBitmapFont, text)) {
    label->setFontSize(size);
    return label;
  }
  return TtfLabel::create(text, kTrueTypeFont, size);
}

}  // namespace

DemoScene* DemoScene::create(const std::string& caption) { return makeNode<DemoScene>(caption); }

bool DemoScene::init(const std::string& caption) {
  if (!Scene::init()) return false;
  addBackdrop();
  addSprites();
  addCaption(caption);
  addButton();
  return true;
}

void DemoScene::addBackdrop() {
  const Size s = contentSize();
  if (ColorLayer* sky = ColorLayer::create({38, 70, 112, 255}, s.width, s.height)) add(sky, -10);
  // Covers the bottom quarter, and its higher z draws it over the sky.
  if (ColorLayer* ground = ColorLayer::create({64, 132, 70, 255}, s.width, s.height * 0.25f)) add(ground, -9);
}

void DemoScene::addSprites() {
  SpriteFrame* ball = generatedFrame(kBallSize, kBallSize, discAlpha, "demo/ball");
  if (!ball) return;
  const Color3 colours[] = {{235, 120, 40}, {250, 220, 90}, {240, 240, 240}, {150, 200, 255}, {220, 90, 120}};
  const Size s = contentSize();
  const int count = static_cast<int>(std::size(colours));
  for (int i = 0; i < count; ++i) {
    Sprite* sprite = Sprite::createWithFrame(ball);
    if (!sprite) continue;
    // Spaces the balls evenly with a gap at both edges: at a width of 480 the five stand at 80,
    // 160, 240, 320 and 400.
    const float x = s.width * (i + 1) / (count + 1);
    const float y = s.height * 0.45f;
    sprite->setPosition(x, y);
    sprite->setColor(colours[i]);
    // Stretched a little so that the spin shows.
    sprite->setScale(restScale(i) * kStretch, restScale(i));
    const float swing = 24.0f + 8.0f * static_cast<float>(i);
    const float period = 0.8f + 0.2f * static_cast<float>(i);
    // The two moves cancel out, so the ball does not drift however long the loop runs. Swing and
    // period grow with the index, which keeps the balls out of step.
    sprite->run(act::forever(act::sequence({act::moveBy(period, {0, swing}), act::moveBy(period, {0, -swing})})));
    sprite->schedule("spin", [sprite, i](float dt) {
      // Scaling by dt makes the speed independent of the frame rate: 30 degrees a second for ball
      // 0, 110 for ball 4. fmod keeps the angle small so that float precision does not fade over
      // time.
      sprite->setRotation(std::fmod(sprite->rotation() + dt * (30.0f + 20.0f * static_cast<float>(i)), 360.0f));
    });
    add(sprite, 1);
    sprites_.push_back(sprite);
  }
}

void DemoScene::addCaption(const std::string& text) {
  Node* caption = text.empty() ? nullptr : makeCaption(text, 40);
  if (!caption) return;
  caption->setAnchor({0.5f, 0.5f});
  caption->setPosition(contentSize().width / 2, contentSize().height * 0.82f);
  // Starts transparent so that the text does not flash up before the fade's first step.
  caption->setOpacity(0);
  caption->run(act::fadeIn(0.5f));
  add(caption, 2);
  caption_ = caption;
}

void DemoScene::addButton() {
  SpriteFrame* shape = generatedFrame(kButtonWidth, kButtonHeight, buttonAlpha, "demo/button");
  if (!shape) return;
  Sprite* normal = Sprite::createWithFrame(shape);
  Sprite* pressed = Sprite::createWithFrame(shape);
  if (!normal || !pressed) return;
  normal->setColor({230, 150, 60});
  pressed->setColor({170, 100, 30});
  MenuItemSprite* item = MenuItemSprite::create(normal, pressed, nullptr, [this](MenuItem*) { hop(); });
  Menu* menu = Menu::create();
  if (!item || !menu) return;
  item->setPosition(contentSize().width / 2, contentSize().height * 0.12f);
  if (Node* text = makeCaption("Hop", 24)) {
    text->setAnchor({0.5f, 0.5f});
    // The item's space starts at its bottom-left corner and has the size of the normal sprite, so
    // this is the button's centre.
    text->setPosition(kButtonWidth / 2.0f, kButtonHeight / 2.0f);
    item->add(text, 1);
  }
  menu->addItem(item);
  add(menu, 3);
  button_ = item;
}

void DemoScene::hop() {
  ++hops_;
  for (size_t i = 0; i < sprites_.size(); ++i) {
    Sprite* s = sprites_[i];
    // A hop during a hop starts over from the resting shape.
    s->stopActionsByTag(kHopTag);
    const float rest = restScale(static_cast<int>(i));
    // Stopping the action leaves the ball at whatever scale it had reached, so the shape is put
    // back by hand. Bobbing and spinning go on, as they were not given this tag.
    s->setScale(rest * kStretch, rest);
    // The width stays put while the height shoots to 1.4 times its rest value and springs back:
    // ball 0 goes from 0.6 to 0.84 and returns.
    Action* hop = act::sequence({act::scaleTo(0.1f, rest * kStretch, rest * 1.4f),
                                 act::elasticOut(act::scaleTo(0.6f, rest * kStretch, rest), 0.3f)});
    hop->setTag(kHopTag);
    s->run(hop);
  }
}

}  // namespace engine
