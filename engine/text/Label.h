#pragma once
// A label drawn with a bitmap font: UTF-8 text, optional wrap width, one
// alignment for every line.
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"
#include "engine/text/BitmapFont.h"
#include "engine/text/TextLayout.h"

namespace engine {


class Label : public Node {
 public:
  // Null when the font is missing or corrupt. `width` > 0 wraps.
  static Label* create(const std::string& fntPath, const std::string& text, float width = 0,
                       TextAlign align = TextAlign::Left);
  static Label* createWithFont(BitmapFont* font, const std::string& text, float width = 0,
                               TextAlign align = TextAlign::Left);
  // A label with no font yet; it shows nothing until setFontFile succeeds.
  static Label* create();
  ~Label() override;

  bool init() override;
  // Switches to the font at `path` (through the font cache), keeping the
  // text; false and unchanged when it cannot be read.
  bool setFontFile(const std::string& fntPath);
  void setFont(BitmapFont* font);
  BitmapFont* font() const { return font_.get(); }

  void setString(const std::string& text);
  const std::string& string() const { return text_; }
  // Wrap width in the label's own pixels; 0 lays each paragraph on one line.
  void setWidth(float width);
  float width() const { return width_; }
  void setAlignment(TextAlign align);
  TextAlign alignment() const { return align_; }
  // Asks for a font size: the glyphs scale by size / the font's own size.
  void setFontSize(float size);
  void setFontScale(float scale);
  float fontScale() const { return fontScale_; }

  size_t lineCount() const { return lines_.size(); }
  std::string line(size_t index) const;  // UTF-8, as laid out
  float lineWidth(size_t index) const;   // label pixels
  float lineOffset(size_t index) const;  // x where the line starts after alignment

  void draw(Canvas& canvas, const Affine& world, uint8_t opacity) override;

 protected:
  Label() = default;
  friend struct NodeFactory;

 private:
  struct Quad {
    Rect box;  // label space, y up
    float u0, v0, u1, v1;
    int page;
  };
  void layout();
  std::u32string printable(const std::u32string& text) const;

  RefPtr<BitmapFont> font_;
  std::string text_;
  float width_ = 0;
  TextAlign align_ = TextAlign::Left;
  float fontScale_ = 1;
  float fontSize_ = 0;  // asked-for size, 0 when a scale was set instead
  std::vector<std::u32string> lines_;
  std::vector<float> lineWidths_;
  std::vector<float> lineOffsets_;
  std::vector<Quad> quads_;
};

}  // namespace engine
