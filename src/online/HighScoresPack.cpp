/*
 * Builds the request path for the score table and turns the JSON reply into row objects. Parsing
 * goes through JsonReply, so a damaged entry becomes a blank or partly filled row instead of
 * ending the loop.
 */
#include "online/HighScoresPack.h"

#include "core/Counter.h"

#include "online/GameServer.h"
#include "online/JsonReply.h"

HighScoresPack::HighScoresPack() : scores_(engine::RefArray::create()) {}

HighScoresPack* HighScoresPack::create() { return engine::makeRef<HighScoresPack>(); }

std::string HighScoresPack::toUrl() {
  return formatUrl("/GameHighScoresByCode?gameCode=%s", GameServer::kGameCode);
}

void HighScoresPack::parseString(const std::string& text) {
  if (text.empty()) return;
  rapidjson::Document doc;
  if (!JsonReply::parse(text, doc) || !doc.IsArray()) return;
  // Rows are appended and earlier ones stay, so a second call continues up to kMaxRows; a reply of
  // 120 entries on a fresh pack keeps the first 100.
  for (const rapidjson::Value& entry : doc.GetArray()) {
    if (scores_->count() >= kMaxRows) break;
    scores_->add(HighScoreModel::create(JsonReply::text(entry, "Name"),
                                        JsonReply::integer(entry, "Level"),
                                        quorvane::counter::clamp(JsonReply::integer(entry, "HighScore"))));
  }
}
