#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "FontFixture.h"
#include "RecordingBackend.h"
#include "engine/base/Ref.h"
#include "engine/core/Director.h"
#include "engine/render/Canvas.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"
#include "engine/text/TextField.h"
#include "engine/text/TtfLabel.h"

using namespace engine;
using fontfixture::TempFolder;

namespace {

// The game's own TrueType font, copied into the test's folder.
const std::string kShippedFont = std::string(KESTRUNE_SOURCE_DIR) + "/assets/fonts/arial.ttf";

class TtfTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::ifstream in(kShippedFont, std::ios::binary);
    ASSERT_TRUE(in) << kShippedFont;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    folder.write("fonts/arial.ttf", bytes.str());
    folder.write("fonts/broken.ttf", "not a font, only some bytes");
  }
  void TearDown() override {
    ReleasePool::get().drain();
    Director::get().shutdown();
  }
  RecordingBackend* useRecordingBackend() {
    auto backend = std::make_unique<RecordingBackend>();
    RecordingBackend* raw = backend.get();
    Director::get().setBackend(std::move(backend));
    return raw;
  }
  static std::vector<Vertex> drawn(Node* node, RecordingBackend& backend) {
    backend.batches.clear();
    Canvas canvas(&backend);
    node->draw(canvas, Affine::identity(), 255);
    canvas.flush();
    return backend.allVertices();
  }
  TempFolder folder;
};

}  // namespace

TEST_F(TtfTest, RendersTextIntoATextureOfItsSize) {
  TtfLabel* label = TtfLabel::create("Hello", "fonts/arial.ttf", 28);
  ASSERT_NE(label, nullptr);
  const Size size = label->contentSize();
  EXPECT_GT(size.width, 40);
  EXPECT_GT(size.height, 20);
  EXPECT_EQ(label->lineCount(), 1u);
  ASSERT_NE(label->texture(), nullptr);
  EXPECT_EQ(label->texture()->width(), static_cast<int>(std::ceil(size.width)));
  EXPECT_EQ(label->texture()->height(), static_cast<int>(size.height));
}

TEST_F(TtfTest, MissingOrBrokenFontsGiveNull) {
  EXPECT_EQ(TtfLabel::create("x", "fonts/absent.ttf", 28), nullptr);
  EXPECT_EQ(TtfLabel::create("x", "fonts/broken.ttf", 28), nullptr);
  EXPECT_EQ(TtfLabel::create("x", "fonts/arial.ttf", 0), nullptr);
  EXPECT_EQ(TtfLabel::create("x", "../fonts/arial.ttf", 28), nullptr);
  EXPECT_EQ(TextField::create("name", "fonts/absent.ttf", 28), nullptr);
}

TEST_F(TtfTest, WrapsAndRerendersOnlyOnChange) {
  TtfLabel* one = TtfLabel::create("Hello", "fonts/arial.ttf", 20);
  TtfLabel* label = TtfLabel::create("one two three four five six", "fonts/arial.ttf", 20, 90,
                                     TextAlign::Center);
  ASSERT_NE(one, nullptr);
  ASSERT_NE(label, nullptr);
  EXPECT_GT(label->lineCount(), 2u);
  EXPECT_FLOAT_EQ(label->contentSize().width, 90);
  EXPECT_FLOAT_EQ(label->contentSize().height,
                  one->contentSize().height * static_cast<float>(label->lineCount()));

  const unsigned renders = one->renderCount();
  one->setString("Hello");
  EXPECT_EQ(one->renderCount(), renders);
  one->setString("Hello\nthere");
  EXPECT_EQ(one->renderCount(), renders + 1);
  EXPECT_EQ(one->lineCount(), 2u);
  const float twoLines = one->contentSize().height;
  one->setFontSize(40);
  EXPECT_GT(one->contentSize().height, twoLines * 1.5f);
}

TEST_F(TtfTest, DrawsOneQuadTintedWithColourAndOpacity) {
  RecordingBackend* backend = useRecordingBackend();
  TtfLabel* label = TtfLabel::create("Hi", "fonts/arial.ttf", 20);
  ASSERT_NE(label, nullptr);
  label->setColor({200, 100, 0});
  backend->batches.clear();
  Canvas canvas(backend);
  label->draw(canvas, Affine::translation(10, 20), 77);
  canvas.flush();
  const std::vector<Vertex> v = backend->allVertices();
  ASSERT_EQ(v.size(), 4u);
  EXPECT_EQ(backend->batches[0].texture, label->texture());
  EXPECT_EQ(v[0].color, (Color4{200, 100, 0, 77}));
  EXPECT_EQ(v[0].pos, Vec2(10, 20));
  EXPECT_EQ(v[3].pos, Vec2(10 + label->texture()->width(), 20 + label->texture()->height()));
  EXPECT_EQ(v[0].uv, Vec2(0, 1));
}

