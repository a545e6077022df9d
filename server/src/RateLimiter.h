#pragma once
// Requests allowed per key (a device id, a client address) per minute, as a
// token bucket: a burst of `perMinute` at once, then one every
// 60/perMinute seconds. The keys it remembers are bounded; when full, keys
// whose buckets have refilled are forgotten first, and when that frees
// little the table is emptied rather than grown.
#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

namespace kserver {

class RateLimiter {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr size_t kMaxKeys = 200000;

  // 0: no limit.
  explicit RateLimiter(int perMinute) : perMinute_(perMinute) {}

  bool allow(const std::string& key, Clock::time_point now = Clock::now());

 private:
  struct Bucket {
    double tokens = 0;
    Clock::time_point updated;
  };
  double refill(Bucket& bucket, Clock::time_point now) const;
  void forgetFull(Clock::time_point now);

  int perMinute_;
  std::mutex mutex_;
  std::unordered_map<std::string, Bucket> buckets_;
};

}  // namespace kserver
