#pragma once
// Usage events for the GameAnalytics REST API (version 1): one signed POST
// per event, sent and forgotten. The service address and both keys are
// deployment settings; the secret key is never sent, shown or logged.
#include <string>

#include "engine/base/Ref.h"

namespace engine {
class HttpClient;
struct HttpResponse;
}  // namespace engine

class GameAnalyticsCom : public engine::Ref {
 public:
  // What callers pass when an event has no value; values at or below
  // kValueFloor are left out of the body.
  static constexpr float kNoValue = -10000;
  static constexpr float kValueFloor = -9999;

  GameAnalyticsCom();
  // Build, user id (SHA-1 of the device id) and a new session id; the
  // address and keys from the deployment settings.
  bool init();

  // Null texts leave their field out.
  void submitEventDesign(const char* eventId, float value, const char* area);
  void submitEventErrorQuality(const char* message, const char* severity, float value,
                               const char* area);
  void submitEventBusiness(const char* currency, float amount, float value, const char* area);
  void submitEventUser(const char* platform, const char* device);
  // Wraps the event in a one-element array, signs and sends it.
  void submitEvent(const char* category, const std::string& json);
  void submitEventCompleted(engine::HttpClient* client, const engine::HttpResponse* response);

  // The event objects as they are sent, before the array brackets.
  std::string designEvent(const char* eventId, float value, const char* area) const;
  std::string errorEvent(const char* message, const char* severity, float value,
                         const char* area) const;
  std::string businessEvent(const char* currency, float amount, float value, const char* area) const;
  std::string userEvent(const char* platform, const char* device) const;

  // Lower-case hexadecimal digests.
  static std::string md5Hex(const std::string& bytes);
  static std::string sha1Hex(const std::string& bytes);
  // A JSON string literal's inside: quotes, backslashes and control
  // characters escaped, everything else as it is.
  static std::string jsonEscape(const std::string& text);
  // Standard stream output: six significant digits, no trailing zeros.
  static std::string number(float value);

  const std::string& build() const { return build_; }
  const std::string& userId() const { return userId_; }
  const std::string& sessionId() const { return sessionId_; }

  void baseUrl(const std::string& url) { baseUrl_ = url; }
  const std::string& baseUrl() const { return baseUrl_; }
  void keys(const std::string& gameKey, const std::string& secretKey);
  void httpClient(engine::HttpClient* client);
  size_t completedCount() const { return completed_; }

 private:
  std::string common() const;

  std::string build_;
  std::string userId_;
  std::string sessionId_;
  std::string baseUrl_;
  std::string gameKey_;
  std::string secretKey_;
  engine::HttpClient* client_;
  size_t completed_ = 0;
};
