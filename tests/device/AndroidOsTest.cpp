// os::AndroidOs against a real JVM running our test activity.
#include "device/AndroidOs.h"

#include <gtest/gtest.h>

#include <regex>
#include <thread>

#include "JavaVm.h"
#include "core/Ads.h"
#include "core/DeploymentSettings.h"

using os::AndroidOs;

namespace {

// JNI's FindClass wants slashes between package names, while the deployment setting below is given
// the dotted form.
constexpr const char* kActivity = "net/quorvane/kestrune/TestActivity";

// The name goes into the XML unescaped, so it must not contain markup characters.
void useActivity(const std::string& className) {
  quorvane::DeploymentSettings::shared().loadText(
      "<deployment><androidActivityClass>" + className + "</androidActivityClass></deployment>");
}

}  // namespace

class AndroidOsTest : public ::testing::Test {
 protected:
  // env() also hands the JVM to AndroidOs, which TearDown takes away again. The Java class keeps
  // its static fields between tests because the process has one JVM, hence the reset before each
  // test.
  void SetUp() override {
    env_ = testjvm::env();
    ASSERT_NE(env_, nullptr) << testjvm::startError();
    testjvm::callStaticVoid(env_, kActivity, "reset");
    useActivity("net.quorvane.kestrune.TestActivity");
  }
  // Runs even when SetUp failed, so env_ may be null here. A pending Java exception is reported
  // first and then cleared, as it would otherwise spoil the next test's JNI calls.
  void TearDown() override {
    quorvane::DeploymentSettings::shared().clear();
    if (env_) {
      EXPECT_FALSE(env_->ExceptionCheck()) << "a Java exception was left pending";
      env_->ExceptionClear();
    }
    os::AndroidOs::setJavaVM(nullptr);
    Ads::useNetwork(nullptr);
  }

  JNIEnv* env_ = nullptr;
};

