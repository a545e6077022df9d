#pragma once
// String values by key in one file. Read once when opened, written on flush.
// Writing is atomic (temporary file in the same folder, flushed, synced,
// renamed over the old one). A damaged file reads as an empty store and is
// moved aside (renamed "<file>.corrupt-<n>") rather than overwritten; a
// file that exists but cannot be read (permissions, I/O error, not a plain
// file) is left alone and the store then refuses to write over it.
// The header and the size are checked before the body is read.
//
// File layout: a "<format name> 1" line, then per key "k <length>\n<bytes>\n"
// and "v <length>\n<bytes>\n", then "sum <16 hex digits>\n", the FNV-1a 64
// hash of everything before that line.
#include <cstddef>
#include <functional>
#include <map>
#include <string>

namespace engine {

// What happened to the save, for whoever tells the player.
struct StoreNotice {
  enum class Kind {
    kUnreadable,     // an existing file could not be read; it is left alone
    kMovedAside,     // a damaged file now lives under `asidePath`
    kNotMovedAside,  // a damaged file could not be moved; nothing is written
    kWriteFailed,    // the values could not be written (first failure of a run)
  };
  Kind kind;
  std::string reason;     // short, lower case: "permission denied"
  std::string asidePath;  // kMovedAside only
  std::string kept;       // kMovedAside: what of it the game still uses ("" for nothing)
};

class KeyValueStore {
 public:
  // Larger files are treated as damaged without being read.
  static constexpr size_t kMaxFileBytes = 8u << 20;

  static KeyValueStore& get();
  // The name on the file's first line ("store" unless the application
  // names its own); set before the first open. Files of another name read
  // as damaged.
  static void setFormatName(const std::string& name);

  // Reads `filePath` (absent = empty store). False when the file was
  // damaged (and moved aside) or could not be read (see unreadable()).
  bool open(const std::string& filePath);
  const std::string& filePath() const { return path_; }
  // An existing file open() could not read; flush() then refuses to write.
  bool unreadable() const { return unreadable_; }
  // Why the last open() or flush() failed ("" when it did not).
  const std::string& lastProblem() const { return problem_; }
  // Moves the current file aside as damaged: its bytes were sound but what
  // they hold could not be used whole; `kept` names what the caller could
  // still read from them ("" for nothing). False when it could not be moved
  // (then nothing is written over it either).
  bool keepAside(const std::string& reason, const std::string& kept = "");
  // Told of every notice as it happens (null: nobody listens).
  void onNotice(std::function<void(const StoreNotice&)> listener) { listener_ = std::move(listener); }
  // Tests: the next open() fails to read an existing file with this errno.
  void injectReadError(int error) { injectedReadError_ = error; }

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
  enum class ReadResult { kOk, kDamaged, kUnreadable };
  ReadResult readFile(std::string& bytes);
  // Tells kMovedAside, or kNotMovedAside when `tellFailure`.
  bool moveDamagedAside(const std::string& reason, bool tellFailure = true, const std::string& kept = "");
  void notify(StoreNotice::Kind kind, const std::string& reason, const std::string& aside = "",
              const std::string& kept = "");

  std::string path_;
  std::map<std::string, std::string> values_;
  bool damagedInPlace_ = false;  // a damaged file still sits at path_
  bool unreadable_ = false;      // an unreadable file sits at path_
  bool writeFailing_ = false;    // told once until a write succeeds again
  int injectedReadError_ = 0;
  std::string problem_;
  std::string damage_;  // why the file at path_ was judged damaged
  std::function<void(const StoreNotice&)> listener_;
};

}  // namespace engine
