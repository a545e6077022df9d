/*
 * Bridges C++ and the app's Java activity through JNI. An outgoing call builds a StaticMethod,
 * which gets the thread's JNIEnv, finds the class and method afresh, and tests false if a step
 * fails; otherwise the call is made and any exception cleared. Text crosses as UTF-16, converted
 * by toUtf8() and newJavaString(). Rewards come the other way, through the exported function into
 * Ads::rewardedCoins(). The outgoing calls share g_vm, which must be set before the first of them.
 */
#include "device/AndroidOs.h"

#include <cstdio>
#include <utility>

#include "core/Ads.h"
#include "core/DeploymentSettings.h"
#include "core/VideoNetwork.h"
#include "engine/text/Utf8.h"

#if defined(__ANDROID__)
#include <android/log.h>
#endif

namespace os {

namespace {

// JNI signatures: no arguments, returning a String here and a boolean below. GetStaticMethodID
// matches them exactly.
constexpr const char* kStringResult = "()Ljava/lang/String;";
constexpr const char* kBoolResult = "()Z";

JavaVM* g_vm = nullptr;

// The one line the game writes.
void logLine(const char* line) {
#if defined(__ANDROID__)
  __android_log_write(ANDROID_LOG_DEBUG, "kestrune", line);
#else
  std::fprintf(stderr, "%s\n", line);
#endif
}

// A thread we attached to the VM is detached again when it ends: Android
// aborts the app when an attached native thread exits.
struct AttachedThread {
  JavaVM* vm = nullptr;
  ~AttachedThread() {
    if (vm) vm->DetachCurrentThread();
  }
};
// Its vm stays null on threads that were already attached, so the destructor detaches only those
// that currentEnv() attached itself.
thread_local AttachedThread t_attached;

JNIEnv* currentEnv() {
  if (!g_vm) return nullptr;
  void* env = nullptr;
  const jint rc = g_vm->GetEnv(&env, JNI_VERSION_1_6);
  if (rc == JNI_OK) return static_cast<JNIEnv*>(env);
  // Attaching helps only a detached thread; other errors, such as an unsupported version, give
  // null.
  if (rc != JNI_EDETACHED) return nullptr;
  JNIEnv* attached = nullptr;
#if defined(__ANDROID__)
  // Android's jni.h takes a JNIEnv** here and the desktop JDK's a void**, hence the cast in the
  // other branch.
  if (g_vm->AttachCurrentThread(&attached, nullptr) != JNI_OK) return nullptr;
#else
  if (g_vm->AttachCurrentThread(reinterpret_cast<void**>(&attached), nullptr) != JNI_OK) return nullptr;
#endif
  t_attached.vm = g_vm;
  return attached;
}

// A missing class or method, or a Java side that throws, must end the call
// quietly: a pending exception would poison every later JNI call.
bool clearedException(JNIEnv* env) {
  if (!env->ExceptionCheck()) return false;
  env->ExceptionClear();
  return true;
}

// FindClass wants slashes; the setting may be written with dots.
std::string activityClassName() {
  std::string name = quorvane::DeploymentSettings::shared().androidActivityClass();
  for (char& c : name) {
    if (c == '.') c = '/';
  }
  return name;
}

// A local reference that is deleted when it goes.
template <class T>
class LocalRef {
 public:
  // env may be null when ref is, since env_ is used only to delete a reference.
  LocalRef(JNIEnv* env, T ref) : env_(env), ref_(ref) {}
  ~LocalRef() {
    if (ref_) env_->DeleteLocalRef(ref_);
  }
  LocalRef(const LocalRef&) = delete;
  LocalRef& operator=(const LocalRef&) = delete;
  T get() const { return ref_; }