TEST_F(TtfTest, FieldShowsPlaceholderInItsDimColourWhileEmpty) {
  RecordingBackend* backend = useRecordingBackend();
  TextField* field = TextField::create("Your name", "fonts/arial.ttf", 28);
  ASSERT_NE(field, nullptr);
  field->setColor({255, 255, 255});
  field->setPlaceholderColor({90, 90, 90});
  EXPECT_EQ(field->string(), "");
  const float placeholderWidth = field->contentSize().width;
  EXPECT_GT(placeholderWidth, 50);
  std::vector<Vertex> v = drawn(field, *backend);
  ASSERT_EQ(v.size(), 4u);
  EXPECT_EQ(v[0].color, (Color4{90, 90, 90, 255}));

  field->setString("Al");
  EXPECT_EQ(field->string(), "Al");
  EXPECT_LT(field->contentSize().width, placeholderWidth);
  v = drawn(field, *backend);
  ASSERT_EQ(v.size(), 4u);
  EXPECT_EQ(v[0].color, (Color4{255, 255, 255, 255}));

  field->setString("");
  EXPECT_FLOAT_EQ(field->contentSize().width, placeholderWidth);
}

TEST_F(TtfTest, FieldEditsWholeCharactersWithinItsLimit) {
  TextField* field = TextField::create("code", "fonts/arial.ttf", 28);
  ASSERT_NE(field, nullptr);
  field->insertText("h\xC3\xA9");
  field->insertText("\xE4\xBD\xA0");
  EXPECT_EQ(field->string(), "h\xC3\xA9\xE4\xBD\xA0");
  field->deleteBackward();
  EXPECT_EQ(field->string(), "h\xC3\xA9");
  field->insertText("\b");
  EXPECT_EQ(field->string(), "h");
  field->insertText("a\nb\tc");
  EXPECT_EQ(field->string(), "habc") << "a one-line field keeps no control characters";
  field->deleteBackward();
  field->deleteBackward();
  field->deleteBackward();
  field->deleteBackward();
  field->deleteBackward();  // one more than there is
  EXPECT_EQ(field->string(), "");

  field->setMaxLength(3);
  field->insertText("ab\xC3\xA9xyz");
  EXPECT_EQ(field->string(), "ab\xC3\xA9");
  field->insertText("q");
  EXPECT_EQ(field->string(), "ab\xC3\xA9");
  field->setMaxLength(2);
  EXPECT_EQ(field->string(), "ab");
  field->setString("longer text");
  EXPECT_EQ(field->string(), "lo");
}

TEST_F(TtfTest, KeyboardAttachesDetachesAndLetsGoOfADeadField) {
  RecordingBackend* backend = useRecordingBackend();
  Director& director = Director::get();
  TextField* field = TextField::create("code", "fonts/arial.ttf", 28);
  TextField* other = TextField::create("name", "fonts/arial.ttf", 28);
  ASSERT_NE(field, nullptr);
  ASSERT_NE(other, nullptr);

  field->attachKeyboard();
  EXPECT_EQ(director.textTarget(), field);
  EXPECT_TRUE(field->keyboardAttached());
  EXPECT_EQ(backend->textInputStarts, 1);
  other->detachKeyboard();  // not attached: changes nothing
  EXPECT_EQ(director.textTarget(), field);
  EXPECT_EQ(backend->textInputStops, 0);
  field->detachKeyboard();
  EXPECT_EQ(director.textTarget(), nullptr);
  EXPECT_EQ(backend->textInputStops, 1);

  other->attachKeyboard();
  ReleasePool::get().drain();  // both fields die
  EXPECT_EQ(director.textTarget(), nullptr);
  EXPECT_EQ(backend->textInputStops, 2) << "a dead field closes the keyboard";
}

TEST_F(TtfTest, DirectorDeliversTypedTextToTheAttachedField) {
  useRecordingBackend();
  Director& director = Director::get();
  Scene* scene = Scene::create();
  ASSERT_NE(scene, nullptr);
  TextField* field = TextField::create("code", "fonts/arial.ttf", 28);
  ASSERT_NE(field, nullptr);
  scene->add(field);
  director.runScene(scene);
  director.stepFrame(1.0f / 60);
  field->attachKeyboard();

  director.push({InputEvent::Kind::Text, {}, 0, "ab"});
  director.push({InputEvent::Kind::Text, {}, 0, "\xC3\xA9"});
  director.stepFrame(1.0f / 60);
  EXPECT_EQ(field->string(), "ab\xC3\xA9");
  director.push({InputEvent::Kind::Text, {}, 0, "\b"});
  director.stepFrame(1.0f / 60);
  EXPECT_EQ(field->string(), "ab");

  field->detachKeyboard();
  director.push({InputEvent::Kind::Text, {}, 0, "zz"});
  director.stepFrame(1.0f / 60);
  EXPECT_EQ(field->string(), "ab");

  field->attachKeyboard();
  field->removeFromParent();  // leaving the scene lets go of the keyboard
  EXPECT_EQ(director.textTarget(), nullptr);
  director.push({InputEvent::Kind::Text, {}, 0, "zz"});
  director.stepFrame(1.0f / 60);
}
