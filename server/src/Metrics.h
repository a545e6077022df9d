#pragma once
// Counters for the /metrics page, in the Prometheus text format: requests
// by route and every refusal by its reason.
#include <array>
#include <atomic>
#include <cstdint>
#include <string>

namespace kserver {

enum class Route { kScores, kPost, kGift, kGameConfig, kAdsConfig, kPage, kStatic, kMetrics, kOther, kCount };

enum class Refusal {
  kMalformed,
  kLevel,
  kScore,
  kRateDevice,
  kRateAddress,
  kGiftUnknown,
  kGiftUsed,
  kGiftCap,
  kGiftAddressCap,
  kStorage,
  kCount
};

class Metrics {
 public:
  void count(Route route) { routes_[static_cast<size_t>(route)]++; }
  void count(Refusal refusal) { refusals_[static_cast<size_t>(refusal)]++; }
  void countUnchangedPost() { unchangedPosts_++; }
  void countStoredPost() { storedPosts_++; }
  void countGrantedGift() { grantedGifts_++; }

  uint64_t refusals(Refusal refusal) const {
    return refusals_[static_cast<size_t>(refusal)].load();
  }

  // The page; `openConnections` is a gauge the HTTP side knows.
  std::string render(unsigned openConnections) const;

 private:
  std::array<std::atomic<uint64_t>, static_cast<size_t>(Route::kCount)> routes_{};
  std::array<std::atomic<uint64_t>, static_cast<size_t>(Refusal::kCount)> refusals_{};
  std::atomic<uint64_t> unchangedPosts_{0};
  std::atomic<uint64_t> storedPosts_{0};
  std::atomic<uint64_t> grantedGifts_{0};
};

}  // namespace kserver
