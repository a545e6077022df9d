/*
 * Lets drawing through for one redrawFrame call, then saves the pixels that call produced.
 */
#include "layout/PictureOnDemand.h"

#include "engine/core/Director.h"

namespace layoutcheck {

bool PictureOnDemand::savePicture(const std::string& path) {
  drawing_ = true;
  engine::Director::get().redrawFrame();
  drawing_ = false;
  return pixels_->saveScreenshot(path);
}

}  // namespace layoutcheck
