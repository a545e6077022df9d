#pragma once
// A label drawn with a TrueType font (SDL_ttf). The text is rendered white
// into one texture and tinted with the label's colour when drawn.
#include <string>

#include "engine/base/Ref.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/text/TextLayout.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

class TtfLabel : public Node {
 public:
  // `fontPath` goes through the file search paths. Null when the font is
  // missing or unreadable. `width` > 0 wraps.
  static TtfLabel* create(const std::string& text, const std::string& fontPath, float fontSize,
                          float width = 0, TextAlign align = TextAlign::Left);
  ~TtfLabel() override;
  bool initWithFont(const std::string& fontPath, float fontSize);

  virtual void setString(const std::string& text);
  virtual const std::string& string() const { return shown_; }
  void setFontSize(float size);
  float fontSize() const { return fontSize_; }
  void setWidth(float width);
  float width() const { return width_; }
  void setAlignment(TextAlign align);
  TextAlign alignment() const { return align_; }

  size_t lineCount() const { return lineCount_; }
  Texture* texture() const { return texture_.get(); }
  // How many times the text went through SDL_ttf (re-rendering is not free).
  unsigned renderCount() const { return renders_; }

  void draw(Canvas& canvas, const Affine& world, uint8_t opacity) override;

 protected:
  TtfLabel() = default;
  friend struct NodeFactory;
  using Node::init;
  bool init(const std::string& text, const std::string& fontPath, float fontSize, float width,
            TextAlign align);
  // What is on screen; subclasses may show something other than string().
  void show(const std::string& text);
  const std::string& shownText() const { return shown_; }
  virtual Color3 drawColor() const { return color(); }

 private:
  void render();

  TTF_Font* font_ = nullptr;
  float fontSize_ = 0;
  std::string shown_;
  float width_ = 0;
  TextAlign align_ = TextAlign::Left;
  size_t lineCount_ = 0;
  Size textureSize_;
  RefPtr<Texture> texture_;
  unsigned renders_ = 0;
};

}  // namespace engine
