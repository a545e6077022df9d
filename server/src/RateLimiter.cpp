/*
 * Limits how often a key may act, with one token bucket for each key: allow adds the tokens earned
 * since the last call, then spends one or refuses, holding the mutex that refill and forgetFull
 * rely on.
 */
#include "RateLimiter.h"

#include <algorithm>

namespace kserver {

double RateLimiter::refill(Bucket& bucket, Clock::time_point now) const {
  double seconds = std::chrono::duration<double>(now - bucket.updated).count();
  // At 30 a minute, 4 seconds earn 2 tokens; the ceiling of perMinute_ bounds a burst after a long
  // pause.
  bucket.tokens = std::min<double>(perMinute_, bucket.tokens + seconds * perMinute_ / 60.0);
  bucket.updated = now;
  return bucket.tokens;
}

void RateLimiter::forgetFull(Clock::time_point now) {
  for (auto it = buckets_.begin(); it != buckets_.end();) {
    // A full bucket behaves like a new one, so erasing it changes nothing for its key.
    it = refill(it->second, now) >= perMinute_ ? buckets_.erase(it) : std::next(it);
  }
  // Little was freed: empty the table rather than scan it again on the
  // next new key.
  if (buckets_.size() >= kMaxKeys / 4 * 3) buckets_.clear();
}

bool RateLimiter::allow(const std::string& key, Clock::time_point now) {
  if (perMinute_ <= 0) return true;
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = buckets_.find(key);
  if (it == buckets_.end()) {
    if (buckets_.size() >= kMaxKeys) forgetFull(now);
    it = buckets_.emplace(key, Bucket{static_cast<double>(perMinute_), now}).first;
  }
  if (refill(it->second, now) < 1.0) return false;
  it->second.tokens -= 1.0;
  return true;
}

}  // namespace kserver
