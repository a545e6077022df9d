#pragma once
// The reply to the high-score request: the table's rows in the server's
// order.
#include "engine/base/RefArray.h"
#include "online/HighScoreModel.h"
#include "online/PackageBase.h"

class HighScoresPack : public PackageBase {
 public:
  // Rows beyond this are dropped: the table is a top list (the server sends
  // at most 100), and every row costs four labels.
  static constexpr size_t kMaxRows = 100;

  static HighScoresPack* create();  // autoreleased

  // HighScoreModel rows; empty at creation.
  engine::RefArray* scores() const { return scores_.get(); }
  size_t count() const { return scores_->count(); }
  HighScoreModel* row(size_t i) const { return static_cast<HighScoreModel*>(scores_->at(i)); }

  std::string toUrl() override;
  // A body that is not a JSON array leaves the rows empty.
  void parseString(const std::string& text) override;

 private:
  HighScoresPack();
  friend struct engine::RefFactory;
  engine::RefPtr<engine::RefArray> scores_;
};
