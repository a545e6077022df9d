/*
 * Starts the process's JVM on first use and gives tests small helpers to set and read static
 * fields of the Java test classes. env() is the usual way in: it creates the JVM if needed and
 * hands it to AndroidOs before returning the environment. The helpers look up class and member by
 * name on each call and free the local references they make, so they hold no state of their own.
 * The JVM, its environment and any start error sit together in one static record.
 */
#include "JavaVm.h"

#include "device/AndroidOs.h"

namespace testjvm {

namespace {

// vm can be set while env is null: the JVM started but the native method could not be bound, and
// error says why.
struct Vm {
  JavaVM* vm = nullptr;
  JNIEnv* env = nullptr;
  std::string error;
};

// Ties the Java native method to the C++ function by address, so no library has to be loaded from
// Java. The signature stands for an int and a String, returning void, and must match the Java
// declaration exactly.
bool bindNatives(JNIEnv* env, std::string& error) {
  jclass ads = env->FindClass("net/quorvane/ads/AdsManager");
  if (!ads) {
    env->ExceptionClear();
    error = "net.quorvane.ads.AdsManager not found on " KESTRUNE_JAVA_CLASSES;
    return false;
  }
  JNINativeMethod method{const_cast<char*>("callRewardedCoins"),
                         const_cast<char*>("(ILjava/lang/String;)V"),
                         reinterpret_cast<void*>(&Java_net_quorvane_ads_AdsManager_callRewardedCoins)};
  const bool ok = env->RegisterNatives(ads, &method, 1) == JNI_OK;
  env->DeleteLocalRef(ads);
  if (!ok) error = "RegisterNatives failed";
  return ok;
}

Vm start() {
  Vm vm;
  // Must outlive JNI_CreateJavaVM, because the first option points into its text.
  std::string classPath = "-Djava.class.path=" KESTRUNE_JAVA_CLASSES;
  JavaVMOption options[] = {
      {const_cast<char*>(classPath.c_str()), nullptr},
      {const_cast<char*>("-Xrs"), nullptr},  // leave the process's signals alone
      {const_cast<char*>("-Xint"), nullptr},
      {const_cast<char*>("-Xmx64m"), nullptr},
      {const_cast<char*>("-XX:+UseSerialGC"), nullptr},
      {const_cast<char*>("-XX:-UsePerfData"), nullptr},
  };
  JavaVMInitArgs args{};
  args.version = JNI_VERSION_1_8;
  args.nOptions = static_cast<jint>(sizeof options / sizeof options[0]);
  args.options = options;
  // An option this JVM does not know makes the start fail instead of being skipped silently.
  args.ignoreUnrecognized = JNI_FALSE;
  void* env = nullptr;
  if (JNI_CreateJavaVM(&vm.vm, &env, &args) != JNI_OK) {
    vm.error = "JNI_CreateJavaVM failed";
    vm.vm = nullptr;
    return vm;
  }
  vm.env = static_cast<JNIEnv*>(env);
  // A null env makes env() report failure, so tests stop in SetUp with the error text.
  if (!bindNatives(vm.env, vm.error)) vm.env = nullptr;
  return vm;
}

// The static is initialised once, even with several threads, and a failed start is remembered
// instead of tried again.
Vm& shared() {
  static Vm vm = start();
  return vm;
}

// A failed lookup leaves a Java exception pending, and most JNI calls are not allowed until it is
// cleared.
jclass findClass(JNIEnv* env, const char* cls) {
  jclass c = env->FindClass(cls);
  if (!c) env->ExceptionClear();
  return c;
}

// Returns a local reference that the caller must delete. Null can mean a missing class, a missing
// field or a field that holds null.
jobject staticObject(JNIEnv* env, const char* cls, const char* field, const char* type) {
  jclass c = findClass(env, cls);
  if (!c) return nullptr;
  jfieldID id = env->GetStaticFieldID(c, field, type);
  jobject value = id ? env->GetStaticObjectField(c, id) : nullptr;
  if (!id) env->ExceptionClear();
  env->DeleteLocalRef(c);
  return value;
}

}  // namespace

// Hands the JVM over on every call and not just the first, so calling it again undoes a test's
// setJavaVM(nullptr). The environment belongs to the thread that started the JVM.
JNIEnv* env() {
  Vm& vm = shared();
  os::AndroidOs::setJavaVM(vm.env ? vm.vm : nullptr);
  return vm.env;
}

const std::string& startError() { return shared().error; }
JavaVM* vm() { return shared().vm; }

// Copies the raw units without checking surrogates, so broken text is seen as it is. Null gives an
// empty string.
std::u16string units(JNIEnv* env, jstring text) {
  if (!text) return {};
  std::u16string out(static_cast<size_t>(env->GetStringLength(text)), u'\0');
  env->GetStringRegion(text, 0, static_cast<jsize>(out.size()), reinterpret_cast<jchar*>(out.data()));
  return out;
}

std::u16string staticString(JNIEnv* env, const char* cls, const char* field, bool* isNull) {
  auto text = static_cast<jstring>(staticObject(env, cls, field, "Ljava/lang/String;"));
  if (isNull) *isNull = text == nullptr;
  std::u16string out = units(env, text);
  if (text) env->DeleteLocalRef(text);
  return out;
}

// isNull must point to a bool. It is set to true first, so a missing array or an index past the
// end reads the same as a null element.
std::u16string staticStringAt(JNIEnv* env, const char* cls, const char* field, int i, bool* isNull) {
  auto array = static_cast<jobjectArray>(staticObject(env, cls, field, "[Ljava/lang/String;"));
  *isNull = true;
  if (!array) return {};
  std::u16string out;
  if (i < env->GetArrayLength(array)) {
    auto text = static_cast<jstring>(env->GetObjectArrayElement(array, i));
    *isNull = text == nullptr;
    out = units(env, text);
    if (text) env->DeleteLocalRef(text);
  }
  env->DeleteLocalRef(array);
  return out;
}

void setStaticBool(JNIEnv* env, const char* cls, const char* field, bool value) {
  jclass c = findClass(env, cls);
  if (!c) return;
  jfieldID id = env->GetStaticFieldID(c, field, "Z");
  if (id) env->SetStaticBooleanField(c, id, value ? JNI_TRUE : JNI_FALSE);
  env->DeleteLocalRef(c);
}

// A missing class or field gives -1, which a counter that starts at 0 and only rises cannot be
// mistaken for.
int staticInt(JNIEnv* env, const char* cls, const char* field) {
  jclass c = findClass(env, cls);
  if (!c) return -1;
  jfieldID id = env->GetStaticFieldID(c, field, "I");
  const int value = id ? env->GetStaticIntField(c, id) : -1;
  env->DeleteLocalRef(c);
  return value;
}

void callStaticVoid(JNIEnv* env, const char* cls, const char* method) {
  jclass c = findClass(env, cls);
  if (!c) return;
  jmethodID id = env->GetStaticMethodID(c, method, "()V");
  if (id) env->CallStaticVoidMethod(c, id);
  // Covers both a method that was not found and one that threw; neither is reported to the caller.
  env->ExceptionClear();
  env->DeleteLocalRef(c);
}

}  // namespace testjvm
