#pragma once
// What the fuzz targets share: a null-backend engine over the game's own
// assets, and a scratch folder searched first, where a target writes the
// document under test by the name the game reads it by.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/ScreenSolution.h"
#include "engine/base/Ref.h"
#include "engine/core/Director.h"
#include "engine/render/Backend.h"
#include "engine/render/SpriteFrame.h"
#include "engine/services/FileSystem.h"
#include "engine/services/KeyValueStore.h"

namespace fuzzsupport {

// Never freed, so that the clean-up at exit can still name it.
inline const std::string& scratchDir() {
  static const std::string* dir = [] {
    std::string pattern = std::filesystem::temp_directory_path().string() + "/kestrune-fuzz-XXXXXX";
    auto* made = new std::string(::mkdtemp(pattern.data()) ? pattern : std::string());
    std::atexit([] {
      std::error_code ec;
      if (!scratchDir().empty()) std::filesystem::remove_all(scratchDir(), ec);
    });
    return made;
  }();
  return *dir;
}

inline std::string text(const uint8_t* data, size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

// Writes the bytes at a path relative to the scratch folder.
inline void writeScratch(const std::string& relative, const std::string& bytes) {
  std::filesystem::path path = std::filesystem::path(scratchDir()) / relative;
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The engine as the game runs it, once per process: null backend at
// 800 x 480, artwork "480x800/", the two shared sheets, an in-memory save.
inline void useEngine() {
  static const bool ready = [] {
    engine::Director::get().setBackend(engine::makeNullBackend({800, 480}));
    engine::FileSystem::get().setSearchRoots({scratchDir(), KESTRUNE_SOURCE_DIR "/assets"});
    quorvane::ScreenSolution::init(quorvane::SizeF(800, 480));
    engine::SpriteFrameCache::get().addSheet("480x800/sprite.plist");
    engine::SpriteFrameCache::get().addSheet("480x800/ctrl_sprite.plist");
    engine::SpriteFrameCache::get().addSheet("480x800/actors.plist");
    engine::KeyValueStore::get().open("");
    return true;
  }();
  (void)ready;
}

// What one input made and dropped is freed before the next.
inline void endRun() { engine::ReleasePool::get().drain(); }

}  // namespace fuzzsupport
