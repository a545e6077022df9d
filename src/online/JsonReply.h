#pragma once
// Reading the server's JSON replies. Nothing here throws or asserts on what
// a server sends: missing members and wrong kinds read as 0 or "".
#include <string>

#include <rapidjson/document.h>

class JsonReply {
 public:
  // False when the body is not one JSON value. Iterative, so deep nesting
  // cannot exhaust the stack.
  static bool parse(const std::string& body, rapidjson::Document& doc);
  // The member's text / integer; "" or 0 when absent or of another kind.
  static std::string text(const rapidjson::Value& object, const char* member);
  static int integer(const rapidjson::Value& object, const char* member);
  // Present and a string.
  static bool isText(const rapidjson::Value& object, const char* member);
};
