# The engine library's sources, for every build that compiles the engine
# (engine/CMakeLists.txt and the ThreadSanitizer build in tests/tsan): each
# engine folder but the browser's services (web/web.cmake builds those) and
# the demo, which is a program's, not the engine's.
set(KESTRUNE_ENGINE_FOLDERS action backend base core input render scene services text)
set(KESTRUNE_ENGINE_SOURCES)
foreach(folder ${KESTRUNE_ENGINE_FOLDERS})
  file(GLOB_RECURSE folder_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/${folder}/*.cpp)
  list(APPEND KESTRUNE_ENGINE_SOURCES ${folder_sources})
endforeach()
list(FILTER KESTRUNE_ENGINE_SOURCES EXCLUDE REGEX "/engine/services/web/")
