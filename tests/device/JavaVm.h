#pragma once
// One real JVM for the whole test process (a process can start only one),
// with our Java test classes on its class path and AdsManager's native
// method bound to the library's exported function.
#include <jni.h>

#include <string>

namespace testjvm {

// The main thread's environment; null (with the reason) when the JVM could
// not start.
JNIEnv* env();
const std::string& startError();
JavaVM* vm();

// A Java string's UTF-16 units, read without the code under test.
std::u16string units(JNIEnv* env, jstring text);
// A static field of type String / String[] of a class ("a/b/C").
std::u16string staticString(JNIEnv* env, const char* cls, const char* field, bool* isNull = nullptr);
// Element i of a static String[] field; isNull reports a null element.
std::u16string staticStringAt(JNIEnv* env, const char* cls, const char* field, int i, bool* isNull);
void setStaticBool(JNIEnv* env, const char* cls, const char* field, bool value);
int staticInt(JNIEnv* env, const char* cls, const char* field);
void callStaticVoid(JNIEnv* env, const char* cls, const char* method);

}  // namespace testjvm
