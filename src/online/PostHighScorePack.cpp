/*
 * Builds the request that submits a score, combining the pack's fields with the game code and the
 * device's identity.
 */
#include "online/PostHighScorePack.h"

#include "core/Utility.h"
#include "device/UtilityOs.h"
#include "online/GameServer.h"

using quorvane::Utility;

PostHighScorePack* PostHighScorePack::create(const std::string& name, int level, int score) {
  auto* pack = engine::makeRef<PostHighScorePack>();
  pack->name_ = name;
  pack->level_ = level;
  pack->score_ = score;
  return pack;
}

std::string PostHighScorePack::toUrl() {
  // The name is URL-encoded because a raw "A&B" would end the parameter at the ampersand. The
  // temporary strings behind c_str() live until formatUrl has returned.
  return formatUrl("/AddGameHighScores?gameCode=%s&deviceId=%s&os=%d&name=%s&level=%d&score=%d",
                   GameServer::kGameCode, os::UtilityOs::deviceUniqueId().c_str(),
                   os::UtilityOs::osId(), Utility::urlEncode(name_).c_str(), level_, score_);
}
