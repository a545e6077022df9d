#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Director.h"

int main(int argc, char** argv) {
  // Headless even when run by hand outside ctest.
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  ::testing::InitGoogleTest(&argc, argv);
  int status = RUN_ALL_TESTS();
  engine::Director::get().shutdown();
  return status;
}
