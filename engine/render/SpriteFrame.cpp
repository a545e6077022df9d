#include "engine/render/SpriteFrame.h"

#include "engine/render/PixelRound.h"
#include "engine/render/SpriteSheet.h"
#include "engine/render/Texture.h"
#include "engine/services/FileSystem.h"

namespace engine {

SpriteFrame* SpriteFrame::create(Texture* texture, Rect rect, bool rotated, Vec2 offset,
                                 Size originalSize) {
  if (!texture) return nullptr;
  SpriteFrame* f = makeRef<SpriteFrame>();
  f->texture_ = texture;
  f->rect_ = rect;
  f->rotated_ = rotated;
  f->offset_ = offset;
  f->originalSize_ = originalSize;
  f->shapeFrame();
  return f;
}

void SpriteFrame::shapeFrame() {
  Texture* tex = texture_.get();
  if (!tex || tex->width() <= 0 || tex->height() <= 0) return;
  FrameShape& s = shape_;
  s.drawable = true;

  // The trimmed rectangle sits at the centre of the original size, moved by
  // the frame's offset.
  const Rect r = rect_;
  const Size full = originalSize_;
  const float w = r.size.width, h = r.size.height;
  s.x0 = (full.width - w) * 0.5f + offset_.x;
  s.y0 = (full.height - h) * 0.5f + offset_.y;
  s.width = w;
  s.height = h;

  // Texture corners (top-left origin) for bl, br, tl, tr. A rotated frame lies
  // turned clockwise: its region is h wide and w tall, and the image's top
  // edge runs down the region's right side.
  const bool rotated = rotated_;
  const float iw = 1.0f / float(tex->width()), ih = 1.0f / float(tex->height());
  const float u0 = r.origin.x * iw, v0 = r.origin.y * ih;
  if (rotated) {
    const float u1 = (r.origin.x + h) * iw, v1 = (r.origin.y + w) * ih;
    s.uv[0] = {u0, v0};  // bottom-left of the image
    s.uv[1] = {u0, v1};  // bottom-right
    s.uv[2] = {u1, v0};  // top-left
    s.uv[3] = {u1, v1};  // top-right
  } else {
    const float u1 = (r.origin.x + w) * iw, v1 = (r.origin.y + h) * ih;
    s.uv[0] = {u0, v1};
    s.uv[1] = {u1, v1};
    s.uv[2] = {u0, v0};
    s.uv[3] = {u1, v0};
  }

  // The texels of the frame's region (turned in the sheet: h wide, w tall).
  s.sourceX = roundPixel(r.origin.x);
  s.sourceY = roundPixel(r.origin.y);
  s.sourceWidth = roundPixel(r.origin.x + (rotated ? h : w)) - s.sourceX;
  s.sourceHeight = roundPixel(r.origin.y + (rotated ? w : h)) - s.sourceY;
  s.copyable = w > 0 && h > 0 && s.sourceWidth > 0 && s.sourceHeight > 0;
}

SpriteFrame* SpriteFrame::createWhole(Texture* texture) {
  if (!texture) return nullptr;
  Size size(float(texture->width()), float(texture->height()));
  return create(texture, Rect({0, 0}, size), false, {0, 0}, size);
}

SpriteFrame::~SpriteFrame() = default;

SpriteFrameCache& SpriteFrameCache::get() {
  // Never destroyed: frames hold textures, which must go before the backend.
  static SpriteFrameCache* cache = new SpriteFrameCache();
  return *cache;
}

namespace {

std::string folderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

// The sheet's texture lies beside it; without a name in the metadata it
// shares the sheet's base name.
std::string texturePathFor(const std::string& plistPath, const SpriteSheet& sheet) {
  if (!sheet.textureFileName.empty()) return folderOf(plistPath) + sheet.textureFileName;
  size_t dot = plistPath.rfind('.');
  size_t slash = plistPath.rfind('/');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
    return plistPath + ".png";
  return plistPath.substr(0, dot) + ".png";
}

}  // namespace

bool SpriteFrameCache::addSheet(const std::string& plistPath) {
  // Levels name the same sheets again and again: the same file, or the same
  // bytes, with every frame they made still in place, need no second parse.
  FileSystem::Stamp stamp;
  const bool stamped = FileSystem::get().stamp(plistPath, stamp);
  if (stamped && sheetUntouched(plistPath, stamp)) return true;
  std::string xml;
  if (!FileSystem::get().read(plistPath, xml)) return false;
  if (sheetStillLoaded(plistPath, xml)) {
    sheets_[plistPath].stamp = stamp;
    return true;
  }
  SpriteSheet sheet;
  if (!parseSpriteSheet(xml, sheet)) {
    FileSystem::get().reportProblem(plistPath, "not a sprite sheet that can be read");
    return false;
  }
  const std::string texturePath = texturePathFor(plistPath, sheet);
  Texture* texture = TextureCache::get().load(texturePath);
  if (!texture) return false;
  LoadedSheet loaded;
  loaded.texturePath = texturePath;
  for (const SheetFrame& f : sheet.frames) {
    SpriteFrame* frame = SpriteFrame::create(texture, f.rect, f.rotated, f.offset, f.originalSize);
    put(f.name, frame, plistPath);
    if (frame) loaded.frames.emplace_back(f.name, frame);
  }
  loaded.xml = std::move(xml);
  loaded.stamp = stamp;
  sheets_[plistPath] = std::move(loaded);
  return true;
}

bool SpriteFrameCache::framesInPlace(const LoadedSheet& loaded) {
  return loaded.intact && !loaded.frames.empty() &&
         TextureCache::get().find(loaded.texturePath) == loaded.frames.front().second->texture();
}

bool SpriteFrameCache::sheetStillLoaded(const std::string& plistPath, const std::string& xml) const {
  auto it = sheets_.find(plistPath);
  return it != sheets_.end() && it->second.xml == xml && framesInPlace(it->second);
}

bool SpriteFrameCache::sheetUntouched(const std::string& plistPath, const FileSystem::Stamp& stamp) const {
  auto it = sheets_.find(plistPath);
  return it != sheets_.end() && it->second.stamp == stamp && framesInPlace(it->second);
}

void SpriteFrameCache::changedSheetOf(const std::string& sheet) {
  if (sheet.empty()) return;
  auto it = sheets_.find(sheet);
  if (it != sheets_.end()) it->second.intact = false;
}

void SpriteFrameCache::put(const std::string& name, SpriteFrame* frame, const std::string& sheet) {
  if (!frame) return;
  auto it = frames_.find(name);
  if (it != frames_.end()) {
    if (it->second.frame.get() != frame) changedSheetOf(it->second.sheet);
    it->second = {frame, sheet};  // the old frame goes once the entry holds the new
  } else {
    frames_.emplace(name, Entry{frame, sheet});
  }
}

void SpriteFrameCache::add(const std::string& name, SpriteFrame* frame) { put(name, frame, ""); }

SpriteFrame* SpriteFrameCache::find(const std::string& name) const {
  auto it = frames_.find(name);
  return it == frames_.end() ? nullptr : it->second.frame.get();
}

void SpriteFrameCache::remove(const std::string& name) {
  auto it = frames_.find(name);
  if (it == frames_.end()) return;
  changedSheetOf(it->second.sheet);
  RefPtr<SpriteFrame> gone = std::move(it->second.frame);
  frames_.erase(it);
}

void SpriteFrameCache::removeSheet(const std::string& plistPath) {
  if (plistPath.empty()) return;
  changedSheetOf(plistPath);
  for (auto it = frames_.begin(); it != frames_.end();) {
    if (it->second.sheet == plistPath) {
      RefPtr<SpriteFrame> gone = std::move(it->second.frame);
      it = frames_.erase(it);
    } else {
      ++it;
    }
  }
}

void SpriteFrameCache::clear() {
  sheets_.clear();
  auto old = std::move(frames_);
  frames_.clear();  // the frames go with `old`, once the cache is consistent
}

size_t SpriteFrameCache::count() const { return frames_.size(); }

}  // namespace engine
