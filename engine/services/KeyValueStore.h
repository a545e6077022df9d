#pragma once
// String values by key in one file. Read once when opened, written on flush.
// Writing is atomic (temporary file in the same folder, flushed, synced,
// renamed over the old one). A damaged file reads as an empty store and is
// moved aside (renamed "<file>.corrupt-<n>") rather than overwritten.
//
// File layout: a "<format name> 1" line, then per key "k <length>\n<bytes>\n"
// and "v <length>\n<bytes>\n", then "sum <16 hex digits>\n", the FNV-1a 64
// hash of everything before that line.
#include <map>
#include <string>

namespace engine {

class KeyValueStore {
 public:
  static KeyValueStore& get();
  // The name on the file's first line ("store" unless the application
  // names its own); set before the first open. Files of another name read
  // as damaged.
  static void setFormatName(const std::string& name);

  // Reads `filePath` (absent = empty store). False when a damaged file had
  // to be moved aside.
  bool open(const std::string& filePath);
  const std::string& filePath() const { return path_; }

  std::string getString(const std::string& key, const std::string& fallback = "") const;
  void setString(const std::string& key, const std::string& value);
  bool has(const std::string& key) const;
  void erase(const std::string& key);
  // Writes every value; false when the file cannot be written (the values
  // stay in memory).
  bool flush();
  void clear();  // in memory only

  // The two halves of flush(): write every value to a new file beside the
  // store (synced; returns its path, "" on failure), then rename it over the
  // store. A crash between them leaves the old file as it was.
  std::string writeTempFile() const;
  bool replaceWith(const std::string& tempPath);

  // The file's bytes for these values, and their reading back (false when
  // the bytes are truncated or garbled).
  static std::string encode(const std::map<std::string, std::string>& values);
  static bool decode(const std::string& bytes, std::map<std::string, std::string>& values);

 private:
  bool moveDamagedAside();

  std::string path_;
  std::map<std::string, std::string> values_;
  bool damagedInPlace_ = false;  // a damaged file still sits at path_
};

}  // namespace engine
