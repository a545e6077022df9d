/*
 * Checks the two configuration texts by parsing them, then keeps them as plain text. Loading
 * stores both or neither, so a refused pair leaves the earlier one in place. Each game
 * configuration reply parses the kept text afresh and edits that temporary tree, so one caller's
 * address never reaches another's reply.
 */
#include "ConfigDocuments.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <fstream>
#include <sstream>

namespace kserver {
namespace {

bool readSmallFile(const std::string& path, std::string& text, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read " + path;
    return false;
  }
  std::ostringstream buffer;
  buffer << in.rdbuf();
  text = buffer.str();
  // Exactly 65,536 bytes still passes; one more is refused.
  if (text.size() > ConfigDocuments::kMaxFileBytes) {
    error = path + ": larger than 64 KiB";
    return false;
  }
  return true;
}

bool parse(const std::string& text, rapidjson::Document& doc) {
  // Without this flag RapidJSON lets malformed UTF-8 inside strings through.
  doc.Parse<rapidjson::kParseValidateEncodingFlag>(text.c_str(), text.size());
  return !doc.HasParseError();
}

}  // namespace

bool ConfigDocuments::loadFiles(const std::string& gameConfigPath,
                                const std::string& adsConfigPath, std::string& error) {
  std::string game, ads;
  if (!readSmallFile(gameConfigPath, game, error) || !readSmallFile(adsConfigPath, ads, error)) {
    return false;
  }
  if (!loadTexts(game, ads, error)) {
    error = gameConfigPath + ", " + adsConfigPath + ": " + error;
    return false;
  }
  return true;
}

bool ConfigDocuments::loadTexts(const std::string& gameConfig, const std::string& adsConfig,
                                std::string& error) {
  rapidjson::Document game, ads;
  if (!parse(gameConfig, game) || !game.IsObject()) {
    error = "the game configuration must be a JSON object";
    return false;
  }
  // Any JSON value will do here, an array for instance, since nothing is added to it later.
  if (!parse(adsConfig, ads)) {
    error = "the ads configuration must be JSON";
    return false;
  }
  gameConfig_ = gameConfig;
  adsConfig_ = adsConfig;
  return true;
}

std::string ConfigDocuments::gameConfigFor(const std::string& peerAddress) const {
  rapidjson::Document doc;
  parse(gameConfig_, doc);  // checked at load
  // Before a load the kept text is empty and fails to parse; member calls need an object.
  if (!doc.IsObject()) doc.SetObject();
  rapidjson::Value address(peerAddress.c_str(), static_cast<rapidjson::SizeType>(peerAddress.size()),
                           doc.GetAllocator());
  // AddMember does not look for an existing name, so a file with its own "ipaddress" would
  // otherwise yield two.
  doc.RemoveMember("ipaddress");
  doc.AddMember("ipaddress", address, doc.GetAllocator());
  rapidjson::StringBuffer out;
  rapidjson::Writer<rapidjson::StringBuffer> writer(out);
  doc.Accept(writer);
  return std::string(out.GetString(), out.GetSize());
}

}  // namespace kserver