 private:
  JNIEnv* env_;
  T ref_;
};

// One static method of the activity, looked up for one call.
class StaticMethod {
 public:
  StaticMethod(const char* name, const char* signature)
      : env_(currentEnv()), class_(env_, findClass(env_)) {
    // A null env_ also ends here, because findClass() then gives no class.
    if (!class_.get()) return;
    method_ = env_->GetStaticMethodID(class_.get(), name, signature);
    if (clearedException(env_)) method_ = nullptr;
  }
  explicit operator bool() const { return method_ != nullptr; }
  JNIEnv* env() const { return env_; }
  jclass cls() const { return class_.get(); }
  jmethodID id() const { return method_; }

 private:
  static jclass findClass(JNIEnv* env) {
    if (!env) return nullptr;
    const std::string name = activityClassName();
    if (name.empty()) return nullptr;
    jclass found = env->FindClass(name.c_str());
    if (clearedException(env)) return nullptr;
    return found;
  }

  // Declared before class_, because members are initialised in declaration order and class_ is
  // built from env_.
  JNIEnv* env_;
  LocalRef<jclass> class_;
  jmethodID method_ = nullptr;
};

std::string callString(const char* name) {
  StaticMethod method(name, kStringResult);
  if (!method) return {};
  JNIEnv* env = method.env();
  LocalRef<jstring> result(env, static_cast<jstring>(env->CallStaticObjectMethod(method.cls(), method.id())));
  // The result of a call that threw means nothing, and toUtf8() makes further JNI calls, so the
  // exception is cleared first.
  if (clearedException(env)) return {};
  return AndroidOs::toUtf8(env, result.get());
}

bool callBool(const char* name) {
  StaticMethod method(name, kBoolResult);
  if (!method) return false;
  JNIEnv* env = method.env();
  const jboolean result = env->CallStaticBooleanMethod(method.cls(), method.id());
  if (clearedException(env)) return false;
  return result == JNI_TRUE;
}

// Java strings for a call; false when one could not be made.
template <size_t N>
bool makeStrings(JNIEnv* env, const char* const (&texts)[N], jstring (&out)[N]) {
  // A failure does not stop the loop: each slot is set to a reference or null, which
  // deleteStrings() can take.
  bool ok = true;
  for (size_t i = 0; i < N; ++i) {
    out[i] = AndroidOs::newJavaString(env, texts[i] ? texts[i] : "");
    if (!out[i]) ok = false;
  }
  return ok;
}

template <size_t N>
void deleteStrings(JNIEnv* env, jstring (&strings)[N]) {
  for (jstring s : strings) {
    if (s) env->DeleteLocalRef(s);
  }
}

// Code points from 0x10000 up become a surrogate pair: 0x1F600 less 0x10000 is 0xF600, whose top
// bits 0x3D give 0xD83D and whose low ten, 0x200, give 0xDE00.
void appendUtf16(std::u16string& out, char32_t cp) {
  if (cp < 0x10000) {
    out.push_back(static_cast<char16_t>(cp));
    return;
  }
  cp -= 0x10000;
  out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
  out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
}

bool isHighSurrogate(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool isLowSurrogate(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

}  // namespace

void AndroidOs::setJavaVM(JavaVM* vm) { g_vm = vm; }
JavaVM* AndroidOs::javaVM() { return g_vm; }

std::string AndroidOs::deviceUniqueId() { return callString("deviceUniqueId"); }
std::string AndroidOs::deviceName() { return callString("deviceName"); }
std::string AndroidOs::userAgent() { return callString("userAgent"); }
std::string AndroidOs::createGUID() { return callString("createUUID"); }

void AndroidOs::openUrl(const std::string& url) {
  StaticMethod method("openURL", "(Ljava/lang/String;)V");
  if (!method) return;
  JNIEnv* env = method.env();
  LocalRef<jstring> text(env, newJavaString(env, url));
  if (!text.get()) return;
  env->CallStaticVoidMethod(method.cls(), method.id(), text.get());
  clearedException(env);
}

void AndroidOs::sendEmail(const char* to, const char* subject, const char* body, const char* extra) {
  StaticMethod method("sendEmail",
                      "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V");
  if (!method) return;
  JNIEnv* env = method.env();
  const char* const texts[4] = {to, subject, body, extra};
  jstring strings[4] = {};
  if (makeStrings(env, texts, strings)) {
    env->CallStaticVoidMethod(method.cls(), method.id(), strings[0], strings[1], strings[2], strings[3]);
    clearedException(env);
  }
  // Runs after a failure too, as some of the four may have been made. On a thread that does not
  // return to Java, local references would otherwise pile up.
  deleteStrings(env, strings);
}

// Java methods are looked up by exact spelling, so this string can change only together with the
// Java side.
bool AndroidOs::isAvailableMovie() { return callBool("isAvailabelMovie"); }
bool AndroidOs::playMovie() { return callBool("playMovie"); }

namespace {

// The reward comes back through the exported function, not the reporter:
// the Java side may report on a thread of its own at any time.
class JavaVideoNetwork final : public VideoNetwork {
 public:
  bool isAvailable() const override { return AndroidOs::isAvailableMovie(); }
  // The reporter is dropped. True says only that the Java call returned true, not that a reward is
  // due.
  bool play(Reporter) override { return AndroidOs::playMovie(); }
};

}  // namespace

VideoNetwork& AndroidOs::videoNetwork() {
  // A function static, so the pointer that JNI_OnLoad hands to the ads stays valid after it
  // returns.
  static JavaVideoNetwork network;
  return network;
}

std::string AndroidOs::toUtf8(JNIEnv* env, jstring text) {
  if (!env || !text) return {};
  const jsize length = env->GetStringLength(text);
  const jchar* units = env->GetStringChars(text, nullptr);
  if (!units) {
    clearedException(env);
    return {};
  }
  std::string out;
  out.reserve(static_cast<size_t>(length));
  for (jsize i = 0; i < length; ++i) {
    const char16_t u = units[i];
    // The bound is tested before units[i + 1] is read, so a high half at the very end falls to the
    // next branch. The pair 0xD83D 0xDE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
    if (isHighSurrogate(u) && i + 1 < length && isLowSurrogate(units[i + 1])) {
      const char16_t low = units[++i];
      engine::appendUtf8(out, 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (low - 0xDC00));
    } else if (isHighSurrogate(u) || isLowSurrogate(u)) {
      engine::appendUtf8(out, engine::kReplacementChar);  // a lone half of a pair
    } else {
      engine::appendUtf8(out, u);
    }
  }
  // A successful GetStringChars must be paired with this release; units may not be read after it.
  env->ReleaseStringChars(text, units);
  return out;
}

jstring AndroidOs::newJavaString(JNIEnv* env, const std::string& utf8) {
  if (!env) return nullptr;
  std::u16string units;
  for (char32_t cp : engine::decodeUtf8(utf8)) appendUtf16(units, cp);
  // NewString takes UTF-16 and a length, so a zero inside the text does not end it. NewStringUTF
  // would expect JNI's modified UTF-8 instead.
  jstring made = env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
  if (clearedException(env)) return nullptr;
  return made;
}

}  // namespace os

extern "C" JNIEXPORT void JNICALL Java_net_quorvane_ads_AdsManager_callRewardedCoins(
    JNIEnv* env, jclass /*cls*/, jint amount, jstring type) {
  os::logLine("Java_net_quorvane_ads_AdsManager_callRewardedCoins: start function");
  // type is a local reference, valid only during this call and on this thread, so its text is
  // copied out now.
  std::string text = os::AndroidOs::toUtf8(env, type);
  // Plain data only: the main thread makes the reference-counted array.
  Ads::rewardedCoins(static_cast<int>(amount), std::move(text));
}

#if defined(__ANDROID__)
extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
  // The VM is stored before the network is handed over, since the network's calls reach Java
  // through it.
  os::AndroidOs::setJavaVM(vm);
  Ads::useNetwork(&os::AndroidOs::videoNetwork());
  return JNI_VERSION_1_6;
}
#endif
