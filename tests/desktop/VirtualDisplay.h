#pragma once
// A private Xvfb server for one test. Its screen lives in an XWD file
// (-fbdir), so the test reads the very pixels a player would see; input goes
// in through xdotool's XTEST events, as from a real mouse and keyboard.
#include <cstdint>
#include <string>
#include <vector>

#include "desktop/ChildProcess.h"
#include "support/PictureCheck.h"

struct ScreenPixel {
  int r = 0, g = 0, b = 0;
};

class VirtualDisplay {
 public:
  VirtualDisplay() = default;
  ~VirtualDisplay();
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;

  // Starts Xvfb with one screen of the given size; false (with `error` set)
  // when no server could be started.
  bool start(const std::string& workDir, int width, int height);
  const std::string& error() const { return error_; }
  const std::string& name() const { return name_; }  // e.g. ":3"

  // An environment for X clients on this display only.
  Environment clientEnvironment() const;

  // Runs `xdotool args...` to its end (bounded); its stdout, trimmed, or
  // `ok` false.
  std::string xdotool(const std::vector<std::string>& args, bool* ok = nullptr) const;

  // The screen as it is now; false when it could not be read.
  bool pixel(int x, int y, ScreenPixel& out) const;
  std::vector<unsigned char> screen() const;  // raw pixels, empty when unreadable
  // The whole screen as RGBA (opaque); false when it could not be read.
  bool picture(testsupport::Picture& out) const;

  // Asks the window to close as a window manager's close button does
  // (WM_DELETE_WINDOW); false when the message could not be sent.
  bool askToClose(const std::string& windowId) const;

 private:
  bool readLayout();
  uint32_t pixelValue(const unsigned char* word) const;

  ChildProcess server_;
  std::string workDir_;
  std::string name_;
  std::string error_;
  std::string screenFile_;
  // Where the pixels sit in the XWD file, and how they are packed.
  size_t pixelsAt_ = 0;
  size_t bytesPerLine_ = 0;
  int width_ = 0, height_ = 0;
  bool bigEndian_ = false;
  uint32_t redMask_ = 0, greenMask_ = 0, blueMask_ = 0;
};

// True when every channel is within `tolerance` of the expected colour.
bool nearColour(const ScreenPixel& p, int r, int g, int b, int tolerance = 8);
