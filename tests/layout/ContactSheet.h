#pragma once
// Screenshots shrunk into a grid, one cell per case with its name written
// as the file's order, saved as PNG pages a person can look through.
#include <string>
#include <vector>

#include "support/PictureCheck.h"

namespace layoutcheck {

class ContactSheet {
 public:
  ContactSheet(int cellWidth, int cellHeight, int columns) : w_(cellWidth), h_(cellHeight), cols_(columns) {}

  // Adds the picture in `shot` (any size) as the next cell; false when it
  // cannot be read.
  bool add(const std::string& shot);
  // The same for a picture already read; false when it is empty.
  bool add(const testsupport::Picture& full);
  size_t count() const { return cells_.size(); }
  // Writes every cell on one page; false when it cannot be written.
  bool save(const std::string& path) const;
  testsupport::Picture page() const;

 private:
  testsupport::Picture shrink(const testsupport::Picture& full) const;

  int w_, h_, cols_;
  std::vector<testsupport::Picture> cells_;
};

bool writePicture(const testsupport::Picture& picture, const std::string& path);

}  // namespace layoutcheck
