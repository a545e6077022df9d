/*
 * Writes the metrics page from the counters. render gives each metric its HELP and TYPE lines,
 * then its samples, pairing the route and refusal arrays with the name tables by index. Counters
 * are loaded one by one while requests may go on counting, so a page is not a snapshot of a single
 * moment.
 */
#include "Metrics.h"

namespace kserver {
namespace {

// The position is the link to Route: kGift is 2, and so is "gift". A new route needs its name at
// the same place; the same goes for Refusal below.
constexpr const char* kRouteNames[] = {"scores", "post",   "gift",    "game_config", "ads_config",
                                       "page",   "static", "metrics", "other"};
constexpr const char* kRefusalNames[] = {"malformed",    "level",       "score",
                                         "rate_device",  "rate_address", "gift_unknown",
                                         "gift_used",    "gift_cap",    "gift_address_cap",
                                         "storage"};
// These catch a missing or surplus name, not a wrong order.
static_assert(std::size(kRouteNames) == static_cast<size_t>(Route::kCount));
static_assert(std::size(kRefusalNames) == static_cast<size_t>(Refusal::kCount));

void family(std::string& out, const char* name, const char* type, const char* help) {
  out += std::string("# HELP ") + name + " " + help + "\n# TYPE " + name + " " + type + "\n";
}

void sample(std::string& out, const std::string& name, uint64_t value) {
  out += name + " " + std::to_string(value) + "\n";
}

}  // namespace

std::string Metrics::render(unsigned openConnections) const {
  std::string out;
  family(out, "kestrune_requests_total", "counter", "Requests answered, by route.");
  // Counters still at 0 are written too, so each series exists from the first page on.
  for (size_t i = 0; i < routes_.size(); ++i) {
    sample(out, std::string("kestrune_requests_total{route=\"") + kRouteNames[i] + "\"}",
           routes_[i].load());
  }
  family(out, "kestrune_refusals_total", "counter", "Requests refused, by reason.");
  for (size_t i = 0; i < refusals_.size(); ++i) {
    sample(out, std::string("kestrune_refusals_total{reason=\"") + kRefusalNames[i] + "\"}",
           refusals_[i].load());
  }
  family(out, "kestrune_posts_total", "counter", "Valid score posts, by what they changed.");
  sample(out, "kestrune_posts_total{result=\"stored\"}", storedPosts_.load());
  sample(out, "kestrune_posts_total{result=\"unchanged\"}", unchangedPosts_.load());
  family(out, "kestrune_gifts_granted_total", "counter", "Gift codes redeemed.");
  sample(out, "kestrune_gifts_granted_total", grantedGifts_.load());
  family(out, "kestrune_open_connections", "gauge", "Connections open now.");
  sample(out, "kestrune_open_connections", openConnections);
  return out;
}

}  // namespace kserver
