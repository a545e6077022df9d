#pragma once
// Text, number, time and random helpers used all over the game.
#include <ctime>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace engine {
class Node;
}

namespace quorvane {

using PointF = engine::Vec2;
using SizeF = engine::Size;
using RectF = engine::Rect;

class Utility {
 public:
  // --- splitting: empty fields are kept ---------------------------------
  static std::vector<std::string> split(const std::string& text, char sep);
  // The empty text gives an empty list; every field is read as toInt.
  static std::vector<int> split2ArrInt(const std::string& text, char sep);
  // Pieces that do not hold exactly two ints are skipped.
  static std::vector<PointF> split2ArrPoint(const std::string& text, char pointSep, char xySep);
  static PointF split2Point(const std::string& text, char sep);

  // --- joining ----------------------------------------------------------
  static std::string arr2String(const std::vector<int>& values, char sep);
  static std::string arr2String(const std::vector<std::string>& values, char sep);

  // --- printf into fixed buffers; longer results are cut ----------------
  static std::string formatShortString(const char* fmt, ...) __attribute__((format(printf, 1, 2)));  // 49 bytes
  static std::string formatString(const char* fmt, ...) __attribute__((format(printf, 1, 2)));       // 253 bytes
  static std::string formatLongString(const char* fmt, ...) __attribute__((format(printf, 1, 2)));   // 9999 bytes

  // --- numbers ----------------------------------------------------------
  static std::string toString(int value);
  static std::string toString(float value);  // "%f", at most 19 bytes
  static int toInt(const std::string& text);
  static float toFloat(const std::string& text);
  static float abs(float x);
  // Halves go away from zero.
  static int round(float x);

  // --- text -------------------------------------------------------------
  static std::string toUpper(const std::string& text);  // ASCII bytes only
  static std::string ltrim(const std::string& text);    // spaces (0x20) only
  static std::string rtrim(const std::string& text);
  static std::string trim(const std::string& text);
  // One wide character per byte, bytes read as signed.
  static std::wstring str2wstr(const std::string& text);
  static std::string wstr2str(const std::wstring& text);
  // UTF-16 code units. Throws std::logic_error("not a UTF-8 string") on
  // malformed input: the one operation of the game that throws.
  static std::wstring utf8_to_utf16(const std::string& text);

  // --- url encoding -------------------------------------------------------
  static std::string urlChar2Hex(unsigned char byte);
  static std::string urlEncode(const std::string& text);

  // --- time, random, identifiers ------------------------------------------
  static std::tm getCurrentTime();
  static double getTimeTick();
  static long random(long n);          // 0 .. n-1
  static long random(long a, long b);  // a .. b-1
  // Makes the random sequence repeatable (the desktop program's --seed).
  static void seedRandom(long seed);
  static std::string createGUID();

  // --- points -------------------------------------------------------------
  static float multiplyScalar(PointF p, PointF q);
  static PointF ccpCenter(SizeF size);
  static PointF convertPoint(const engine::Node* fromNode, const engine::Node* toNode, PointF p);
};

}  // namespace quorvane
