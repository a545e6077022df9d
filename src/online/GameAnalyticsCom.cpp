/*
 * Assembles usage events as JSON text and posts each one over HTTP. init fills in the build, ids,
 * address and keys; while the address is empty, submitEvent drops what it is given. Each builder
 * starts from common, appends its own fields and closes the object, and submitEvent then wraps,
 * signs and sends the result. Replies are only counted.
 */
#include "online/GameAnalyticsCom.h"

#include <openssl/evp.h>

#include <cstdio>
#include <sstream>

#include "core/DeploymentSettings.h"
#include "core/Utility.h"
#include "device/UtilityOs.h"
#include "engine/services/HttpClient.h"

using quorvane::Utility;

namespace {

// Writes two characters per byte, high half first, so byte 0xA7 becomes "a7"; an MD5 digest gives
// 32 characters and a SHA-1 digest 40. A missing digest kind or a failed computation gives an
// empty string.
std::string digestHex(const EVP_MD* kind, const std::string& bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (!kind || EVP_Digest(bytes.data(), bytes.size(), digest, &length, kind, nullptr) != 1) return "";
  static const char kHex[] = "0123456789abcdef";
  std::string text;
  text.reserve(length * 2);
  for (unsigned int i = 0; i < length; ++i) {
    text += kHex[digest[i] >> 4];
    text += kHex[digest[i] & 15];
  }
  return text;
}

// Begins with a comma, so it may only follow text that already holds a field, as common provides.
// The value is escaped but the key is not, so keys must be plain literals. Null skips the field,
// while an empty text is still written as "".
void addText(std::string& body, const char* key, const char* value) {
  if (!value) return;
  body += ", \"";
  body += key;
  body += "\": \"";
  body += GameAnalyticsCom::jsonEscape(value);
  body += '"';
}

void addValue(std::string& body, float value) {
  // Written as a negated comparison so that NaN, which JSON cannot express, is left out too.
  // kNoValue (-10000) fails the test, while -9998 passes and is written.
  if (!(value > GameAnalyticsCom::kValueFloor)) return;
  body += ", \"value\": ";
  body += GameAnalyticsCom::number(value);
}

}  // namespace

GameAnalyticsCom::GameAnalyticsCom() : client_(&engine::HttpClient::get()) {}

bool GameAnalyticsCom::init() {
  build_ = Utility::formatString("%s: %d", os::UtilityOs::os().c_str(), 1);
  std::string session = Utility::createGUID();
  std::erase(session, '-');
  sessionId_ = session;
  userId_ = sha1Hex(os::UtilityOs::deviceUniqueId());
  const quorvane::DeploymentSettings& deployment = quorvane::DeploymentSettings::shared();
  baseUrl_ = deployment.analyticsUrl();
  keys(deployment.analyticsGameKey(), deployment.analyticsSecretKey());
  return true;
}

void GameAnalyticsCom::keys(const std::string& gameKey, const std::string& secretKey) {
  gameKey_ = gameKey;
  secretKey_ = secretKey;
}

void GameAnalyticsCom::httpClient(engine::HttpClient* client) {
  // Null goes back to the shared client, so client_ is not left null here.
  client_ = client ? client : &engine::HttpClient::get();
}

std::string GameAnalyticsCom::jsonEscape(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  // Read as unsigned so that UTF-8 bytes from 0x80 up pass through unchanged; as signed values
  // they would be negative and fall into the control character branch.
  for (unsigned char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          char code[8];
          std::snprintf(code, sizeof code, "\\u%04x", c);
          out += code;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out;
}

std::string GameAnalyticsCom::number(float value) {
  std::ostringstream out;
  // Large values switch to exponent form, which JSON also accepts: 1234567 becomes 1.23457e+06.
  out << value;
  return out.str();
}

std::string GameAnalyticsCom::common() const {
  // Leaves the object open on purpose: the builders append their fields and the closing brace.
  return "{\"user_id\": \"" + jsonEscape(userId_) + "\", \"session_id\": \"" +
         jsonEscape(sessionId_) + "\", \"build\": \"" + jsonEscape(build_) + "\" ";
}

std::string GameAnalyticsCom::designEvent(const char* eventId, float value, const char* area) const {
  std::string body = common();
  addText(body, "event_id", eventId);
  addText(body, "area", area);
  addValue(body, value);
  return body + "}";
}

std::string GameAnalyticsCom::errorEvent(const char* message, const char* severity, float value,
                                         const char* area) const {
  std::string body = common();
  addText(body, "message", message);
  addText(body, "severity", severity);
  addText(body, "area", area);
  addValue(body, value);
  return body + "}";
}

std::string GameAnalyticsCom::businessEvent(const char* currency, float amount, float value,
                                            const char* area) const {
  std::string body = common();
  addText(body, "currency", currency);
  // Unlike value, the amount has no floor and is written every time, as a quoted string: 1.5 gives
  // "amount": "1.5".
  body += ", \"amount\": \"" + number(amount) + "\"";
  addText(body, "area", area);
  addValue(body, value);
  return body + "}";
}

std::string GameAnalyticsCom::userEvent(const char* platform, const char* device) const {
  std::string body = common();
  addText(body, "platform", platform);
  addText(body, "device", device);
  return body + "}";
}

void GameAnalyticsCom::submitEventDesign(const char* eventId, float value, const char* area) {
  submitEvent("design", designEvent(eventId, value, area));
}

void GameAnalyticsCom::submitEventErrorQuality(const char* message, const char* severity,
                                               float value, const char* area) {
  submitEvent("error", errorEvent(message, severity, value, area));
}

void GameAnalyticsCom::submitEventBusiness(const char* currency, float amount, float value,
                                           const char* area) {
  submitEvent("business", businessEvent(currency, amount, value, area));
}

void GameAnalyticsCom::submitEventUser(const char* platform, const char* device) {
  submitEvent("user", userEvent(platform, device));
}

void GameAnalyticsCom::submitEvent(const char* category, const std::string& json) {
  if (!category || baseUrl_.empty()) return;
  const std::string body = "[" + json + "]";
  engine::HttpRequest request;
  request.method = engine::HttpRequest::Method::Post;
  request.url = baseUrl_ + "/1/" + gameKey_ + "/" + category;
  // The signature is the MD5 of the body followed by the secret key. It covers the array brackets,
  // so the body sent must be byte for byte the one hashed here.
  request.headers = {{"Authorization", md5Hex(body + secretKey_)},
                     {"Content-Type", "application/x-www-form-urlencoded"}};
  request.body = body;
  // Copied so that the reply is reported with the client that sent the request, even if httpClient
  // has switched client_ meanwhile.
  engine::HttpClient* client = client_;
  // Kept alive until the reply has been drained.
  engine::RefPtr<GameAnalyticsCom> self(this);
  client->send(std::move(request), [self, client](const engine::HttpResponse& response) {
    self->submitEventCompleted(client, &response);
  });
}

// Neither argument is looked at, so completed_ counts finished requests, not accepted events.
void GameAnalyticsCom::submitEventCompleted(engine::HttpClient*, const engine::HttpResponse*) {
  // Nothing to act on: a refused or failed event is simply dropped.
  ++completed_;
}

std::string GameAnalyticsCom::md5Hex(const std::string& bytes) { return digestHex(EVP_md5(), bytes); }

std::string GameAnalyticsCom::sha1Hex(const std::string& bytes) { return digestHex(EVP_sha1(), bytes); }
