#pragma once
// The two configuration documents the game asks for at every launch, read
// from JSON files at start-up. The game configuration is an object; the
// server adds the caller's address to it as "ipaddress" when it answers.
#include <string>

namespace kserver {

class ConfigDocuments {
 public:
  static constexpr size_t kMaxFileBytes = 64 * 1024;

  // False with `error` filled when a file is missing, too large, not JSON,
  // or (the game configuration) not an object.
  bool loadFiles(const std::string& gameConfigPath, const std::string& adsConfigPath,
                 std::string& error);
  bool loadTexts(const std::string& gameConfig, const std::string& adsConfig, std::string& error);

  // The game configuration with "ipaddress" set to `peerAddress`.
  std::string gameConfigFor(const std::string& peerAddress) const;
  const std::string& adsConfig() const { return adsConfig_; }

 private:
  std::string gameConfig_;
  std::string adsConfig_;
};

}  // namespace kserver
