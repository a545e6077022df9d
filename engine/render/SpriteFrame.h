#pragma once
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/Texture.h"
#include "engine/services/FileSystem.h"

namespace engine {

// What a frame shows, worked out once for every sprite that shows it: the
// trimmed rectangle in the sprite's node space, its texture corners and the
// whole texels a backend copies.
struct FrameShape {
  float x0 = 0, y0 = 0, width = 0, height = 0;
  Vec2 uv[4];  // bl, br, tl, tr; v down the texture
  int sourceX = 0, sourceY = 0, sourceWidth = 0, sourceHeight = 0;
  bool drawable = false;  // the texture has pixels
  bool copyable = false;  // shows whole texels that a backend may copy
};

// A rectangle of a texture, as a sheet describes it.
class SpriteFrame : public Ref {
 public:
  // `rect` is in texture pixels with a top-left origin and gives the frame's
  // un-rotated width and height; a rotated frame lies turned 90 degrees
  // clockwise in the texture. `offset` moves the trimmed rect from the centre
  // of `originalSize` (pixels, y up).
  static SpriteFrame* create(Texture* texture, Rect rect, bool rotated, Vec2 offset,
                             Size originalSize);
  static SpriteFrame* createWhole(Texture* texture);  // the full texture
  ~SpriteFrame() override;

  Texture* texture() const { return texture_.get(); }
  Rect rect() const { return rect_; }
  bool rotated() const { return rotated_; }
  Vec2 offset() const { return offset_; }
  Size originalSize() const { return originalSize_; }
  const FrameShape& shape() const { return shape_; }

 private:
  SpriteFrame() = default;
  friend struct RefFactory;
  RefPtr<Texture> texture_;
  Rect rect_;
  bool rotated_ = false;
  Vec2 offset_;
  Size originalSize_;
  FrameShape shape_;
  void shapeFrame();
};

// Frames by name, loaded from sheets (.plist + texture).
class SpriteFrameCache {
 public:
  static SpriteFrameCache& get();
  // Adds every frame of the sheet; a name already present is replaced.
  // False if the sheet or its texture cannot be read.
  bool addSheet(const std::string& plistPath);
  void add(const std::string& name, SpriteFrame* frame);
  SpriteFrame* find(const std::string& name) const;  // null if unknown
  void remove(const std::string& name);
  void removeSheet(const std::string& plistPath);  // the frames it added
  void clear();
  size_t count() const;

 private:
  SpriteFrameCache() = default;
  void put(const std::string& name, SpriteFrame* frame, const std::string& sheet);
  bool sheetStillLoaded(const std::string& plistPath, const std::string& xml) const;
  // The same file as last time (by its stamp), its frames all in place.
  bool sheetUntouched(const std::string& plistPath, const FileSystem::Stamp& stamp) const;
  // The entry's sheet no longer has all it added.
  void changedSheetOf(const std::string& sheet);
  struct Entry {
    RefPtr<SpriteFrame> frame;
    std::string sheet;   // the sheet that added it; "" when added by hand
  };
  std::unordered_map<std::string, Entry> frames_;
  // What each sheet last added, to know when reading it again would change
  // nothing. Frames are compared by identity only, never used through here.
  struct LoadedSheet {
    bool intact = true;  // none of its frames replaced or removed since
    FileSystem::Stamp stamp;  // of the file these frames came from
    std::string xml;
    std::string texturePath;
    std::vector<std::pair<std::string, const SpriteFrame*>> frames;
  };
  std::unordered_map<std::string, LoadedSheet> sheets_;
  static bool framesInPlace(const LoadedSheet& loaded);
};

}  // namespace engine
