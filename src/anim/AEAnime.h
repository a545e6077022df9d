#pragma once
// A cut-out animation document (".aep.sprite"): a tree of image parts, each
// with one stored key frame per frame number.
#include <string>
#include <vector>

#include "core/Utility.h"

namespace engine {
class SpriteFrame;
}

namespace quorvane {

// The state of one part in one frame. Read from the file with anchor and
// position measured from the top-left; the first sprite that plays the
// document converts them to the engine's bottom-left convention.
struct AEFrame {
  std::string text;  // carried along by clone(), never read by playback
  PointF position;
  PointF anchor;
  PointF scale;  // factors, 1 = natural size
  float rotation = 0;  // degrees
  int opacity = 255;   // 0..255

  AEFrame* clone() const { return new AEFrame(*this); }
};

// One image part: its frame name, its key frames and its child parts.
class AEElement {
 public:
  static AEElement* createAE(const std::string& imgName);  // new, owned by the caller
  ~AEElement();
  AEElement(const AEElement&) = delete;
  AEElement& operator=(const AEElement&) = delete;

  const std::string& imgName() const { return imgName_; }
  // Null while the part has no children.
  const std::vector<AEElement*>* elements() const { return elements_; }
  std::vector<AEFrame*>* frames() { return &frames_; }
  const std::vector<AEFrame*>* frames() const { return &frames_; }
  int countFrames() const { return static_cast<int>(frames_.size()); }
  int zOrder() const { return zOrder_; }
  void zOrder(int z) { zOrder_ = z; }
  bool framesUpdate() const { return framesUpdate_; }
  void framesUpdate(bool done) { framesUpdate_ = done; }

  // Takes ownership of the child.
  void addAEElement(AEElement* child, int zOrder);
  // Takes ownership of the frame.
  void addAEFrame(AEFrame* frame);
  // Stores `frame` at `frameNumber`, filling a gap with copies of the last
  // stored frame so that playback can index frames directly.
  void addAEFrame(int frameNumber, AEFrame* frame);

 private:
  explicit AEElement(std::string imgName) : imgName_(std::move(imgName)) {}

  std::string imgName_;
  std::vector<AEElement*>* elements_ = nullptr;
  std::vector<AEFrame*> frames_;
  int zOrder_ = 0;
  bool framesUpdate_ = false;
};

class AEAnime {
 public:
  // Reads the document from the game's files; null when it cannot be read
  // or describes no top-level part.
  static AEAnime* createAE(SizeF size, const std::string& fileName, int countLoop,
                           bool reduce, float duration);
  AEAnime() = default;
  ~AEAnime();
  AEAnime(const AEAnime&) = delete;
  AEAnime& operator=(const AEAnime&) = delete;

  bool initAE(SizeF size, const std::string& fileName, int countLoop, bool reduce,
              float duration);
  // Builds the document from the file's text (what initAE does once read).
  bool initAEFromText(SizeF size, const std::string& text, int countLoop, bool reduce,
                      float duration);

  int countLoop() const { return countLoop_; }
  bool reduce() const { return reduce_; }
  int countFrame() const { return countFrame_; }
  float duration() const { return duration_; }
  SizeF size() const { return size_; }
  const std::vector<AEElement*>& elements() const { return elements_; }

  // Frame steps in one whole run: forward (and back when reduced), times
  // the cycle count (a count of 0 still takes one cycle's time).
  int countFrameFull() const;

  // Takes ownership of a top-level part.
  void addAEElement(AEElement* element, int zOrder);

 private:
  bool parse(const std::string& text);
  void clear();

  int countLoop_ = 0;
  bool reduce_ = false;
  int countFrame_ = 0;
  float duration_ = 1.0f;
  SizeF size_;
  std::vector<AEElement*> elements_;
};

}  // namespace quorvane
