#include "anim/AEAnime.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string_view>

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

// Non-empty lines, as views into the text; CR and LF end a line in any mix.
std::vector<std::string_view> cutLines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  // Plain loops: lines and fields are short, a library search per piece
  // costs more than the piece.
  while (start < text.size()) {
    size_t end = start;
    while (end < text.size() && text[end] != '\r' && text[end] != '\n') ++end;
    if (end > start) lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// Tab-separated fields of a line, empty ones kept; at most `max` are stored,
// the count of all is returned.
size_t cutFields(std::string_view line, std::string_view* out, size_t max) {
  size_t n = 0;
  size_t start = 0;
  while (true) {
    size_t end = start;
    while (end < line.size() && line[end] != '\t') ++end;
    if (n < max) out[n] = line.substr(start, end - start);
    ++n;
    if (end == line.size()) return n;
    start = end + 1;
  }
}

// A field as a C string for the C number readers: short fields (all real
// ones) live on the stack.
class FieldText {
 public:
  explicit FieldText(std::string_view field) {
    if (field.size() < sizeof small_) {
      field.copy(small_, field.size());
      small_[field.size()] = '\0';
      text_ = small_;
    } else {
      large_.assign(field);
      text_ = large_.c_str();
    }
  }
  const char* c_str() const { return text_; }

 private:
  char small_[64];
  std::string large_;
  const char* text_ = nullptr;
};

// Read exactly as Utility::toInt and Utility::toFloat read a field.
int toInt(std::string_view field) { return std::atoi(FieldText(field).c_str()); }
float toFloat(std::string_view field) { return static_cast<float>(std::strtod(FieldText(field).c_str(), nullptr)); }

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

AEFrame* readKeyFrame(const std::string_view* f) {
  AEFrame* frame = new AEFrame();
  frame->anchor = {toFloat(f[2]), toFloat(f[3])};
  frame->position = {toFloat(f[4]), toFloat(f[5])};
  frame->scale = {percent(toFloat(f[6])), percent(toFloat(f[7]))};
  frame->rotation = toFloat(f[8]);
  // Clamped before the cast: a float out of int range must not reach it.
  const double opacity = toFloat(f[9]) * kOpacityPerPercent;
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
  const std::vector<std::string_view> lines = cutLines(text);
  if (lines.size() < 2) return false;

  const std::string_view names = lines[0];
  if (static_cast<size_t>(std::count(names.begin(), names.end(), '\t')) + 1 > kMaxElements) return false;
  std::vector<AEElement*> all;
  for (size_t start = 0;;) {
    const size_t tab = names.find('\t', start);
    all.push_back(AEElement::createAE(std::string(names.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start))));
    if (tab == std::string_view::npos) break;
    start = tab + 1;
  }
  const int count = static_cast<int>(all.size());

  // A missing parent field leaves its part out, like any other bad value.
  std::vector<int> parents(all.size(), -2);
  const std::string_view parentLine = lines[1];
  for (size_t i = 0, start = 0; i < all.size(); ++i) {
    const size_t tab = parentLine.find('\t', start);
    parents[i] = toInt(parentLine.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
    if (tab == std::string_view::npos) break;
    start = tab + 1;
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

  std::string_view fields[kKeyFrameFields];
  size_t stored = 0;
  bool fits = true;
  for (size_t l = 2; fits && l < lines.size(); ++l) {
    if (cutFields(lines[l], fields, kKeyFrameFields) < kKeyFrameFields) continue;
    const int element = toInt(fields[1]);
    if (element < 0 || element >= count) continue;
    const int frameNumber = toInt(fields[0]);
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
