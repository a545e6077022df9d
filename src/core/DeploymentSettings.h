#pragma once
// Values a deployment chooses and the game only passes on: server and
// analytics addresses, analytics keys, store, feedback, social and maker
// pages. Read from an XML file at start-up (assets "config.xml" unless the
// command line names another); each child element of the root is one value.
// Never compiled in; the keys are secrets, so nothing here logs or shows them.
#include <map>
#include <string>

namespace quorvane {

class DeploymentSettings {
 public:
  static constexpr const char* kAssetName = "config.xml";

  static DeploymentSettings& shared();

  // A file on disk / a file under the assets search roots / XML text.
  // False (and the values emptied) when it cannot be read or parsed.
  bool loadFile(const std::string& fullPath);
  bool loadAsset(const std::string& relativePath = kAssetName);
  bool loadText(const std::string& xml);
  void clear() { values_.clear(); }

  // "" when the deployment leaves it out.
  std::string get(const std::string& key) const;

  std::string serverUrl() const { return get("serverUrl"); }
  std::string analyticsUrl() const { return get("analyticsUrl"); }
  std::string analyticsGameKey() const { return get("analyticsGameKey"); }
  std::string analyticsSecretKey() const { return get("analyticsSecretKey"); }
  std::string storePage() const { return get("storePage"); }
  std::string feedbackEmail() const { return get("feedbackEmail"); }
  std::string facebookPage() const { return get("facebookPage"); }
  std::string twitterPage() const { return get("twitterPage"); }
  std::string makerPage() const { return get("makerPage"); }
  // The Java activity whose static methods answer the device calls on
  // Android ("a.b.Activity" or "a/b/Activity").
  std::string androidActivityClass() const { return get("androidActivityClass"); }
  // The desktop's simulated rewarded-video network: "true" switches it on;
  // the coins per video and the seconds a video "plays".
  std::string videoAdsSimulation() const { return get("videoAdsSimulation"); }
  std::string videoAdsRewardCoins() const { return get("videoAdsRewardCoins"); }
  std::string videoAdsSeconds() const { return get("videoAdsSeconds"); }

 private:
  std::map<std::string, std::string> values_;
};

}  // namespace quorvane
