#pragma once
// The device layer on Android: every answer comes from a static method of
// the app's Java activity, looked up by name and signature on each call. The
// activity's class is a deployment setting ("androidActivityClass", with
// dots or slashes). A call that cannot be made gives the empty text or false.
// Calls into Java are made on the main thread.
#include <jni.h>

#include <string>

class VideoNetwork;

namespace os {

class AndroidOs {
 public:
  // The virtual machine the library runs in; set from JNI_OnLoad on a
  // device, by the test harness elsewhere. Null makes every call empty.
  static void setJavaVM(JavaVM* vm);
  static JavaVM* javaVM();

  static std::string deviceUniqueId();
  static std::string deviceName();
  static std::string userAgent();
  static std::string createGUID();
  static void openUrl(const std::string& url);
  // A null text is sent as the empty text.
  static void sendEmail(const char* to, const char* subject, const char* body, const char* extra);

  // The rewarded-video network.
  static bool isAvailableMovie();
  static bool playMovie();
  // The same as the ads take it (handed to them from JNI_OnLoad). The Java
  // side reports a watched video through the exported function below.
  static VideoNetwork& videoNetwork();

  // Text conversions at the border (bad input becomes U+FFFD, never a throw).
  static std::string toUtf8(JNIEnv* env, jstring text);
  static jstring newJavaString(JNIEnv* env, const std::string& utf8);
};

}  // namespace os

// The Java side reports a finished rewarded video (any Java thread).
extern "C" JNIEXPORT void JNICALL Java_net_quorvane_ads_AdsManager_callRewardedCoins(
    JNIEnv* env, jclass cls, jint amount, jstring type);
