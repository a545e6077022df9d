#pragma once
// One tutorial of the script, or one step of it: four texts and the steps
// below it, with a cursor over those steps.
#include <string>
#include <vector>

namespace quorvane {
class XmlNode;
}

class TutorialModel {
 public:
  using Items = std::vector<TutorialModel*>;

  // A model read from the element (null element: null).
  static TutorialModel* create(quorvane::XmlNode* element);
  TutorialModel() = default;
  virtual ~TutorialModel();
  TutorialModel(const TutorialModel&) = delete;
  TutorialModel& operator=(const TutorialModel&) = delete;

  virtual bool init(quorvane::XmlNode* element);

  std::string name() const { return name_; }
  std::string action() const { return action_; }
  std::string attr() const { return attr_; }
  std::string text() const { return text_; }
  // Null when the element had no children.
  const Items* items() const { return items_; }
  int currentIdx() const { return currentIdx_; }

  bool isClickAction() const { return action_ == "click"; }
  bool isOpenAction() const { return action_ == "open"; }
  TutorialModel* findItem(const std::string& action) const;

  // Cursor over the steps; each answers null past the end.
  TutorialModel* begin();
  TutorialModel* currentStep() const;
  TutorialModel* next();

 private:
  TutorialModel* itemAt(int index) const;

  std::string name_;
  std::string action_;
  std::string attr_;
  std::string text_;
  Items* items_ = nullptr;  // owned, with its models
  int currentIdx_ = 0;
};
