/*
 * Carries a score out and its verdict back: the fields feed toUrl, and parseString turns the reply
 * into the success flag.
 */
#pragma once
// Posting one score under the stored high-score name; the server answers
// "1" when it kept it.
#include <string>

#include "online/PackageBase.h"

class PostHighScorePack : public PackageBase {
 public:
  static PostHighScorePack* create(const std::string& name = "", int level = 0, int score = 0);

  const std::string& name() const { return name_; }
  void name(const std::string& n) { name_ = n; }
  int level() const { return level_; }
  void level(int l) { level_ = l; }
  int score() const { return score_; }
  void score(int s) { score_ = s; }
  bool success() const { return success_; }
  void success(bool s) { success_ = s; }

  std::string toUrl() override;
  // The match is exact, so "1" followed by a newline counts as a failure. Each call overwrites the
  // earlier verdict.
  void parseString(const std::string& text) override { success_ = text == "1"; }

 private:
  PostHighScorePack() = default;
  friend struct engine::RefFactory;
  std::string name_;
  int level_ = 0;
  int score_ = 0;
  // Stays false until a reply or the setter changes it, so an unanswered post reads as not kept.
  bool success_ = false;
};
