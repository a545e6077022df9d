#include "anim/AEAnime.h"

#include <algorithm>
#include <memory>

#include "core/Utility.h"
#include "engine/services/FileSystem.h"

namespace quorvane {

namespace {

constexpr size_t kKeyFrameFields = 10;
// Far beyond any animation of ours (the longest has a few dozen frames);
// a document past these limits is refused before anything is filled in.
constexpr int kMaxFrameNumber = 4095;
constexpr size_t kMaxStoredFrames = 1u << 18;
constexpr size_t kMaxElements = 1024;
// 2.55 as the file format's tools computed it: single precision, used in
// double, so 100 % reads as 254.
constexpr double kOpacityPerPercent = 2.549999952316284;

// Non-empty lines; CR and LF end a line in any mix.
std::vector<std::string> cutLines(const std::string& text) {
  std::vector<std::string> lines;
  for (const std::string& piece : Utility::split(text, '\n')) {
    for (std::string& line : Utility::split(piece, '\r')) {
      if (!line.empty()) lines.push_back(std::move(line));
    }
  }
  return lines;
}

// True when the parent chain of `i` ends at the stage. Parts hanging from a
// left-out part, or from a cycle, are not in the document either.
bool reachesStage(const std::vector<int>& parents, int i) {
  const int n = static_cast<int>(parents.size());
  for (int steps = 0; steps <= n; ++steps) {
    int p = parents[i];
    if (p == -1) return true;
    if (p < 0 || p >= n) return false;
    i = p;
  }
  return false;
}

float percent(float value) { return static_cast<float>(value * 0.01); }

AEFrame* readKeyFrame(const std::vector<std::string>& f) {
  AEFrame* frame = new AEFrame();
  frame->anchor = {Utility::toFloat(f[2]), Utility::toFloat(f[3])};
  frame->position = {Utility::toFloat(f[4]), Utility::toFloat(f[5])};
  frame->scale = {percent(Utility::toFloat(f[6])), percent(Utility::toFloat(f[7]))};
  frame->rotation = Utility::toFloat(f[8]);
  // Clamped before the cast: a float out of int range must not reach it.
  const double opacity = Utility::toFloat(f[9]) * kOpacityPerPercent;
  frame->opacity = opacity > 0 ? static_cast<int>(std::min(opacity, 255.0)) : 0;
  return frame;
}

}  // namespace

// --- AEElement -------------------------------------------------------------

AEElement* AEElement::createAE(const std::string& imgName) { return new AEElement(imgName); }

AEElement::~AEElement() {
  if (elements_) {
    for (AEElement* child : *elements_) delete child;
    delete elements_;
  }
  for (AEFrame* frame : frames_) delete frame;
}

void AEElement::addAEElement(AEElement* child, int zOrder) {
  if (!child) return;
  if (!elements_) elements_ = new std::vector<AEElement*>();
  child->zOrder(zOrder);
  elements_->push_back(child);
}

void AEElement::addAEFrame(AEFrame* frame) {
  if (frame) frames_.push_back(frame);
}

void AEElement::addAEFrame(int frameNumber, AEFrame* frame) {
  if (!frame) return;
  // A part whose first line skips frame 0 has no earlier frame to copy; it
  // repeats the new one so that indices still match frame numbers.
  const AEFrame* filler = frames_.empty() ? frame : frames_.back();
  const int stored = countFrames();
  for (int i = stored; i < frameNumber; ++i) frames_.push_back(filler->clone());
  frames_.push_back(frame);
}

// --- AEAnime ----------------------------------------------------------------

AEAnime* AEAnime::createAE(SizeF size, const std::string& fileName, int countLoop,
                           bool reduce, float duration) {
  auto anime = std::make_unique<AEAnime>();
  if (!anime->initAE(size, fileName, countLoop, reduce, duration)) return nullptr;
  return anime.release();
}

AEAnime::~AEAnime() { clear(); }

void AEAnime::clear() {
  for (AEElement* element : elements_) delete element;
  elements_.clear();
  countFrame_ = 0;
}

bool AEAnime::initAE(SizeF size, const std::string& fileName, int countLoop, bool reduce,
                     float duration) {
  std::string text;
  if (!engine::FileSystem::get().read(fileName, text)) return false;
  if (initAEFromText(size, text, countLoop, reduce, duration)) return true;
  engine::FileSystem::get().reportProblem(fileName, "not an animation that can be played");
  return false;
}

bool AEAnime::initAEFromText(SizeF size, const std::string& text, int countLoop,
                             bool reduce, float duration) {
  size_ = size;
  countLoop_ = countLoop;
  reduce_ = reduce;
  duration_ = duration;
  clear();
  if (parse(text)) return true;
  clear();
  return false;
}

bool AEAnime::parse(const std::string& text) {
  const std::vector<std::string> lines = cutLines(text);
  if (lines.size() < 2) return false;

  const std::vector<std::string> names = Utility::split(lines[0], '\t');
  if (names.size() > kMaxElements) return false;
  std::vector<AEElement*> all;
  for (const std::string& name : names) all.push_back(AEElement::createAE(name));
  const int count = static_cast<int>(all.size());

  // A missing parent field leaves its part out, like any other bad value.
  std::vector<int> parents(all.size(), -2);
  const std::vector<std::string> parentFields = Utility::split(lines[1], '\t');
  for (size_t i = 0; i < all.size() && i < parentFields.size(); ++i) {
    parents[i] = Utility::toInt(parentFields[i]);
  }

  // Backward walk: every list ends up in reverse file order.
  std::vector<bool> linked(all.size(), false);
  for (int i = count - 1; i >= 0; --i) {
    if (!reachesStage(parents, i)) continue;
    const int p = parents[i];
    if (p == -1) {
      addAEElement(all[i], 0);
    } else {
      all[p]->addAEElement(all[i], p - i);
    }
    linked[i] = true;
  }

  size_t stored = 0;
  bool fits = true;
  for (size_t l = 2; fits && l < lines.size(); ++l) {
    const std::vector<std::string> fields = Utility::split(lines[l], '\t');
    if (fields.size() < kKeyFrameFields) continue;
    const int element = Utility::toInt(fields[1]);
    if (element < 0 || element >= count) continue;
    const int frameNumber = Utility::toInt(fields[0]);
    const size_t before = all[element]->frames()->size();
    const size_t added = frameNumber > static_cast<int>(before) ? frameNumber - before + 1 : 1;
    if (frameNumber > kMaxFrameNumber || stored + added > kMaxStoredFrames) {
      fits = false;
      break;
    }
    stored += added;
    all[element]->addAEFrame(frameNumber, readKeyFrame(fields));
  }

  for (int i = 0; i < count; ++i) {
    if (!linked[i]) delete all[i];
  }
  if (!fits || elements_.empty()) return false;
  countFrame_ = elements_.front()->countFrames();
  return true;
}

int AEAnime::countFrameFull() const {
  int full = reduce_ ? countFrame_ * 2 : countFrame_;
  return countLoop_ > 0 ? full * countLoop_ : full;
}

void AEAnime::addAEElement(AEElement* element, int zOrder) {
  if (!element) return;
  element->zOrder(zOrder);
  elements_.push_back(element);
}

}  // namespace quorvane
