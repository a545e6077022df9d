/*
 * Starts an Xvfb server, learns its display number over a pipe, then takes screenshots by reading
 * the XWD file the server keeps in the work folder. start() must succeed first: it parses the XWD
 * header once into the offset, stride, byte order and colour masks that pixel(), picture() and
 * screen() rely on. Those readers open the file afresh on each call, so they see the screen as it
 * is then. Input and close requests go the other way, through xdotool and a short Xlib connection
 * that both address the display by its stored name.
 */
#include "desktop/VirtualDisplay.h"

#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace {

// Upper bound on the wait for Xvfb to announce its display; kToolSeconds bounds a single xdotool
// run in the same way.
constexpr double kStartSeconds = 10.0;
constexpr double kToolSeconds = 5.0;
// The fixed part of an XWD header is 25 words of 4 bytes, so a file under 100 bytes cannot be
// parsed.
constexpr size_t kXwdHeaderWords = 25;

// XWD header words are stored most significant byte first whatever the machine, so 00 00 00 64
// reads as 100.
uint32_t bigEndianWord(const unsigned char* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

// Opens at the end so that tellg() gives the size, then rewinds to read. A file that cannot be
// opened or read gives an empty vector, which callers detect by their size checks.
std::vector<unsigned char> readWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return {};
  std::vector<unsigned char> bytes(size_t(in.tellg()));
  in.seekg(0);
  if (!in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()))) return {};
  return bytes;
}

// Moves the masked bits down to bit 0: value 0x00336699 with mask 0x0000FF00 gives 0x6600 >> 8 =
// 0x66, or 102. The zero test comes first because the loop below would find no set bit to stop at.
int channel(uint32_t value, uint32_t mask) {
  if (mask == 0) return 0;
  int shift = 0;
  while (((mask >> shift) & 1u) == 0) ++shift;
  return int((value & mask) >> shift);
}

// Reads the display number Xvfb announces on -displayfd once it accepts
// clients.
std::string readAnnouncedDisplay(int fd, double seconds) {
  std::string text;
  // The deadline is fixed once, so an announcement that arrives in pieces cannot stretch the total
  // wait; each poll gets only the time left.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (text.find('\n') == std::string::npos) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return "";
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, int(left.count())) <= 0) return "";
    char buffer[32];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    // Zero means the write end was closed before a whole line came, as when the server exits
    // early.
    if (n <= 0) return "";
    text.append(buffer, size_t(n));
  }
  text.erase(text.find('\n'));
  return text;
}

}  // namespace

VirtualDisplay::~VirtualDisplay() { server_.stop(); }

// The order matters: the server must announce itself before its name is known, and the screen file
// is read only after that. On failure error_ holds the reason.
bool VirtualDisplay::start(const std::string& workDir, int width, int height) {
  workDir_ = workDir;
  int pipeFds[2];
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
    error_ = "no pipe for -displayfd";
    return false;
  }
  const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  // -displayfd lets the server pick a free display number, so parallel
  // tests never collide.
  const bool started =
      server_.start({"Xvfb", "-displayfd", "3", "-screen", "0", screen, "-fbdir", workDir, "-nolisten", "tcp",
                     "-noreset"},
                    currentEnvironment(), workDir + "/xvfb.log", pipeFds[1]);
  ::close(pipeFds[1]);
  // The parent's copy of the write end is closed by now; while it stayed open, a server that died
  // would give no end of file and the read would wait out the full ten seconds.
  const std::string number = started ? readAnnouncedDisplay(pipeFds[0], kStartSeconds) : "";
  ::close(pipeFds[0]);
  if (number.empty()) {
    error_ = "Xvfb did not start: " + server_.output();
    return false;
  }
  name_ = ":" + number;
  screenFile_ = workDir + "/Xvfb_screen0";
  if (!readLayout()) {
    error_ = "cannot read the Xvfb screen file " + screenFile_;
    return false;
  }
  return true;
}

// Picks the needed fields from the header by word index and refuses anything but 32 bits per
// pixel, since the readers step 4 bytes per pixel.
bool VirtualDisplay::readLayout() {
  const std::vector<unsigned char> bytes = readWholeFile(screenFile_);
  if (bytes.size() < kXwdHeaderWords * 4) return false;
  uint32_t h[kXwdHeaderWords];
  for (size_t i = 0; i < kXwdHeaderWords; ++i) h[i] = bigEndianWord(&bytes[i * 4]);
  const uint32_t headerSize = h[0], bitsPerPixel = h[11], colours = h[19];
  if (bitsPerPixel != 32) return false;
  width_ = int(h[4]);
  height_ = int(h[5]);
  bigEndian_ = h[7] != 0;
  bytesPerLine_ = h[12];
  redMask_ = h[14];
  greenMask_ = h[15];
  blueMask_ = h[16];
  // Pixels follow the header and the colour table: a 160-byte header with 256 colours would put
  // them at 160 + 3072 = 3232.
  pixelsAt_ = size_t(headerSize) + size_t(colours) * 12;  // 12 bytes per XWD colour entry
  // A file shorter than all its rows counts as unreadable, so start() fails instead of leaving a
  // layout that points past the end.
  return bytes.size() >= pixelsAt_ + bytesPerLine_ * size_t(height_);
}

