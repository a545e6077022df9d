#pragma once
#include <string>

#include "engine/render/SpriteFrame.h"
#include "engine/scene/Node.h"

namespace engine {

class Texture;

// Shows one sprite frame (or a whole image). Content size is the frame's
// original (untrimmed) size.
class Sprite : public Node {
 public:
  static Sprite* create();                               // empty sprite
  static Sprite* createWithFrameName(const std::string& frameName);  // null if unknown
  static Sprite* createWithFrame(SpriteFrame* frame);
  static Sprite* createWithImage(const std::string& path);  // null if unreadable
  ~Sprite() override;

  bool initWithFrame(SpriteFrame* frame);
  // Re-points the sprite to another frame (texture and rectangle).
  void setFrame(SpriteFrame* frame);
  bool setFrame(const std::string& frameName);  // false (unchanged) if unknown
  SpriteFrame* frame() const { return frame_.get(); }
  Texture* texture() const;

  void draw(Canvas& canvas, const Affine& world, uint8_t opacity) override;

 protected:
  Sprite();  // anchor (0.5, 0.5), no frame
  friend struct NodeFactory;

 private:
  RefPtr<SpriteFrame> frame_;
};

}  // namespace engine
