#pragma once
// Small animation documents written by the tests themselves.
#include <string>
#include <vector>

#include "engine/services/FileSystem.h"
#include "support/TempDir.h"

namespace animtest {

// One key-frame line: frame, element, anchor, position, scale %, rotation, opacity %.
inline std::string key(int frame, int element, float ax = 0, float ay = 0, float px = 0,
                       float py = 0, float sx = 100, float sy = 100, float rot = 0,
                       float opacity = 100) {
  std::string line = std::to_string(frame);
  line += '\t';
  line += std::to_string(element);
  for (float v : {ax, ay, px, py, sx, sy, rot, opacity}) {
    line += '\t';
    line += std::to_string(v);
  }
  return line;
}

inline std::string lines(const std::vector<std::string>& all, const std::string& end = "\n") {
  std::string text;
  for (const std::string& l : all) text += l + end;
  return text;
}

// A document of one part with `frames` frames, numbered 0.. in order.
inline std::string singlePart(const std::string& image, int frames) {
  std::vector<std::string> all{image, "-1"};
  for (int f = 0; f < frames; ++f) all.push_back(key(f, 0, 0, 0, static_cast<float>(f)));
  return lines(all);
}

// A private folder of documents, set as the only file search root.
class DocFolder {
 public:
  DocFolder() {
    saved_ = engine::FileSystem::get().searchRoots();
    engine::FileSystem::get().setSearchRoots({dir_.path()});
  }
  ~DocFolder() { engine::FileSystem::get().setSearchRoots(saved_); }
  void write(const std::string& name, const std::string& text) const { dir_.write(name, text); }

 private:
  testsupport::TempDir dir_{"kestrune-anim"};
  std::vector<std::string> saved_;
};

}  // namespace animtest
