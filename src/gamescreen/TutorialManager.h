#pragma once
// The tutorial script ("tutorial.xml"), read once at start-up, and the
// tutorial being played.
#include <string>
#include <vector>

class TutorialModel;

class TutorialManager {
 public:
  TutorialManager() = default;
  virtual ~TutorialManager();
  TutorialManager(const TutorialManager&) = delete;
  TutorialManager& operator=(const TutorialManager&) = delete;

  // Reads "tutorial.xml"; an unreadable script changes nothing. False then.
  bool init();
  // Reads the script from another document (same rules as init).
  bool load(const std::string& path);
  void release();

  // The first tutorial with these three texts, or null. Always clears the
  // current tutorial first.
  TutorialModel* getItem(const char* name, const char* action, const char* attr);
  // A tutorial without steps is not taken: it could never show a step.
  void current(TutorialModel* tutorial);
  TutorialModel* current() const { return current_; }
  TutorialModel* currentStep() const;
  // The next step, or null when the tutorial has ended (it is then no longer
  // current) or none is current.
  TutorialModel* nextStep();

  const std::vector<TutorialModel*>& tutorials() const { return tutorials_; }

 private:
  TutorialModel* current_ = nullptr;     // one of tutorials_
  std::vector<TutorialModel*> tutorials_;  // owned
};