// The texts mix characters of two, three and four UTF-8 bytes. The four-byte one matters most:
// U+1F98A must arrive as F0 9F A6 8A, whereas JNI's own modified UTF-8 would give two three-byte
// surrogates.
TEST_F(AndroidOsTest, TextResultsArriveAsUtf8) {
  EXPECT_EQ(AndroidOs::deviceUniqueId(), "id-\u00e9\u00e8-\u4e2d\u6587-\U0001F98A");
  EXPECT_EQ(AndroidOs::deviceName(), "Pixel \u00c9t\u00e9 \u0424\u043e\u043a\u0441");
  EXPECT_EQ(AndroidOs::userAgent(), "Mozilla/5.0 (Linux; Android 14) \u2603");
  const std::string uuid = AndroidOs::createGUID();
  EXPECT_TRUE(std::regex_match(uuid, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")))
      << uuid;
  // The counter shows that the id came from Java, and from a single call.
  EXPECT_EQ(testjvm::staticInt(env_, kActivity, "uuidCalls"), 1);
}

// D83E and DD8A would form U+1F98A side by side, but the b between them leaves each unpaired. Each
// must turn into its own U+FFFD while the letters around them stay.
TEST_F(AndroidOsTest, ALoneSurrogateFromJavaBecomesTheReplacementCharacter) {
  const jchar broken[] = {u'a', 0xD83E, u'b', 0xDD8A};
  jstring text = env_->NewString(broken, 4);
  jclass cls = env_->FindClass(kActivity);
  // The static field keeps the string alive, so the local references can be dropped before
  // userAgent() reads it.
  env_->SetStaticObjectField(cls, env_->GetStaticFieldID(cls, "userAgentOverride", "Ljava/lang/String;"), text);
  env_->DeleteLocalRef(cls);
  env_->DeleteLocalRef(text);
  EXPECT_EQ(AndroidOs::userAgent(), "a\uFFFDb\uFFFD");
}

TEST_F(AndroidOsTest, TextArgumentsReachJavaAsUtf16) {
  AndroidOs::openUrl("https://example.invalid/caf\u00e9?q=\U0001F98A");
  EXPECT_EQ(testjvm::staticString(env_, kActivity, "lastUrl"), u"https://example.invalid/caf\u00e9?q=\U0001F98A");

  // The byte FF can never occur in UTF-8. It becomes one U+FFFD and the text after it is kept.
  AndroidOs::openUrl("bad \xff byte");
  EXPECT_EQ(testjvm::staticString(env_, kActivity, "lastUrl"), u"bad \uFFFD byte");

  AndroidOs::sendEmail("support@example.invalid", "Sujet \u00e9t\u00e9", "\u4e2d\u6587 body", "extra \u2603");
  const std::u16string expected[] = {u"support@example.invalid", u"Sujet \u00e9t\u00e9", u"\u4e2d\u6587 body",
                                     u"extra \u2603"};
  for (int i = 0; i < 4; ++i) {
    // Starts as true so that the check below passes only if staticStringAt really found an
    // element.
    bool isNull = true;
    EXPECT_EQ(testjvm::staticStringAt(env_, kActivity, "lastEmail", i, &isNull), expected[i]) << i;
    EXPECT_FALSE(isNull) << i;
  }
}

// staticStringAt returns an empty text for a null element too, so comparing texts alone would pass
// for null; the isNull check is what tells the two apart.
TEST_F(AndroidOsTest, NullEmailTextsAreSentAsEmptyTexts) {
  AndroidOs::sendEmail("support@example.invalid", nullptr, "", nullptr);
  const std::u16string expected[] = {u"support@example.invalid", u"", u"", u""};
  for (int i = 0; i < 4; ++i) {
    bool isNull = true;
    EXPECT_EQ(testjvm::staticStringAt(env_, kActivity, "lastEmail", i, &isNull), expected[i]) << i;
    EXPECT_FALSE(isNull) << "text " << i << " reached Java as null";
  }
}

// With movieReady still false after the reset, playMovie() must refuse. The final count of 1 shows
// that only the second call started a movie.
TEST_F(AndroidOsTest, MovieCallsReturnWhatJavaSays) {
  EXPECT_FALSE(AndroidOs::isAvailableMovie());
  EXPECT_FALSE(AndroidOs::playMovie());
  testjvm::setStaticBool(env_, kActivity, "movieReady", true);
  EXPECT_TRUE(AndroidOs::isAvailableMovie());
  EXPECT_TRUE(AndroidOs::playMovie());
  EXPECT_EQ(testjvm::staticInt(env_, kActivity, "moviesStarted"), 1);
}

// The network the device layer hands the ads: the ads ask Java through it,
// and handing none back gives the desktop's (switched off) stand-in.
TEST_F(AndroidOsTest, TheAdsHandedTheJavaNetworkAskJava) {
  testjvm::setStaticBool(env_, kActivity, "movieReady", true);
  EXPECT_FALSE(Ads::isAvailableMovie());
  Ads::useNetwork(&AndroidOs::videoNetwork());
  EXPECT_TRUE(Ads::isAvailableMovie());
  EXPECT_TRUE(Ads::playMovie());
  EXPECT_EQ(testjvm::staticInt(env_, kActivity, "moviesStarted"), 1);
  Ads::useNetwork(nullptr);
  EXPECT_FALSE(Ads::isAvailableMovie());
  EXPECT_FALSE(Ads::playMovie());
  // Still 1: the refused call after the network was taken back did not reach Java.
  EXPECT_EQ(testjvm::staticInt(env_, kActivity, "moviesStarted"), 1);
}

// Methods that are missing, have another shape, are not static or throw;
// classes that do not exist; no class configured; no JVM at all.
TEST_F(AndroidOsTest, CallsThatCannotBeMadeGiveEmptyTextAndFalse) {
  const struct {
    const char* name;
    std::string activity;
    bool withVm;
  } cases[] = {
      {"methods missing or of another shape", "net.quorvane.kestrune.BareActivity", true},
      {"class not found", "net/quorvane/kestrune/NoSuchActivity", true},
      {"no class configured", "", true},
      {"no virtual machine", "net.quorvane.kestrune.TestActivity", false},
  };
  // Each case runs the whole set of calls. The text and movie calls must give their empty results,
  // and the two void calls must simply return.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    useActivity(c.activity);
    // Only AndroidOs loses the JVM; it keeps running, so env_ stays usable for the exception check
    // below.
    if (!c.withVm) AndroidOs::setJavaVM(nullptr);
    EXPECT_EQ(AndroidOs::deviceUniqueId(), "");
    EXPECT_EQ(AndroidOs::deviceName(), "");
    EXPECT_EQ(AndroidOs::userAgent(), "");
    EXPECT_EQ(AndroidOs::createGUID(), "");
    EXPECT_FALSE(AndroidOs::isAvailableMovie());
    EXPECT_FALSE(AndroidOs::playMovie());
    AndroidOs::openUrl("https://example.invalid/");
    AndroidOs::sendEmail("a@example.invalid", "s", "b", nullptr);
    EXPECT_FALSE(env_->ExceptionCheck());
    testjvm::env();  // the VM back for the next case
  }
  bool isNull = false;
  // lastUrl was reset in SetUp and belongs to TestActivity, so a null here proves that none of the
  // openUrl calls fell back to that class.
  testjvm::staticString(env_, kActivity, "lastUrl", &isNull);
  EXPECT_TRUE(isNull) << "a call reached the wrong activity";
}

// A JNIEnv belongs to one thread, so the worker cannot borrow env_; the call has to obtain an
// environment for the new thread itself.
TEST_F(AndroidOsTest, AThreadTheVmDoesNotKnowIsAttachedForTheCall) {
  std::string name;
  bool attachedAfter = true;
  std::thread worker([&] {
    name = AndroidOs::deviceName();
    void* env = nullptr;
    // GetEnv only looks up the calling thread's state and never attaches it, so the question does
    // not change the answer.
    attachedAfter = testjvm::vm()->GetEnv(&env, JNI_VERSION_1_6) == JNI_OK;
  });
  // Joining first makes the worker's writes to name and attachedAfter visible here.
  worker.join();
  EXPECT_EQ(name, "Pixel \u00c9t\u00e9 \u0424\u043e\u043a\u0441");
  EXPECT_TRUE(attachedAfter);
}
