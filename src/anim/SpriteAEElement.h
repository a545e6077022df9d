#pragma once
#include <cstdint>
#include <vector>

#include "anim/AEAnime.h"
#include "engine/scene/Sprite.h"

namespace quorvane {

// The sprite of one image part, with the sprites of its child parts nested
// inside it. It reads its key frames from the shared document.
// Final: nothing derives from it, so a frame sets its transform without
// looking up the virtual setters.
class SpriteAEElement final : public engine::Sprite {
 public:
  // Null when the part's frame (or a child part's) is not in the
  // sprite-frame cache.
  static SpriteAEElement* createAE(AEElement* element);
  ~SpriteAEElement() override;

  bool initAE(AEElement* element);
  // Shows key frame n; a part with fewer frames shows its frame 0 and
  // answers false. Children follow with the same frame number.
  bool applyFrame(int n);
  // Turns the document's top-left pixel anchors and positions into the
  // engine's normalised, bottom-left ones. Must run once per document, after
  // the sprite is added to its parent.
  void updateFrames();
  int countFrame() const { return frameCount_; }
  float opacityParent() const { return opacityParent_; }
  // Also passed on to every child part.
  void opacityParent(float factor);

  // The child parts, in the order they were built (the document's last first).
  size_t childPartCount() const { return childParts_.size(); }
  SpriteAEElement* childPart(size_t i) const { return childParts_[i].get(); }

  // What applyFrame does to this part alone: shows key frame n (frame 0 when
  // the part is shorter, setting n to 0 for the children) and answers
  // whether the part has frame n.
  bool applyOwnFrame(int& n);

  // The write applyOwnFrame makes for one key frame, with a factor given.
  void showKeyFrame(const AEFrame& frame, float factor) {
    setAnchor(frame.anchor);
    setPosition(frame.position);
    setScaleX(frame.scale.x);
    setScaleY(frame.scale.y);
    setOpacity(lowByteOpacity(frame.opacity, factor));
    setRotation(frame.rotation);
  }
  // Opacity times the factor, kept to its low byte as the format's players do.
  static uint8_t lowByteOpacity(int opacity, float factor) {
    // Most parts play at their own opacity: the same low byte without the
    // float round trip (exact while the int is one a float holds).
    if (factor == 1.0f && opacity < (1 << 24)) return opacity > 0 ? static_cast<uint8_t>(opacity & 0xFF) : 0;
    const float value = static_cast<float>(opacity) * factor;
    if (!(value > 0.0f)) return 0;
    return static_cast<uint8_t>(static_cast<int64_t>(value) & 0xFF);
  }

 private:
  SpriteAEElement() = default;
  friend struct engine::NodeFactory;
  void convertFrame(AEFrame& frame, float parentHeight) const;
  void addInDrawingOrder(const std::vector<AEElement*>& children);

  // What every frame reads, side by side: the document's key frames (not
  // owned; a read document's lists never change) and the child parts.
  AEFrame* const* frames_ = nullptr;
  int frameCount_ = 0;
  std::vector<engine::RefPtr<SpriteAEElement>> childParts_;
  float opacityParent_ = 1.0f;
};

}  // namespace quorvane