// Drops inherited settings that could send a client to another display server or make SDL choose
// other drivers, then points DISPLAY at this server.
Environment VirtualDisplay::clientEnvironment() const {
  Environment env = currentEnvironment();
  for (const char* inherited : {"XAUTHORITY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "SDL_AUDIODRIVER",
                                "SDL_RENDER_DRIVER", "SDL_FRAMEBUFFER_ACCELERATION"}) {
    env.erase(inherited);
  }
  env["DISPLAY"] = name_;
  return env;
}

std::string VirtualDisplay::xdotool(const std::vector<std::string>& args, bool* ok) const {
  std::vector<std::string> argv{"xdotool"};
  argv.insert(argv.end(), args.begin(), args.end());
  // Each call uses this same file for its output, so calls on one display must not overlap.
  const std::string out = workDir_ + "/xdotool.out";
  const int status = runToEnd(argv, clientEnvironment(), out, kToolSeconds);
  if (ok) *ok = status == 0;
  std::ifstream in(out);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text;
}

// Pixel words follow the byte order named in the header, unlike the header itself, which is always
// big-endian.
uint32_t VirtualDisplay::pixelValue(const unsigned char* p) const {
  return bigEndian_ ? bigEndianWord(p)
                    : uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | uint32_t(p[0]);
}

bool VirtualDisplay::pixel(int x, int y, ScreenPixel& out) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return false;
  std::ifstream in(screenFile_, std::ios::binary);
  unsigned char word[4];
  // Rows are bytesPerLine_ apart, which may exceed width * 4. With a stride of 2560, pixel (3, 2)
  // lies 2 * 2560 + 3 * 4 = 5132 bytes after pixelsAt_.
  in.seekg(std::streamoff(pixelsAt_ + size_t(y) * bytesPerLine_ + size_t(x) * 4));
  if (!in.read(reinterpret_cast<char*>(word), 4)) return false;
  const uint32_t value = pixelValue(word);
  out = {channel(value, redMask_), channel(value, greenMask_), channel(value, blueMask_)};
  return true;
}

// Keeps any row padding and the server's byte order, so the result suits comparing two screens
// more than reading colours.
std::vector<unsigned char> VirtualDisplay::screen() const {
  std::vector<unsigned char> bytes = readWholeFile(screenFile_);
  if (bytes.size() < pixelsAt_) return {};
  bytes.erase(bytes.begin(), bytes.begin() + std::ptrdiff_t(pixelsAt_));
  return bytes;
}

bool VirtualDisplay::picture(testsupport::Picture& out) const {
  const std::vector<unsigned char> bytes = readWholeFile(screenFile_);
  if (width_ <= 0 || bytes.size() < pixelsAt_ + bytesPerLine_ * size_t(height_)) return false;
  out.width = width_;
  out.height = height_;
  // Filling with 255 sets the alpha of each pixel; the loop then writes only the three colour
  // bytes.
  out.rgba.assign(size_t(width_) * size_t(height_) * 4, 255);
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      const uint32_t value = pixelValue(&bytes[pixelsAt_ + size_t(y) * bytesPerLine_ + size_t(x) * 4]);
      uint8_t* p = &out.rgba[(size_t(y) * size_t(width_) + size_t(x)) * 4];
      p[0] = uint8_t(channel(value, redMask_));
      p[1] = uint8_t(channel(value, greenMask_));
      p[2] = uint8_t(channel(value, blueMask_));
    }
  }
  return true;
}

bool VirtualDisplay::askToClose(const std::string& windowId) const {
  // The id is decimal text; strtoul gives 0 when there is no number, and 0 is refused before a
  // connection is opened.
  const unsigned long window = std::strtoul(windowId.c_str(), nullptr, 10);
  Display* display = window ? XOpenDisplay(name_.c_str()) : nullptr;
  if (!display) return false;
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  // With format 32, Xlib takes the data as longs, and WM_PROTOCOLS messages carry the protocol
  // atom first and a timestamp second.
  event.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  const bool sent = XSendEvent(display, window, False, NoEventMask, &event) != 0;
  // XSendEvent only queues the request, so this waits until the server has handled it before the
  // connection closes.
  XSync(display, False);
  XCloseDisplay(display);
  return sent;
}

// The bound is inclusive: with a tolerance of 8, an expected 100 accepts 92 to 108.
bool nearColour(const ScreenPixel& p, int r, int g, int b, int tolerance) {
  return std::abs(p.r - r) <= tolerance && std::abs(p.g - g) <= tolerance && std::abs(p.b - b) <= tolerance;
}
