# The device suite starts a real JVM in the test process and loads our small
# Java activity, compiled here with the JDK's javac.
find_package(JNI REQUIRED COMPONENTS JVM)
find_package(Java REQUIRED COMPONENTS Development)

file(GLOB_RECURSE DEVICE_JAVA_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/device/java/*.java)
set(DEVICE_JAVA_CLASSES ${CMAKE_CURRENT_BINARY_DIR}/device-java)
add_custom_command(
  OUTPUT ${DEVICE_JAVA_CLASSES}/.built
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${DEVICE_JAVA_CLASSES}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${DEVICE_JAVA_CLASSES}
  COMMAND ${Java_JAVAC_EXECUTABLE} --release 11 -encoding UTF-8 -Xlint:all -Werror
          -d ${DEVICE_JAVA_CLASSES} ${DEVICE_JAVA_SOURCES}
  COMMAND ${CMAKE_COMMAND} -E touch ${DEVICE_JAVA_CLASSES}/.built
  DEPENDS ${DEVICE_JAVA_SOURCES}
  COMMENT "Compiling the Java test activity")
add_custom_target(device_java DEPENDS ${DEVICE_JAVA_CLASSES}/.built)
add_dependencies(test_device device_java)

target_link_libraries(test_device PRIVATE JNI::JVM)
target_compile_definitions(test_device PRIVATE KESTRUNE_JAVA_CLASSES="${DEVICE_JAVA_CLASSES}")

# The JVM takes SIGSEGV for its own null checks and stack probes: the
# sanitizer must leave that signal to it. What the JVM allocates for itself
# at start-up is never freed and is not ours.
set_tests_properties(device PROPERTIES ENVIRONMENT
  "SDL_AUDIODRIVER=dummy;SDL_VIDEODRIVER=dummy;ASAN_OPTIONS=handle_segv=0:detect_leaks=1:abort_on_error=0;LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_SOURCE_DIR}/device/lsan.supp")
