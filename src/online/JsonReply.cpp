/*
 * Wraps RapidJSON so that callers can read replies without checking kinds themselves. The readers
 * test for an object first, because FindMember asserts on other kinds.
 */
#include "online/JsonReply.h"

bool JsonReply::parse(const std::string& body, rapidjson::Document& doc) {
  doc.Parse<rapidjson::kParseIterativeFlag>(body.data(), body.size());
  if (!doc.HasParseError()) return true;
  // After a failure the document is null, so a caller's IsArray or IsObject test fails too.
  doc.SetNull();
  return false;
}

std::string JsonReply::text(const rapidjson::Value& object, const char* member) {
  if (!object.IsObject()) return "";
  auto it = object.FindMember(member);
  if (it == object.MemberEnd() || !it->value.IsString()) return "";
  // The explicit length keeps text after an embedded zero character.
  return std::string(it->value.GetString(), it->value.GetStringLength());
}

int JsonReply::integer(const rapidjson::Value& object, const char* member) {
  if (!object.IsObject()) return 0;
  auto it = object.FindMember(member);
  // IsInt also rejects 7.0 and 3000000000, which both read as 0.
  if (it == object.MemberEnd() || !it->value.IsInt()) return 0;
  return it->value.GetInt();
}

bool JsonReply::isText(const rapidjson::Value& object, const char* member) {
  if (!object.IsObject()) return false;
  auto it = object.FindMember(member);
  return it != object.MemberEnd() && it->value.IsString();
}
