# The browser build (emscripten), included by the top-level CMakeLists.txt
# in place of the desktop one. scripts/web.sh configures it with the
# libraries it built into KESTRUNE_WEB_PREFIX.
set(KESTRUNE_WEB_PREFIX "" CACHE PATH "Where scripts/web.sh installed the emscripten-built libraries")
if(NOT KESTRUNE_WEB_PREFIX)
  message(FATAL_ERROR "Build the browser version with scripts/web.sh (KESTRUNE_WEB_PREFIX is not set)")
endif()

set(web_libs)
foreach(lib SDL2_ttf freetype SDL2_mixer SDL2_image SDL2 expat)
  find_library(KESTRUNE_WEB_${lib} NAMES ${lib} ${lib}d PATHS ${KESTRUNE_WEB_PREFIX}/lib NO_DEFAULT_PATH
               NO_CMAKE_FIND_ROOT_PATH)
  if(NOT KESTRUNE_WEB_${lib})
    message(FATAL_ERROR "No lib${lib}.a in ${KESTRUNE_WEB_PREFIX}/lib: run scripts/web.sh")
  endif()
  list(APPEND web_libs ${KESTRUNE_WEB_${lib}})
endforeach()

set(web_includes ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/web/compat)
# Third-party headers: their own warnings are not ours.
set(web_system_includes ${KESTRUNE_WEB_PREFIX}/include ${KESTRUNE_WEB_PREFIX}/include/SDL2
                        ${KESTRUNE_WEB_PREFIX}/include/freetype2)

# The engine: the desktop sources but the curl client, which the browser's
# fetch replaces.
file(GLOB_RECURSE web_engine CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/engine/*.cpp)
list(FILTER web_engine EXCLUDE REGEX "/engine/services/HttpClient\\.cpp$")
list(FILTER web_engine EXCLUDE REGEX "/engine/demo/")
add_library(kestrune_engine STATIC ${web_engine})
target_include_directories(kestrune_engine PUBLIC ${web_includes})
target_include_directories(kestrune_engine SYSTEM PUBLIC ${web_system_includes})

# The game: every file but the desktop and Android programs' own.
file(GLOB_RECURSE web_game CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/*.cpp)
list(FILTER web_game EXCLUDE REGEX "/src/app/")
list(FILTER web_game EXCLUDE REGEX "/src/device/AndroidOs\\.cpp$")
add_library(kestrune_game STATIC ${web_game} ${CMAKE_SOURCE_DIR}/src/app/SaveNotices.cpp)
target_link_libraries(kestrune_game PUBLIC kestrune_engine)

# The site alone goes here (scripts/web.sh: build/web), apart from the
# build tree, so that serving it serves nothing else.
set(KESTRUNE_WEB_OUT ${CMAKE_BINARY_DIR}/site CACHE PATH "Where the built page and its files go")
set(web_out ${KESTRUNE_WEB_OUT})
add_executable(kestrune-web ${CMAKE_SOURCE_DIR}/src/app/web/main.cpp)
target_link_libraries(kestrune-web PRIVATE kestrune_game ${web_libs})
set_property(TARGET kestrune-web APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/library.js)
set_target_properties(kestrune-web PROPERTIES OUTPUT_NAME kestrune SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${web_out})
target_link_options(kestrune-web PRIVATE
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864 -sFETCH=1 -sFORCE_FILESYSTEM=1 -lidbfs.js
  -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=2
  --js-library ${CMAKE_SOURCE_DIR}/web/library.js
  # engine/services/web/OpaqueTextures.cpp
  -Wl,--wrap=SDL_CreateTextureFromSurface
  "-sEXPORTED_FUNCTIONS=['_main','_kestrune_page_visible','_kestrune_back_key','_kestrune_music_arrived','_kestrune_paused','_kestrune_frames','_kestrune_level_done','_kestrune_drive','_free']"
  "-sEXPORTED_RUNTIME_METHODS=['FS','IDBFS','addRunDependency','removeRunDependency']")

# The data: what the first screen needs, the large artwork set and the
# music, in three packages so the page fetches the last two only when needed.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(web_packager ${EMSCRIPTEN_ROOT_PATH}/tools/file_packager.py)
if(NOT EXISTS ${web_packager})
  set(web_packager /usr/share/emscripten/tools/file_packager.py)
endif()
file(GLOB_RECURSE web_assets CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
set(web_music sound/bg.mp3 sound/bg_game.mp3)
set(web_stage ${CMAKE_BINARY_DIR}/stage)
add_custom_command(
  OUTPUT ${web_out}/core.data ${web_out}/core.js ${web_out}/720x1200.data ${web_out}/720x1200.js
         ${web_out}/music.data ${web_out}/music.js
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${web_stage}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${web_stage}/core ${web_stage}/720x1200 ${web_stage}/music/sound
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/assets ${web_stage}/core
  COMMAND ${CMAKE_COMMAND} -E rename ${web_stage}/core/720x1200 ${web_stage}/720x1200/720x1200
  COMMAND ${CMAKE_COMMAND} -E rename ${web_stage}/core/sound/bg.mp3 ${web_stage}/music/sound/bg.mp3
  COMMAND ${CMAKE_COMMAND} -E rename ${web_stage}/core/sound/bg_game.mp3 ${web_stage}/music/sound/bg_game.mp3
  COMMAND ${Python3_EXECUTABLE} ${web_packager} ${web_out}/core.data --preload ${web_stage}/core@/assets
          --js-output=${web_out}/core.js --no-node
  COMMAND ${Python3_EXECUTABLE} ${web_packager} ${web_out}/720x1200.data --preload ${web_stage}/720x1200@/assets
          --js-output=${web_out}/720x1200.js --no-node
  COMMAND ${Python3_EXECUTABLE} ${web_packager} ${web_out}/music.data --preload ${web_stage}/music@/assets
          --js-output=${web_out}/music.js --no-node
  DEPENDS ${web_assets}
  COMMENT "Packing the game data for the browser"
  VERBATIM)
add_custom_target(kestrune-web-data DEPENDS ${web_out}/core.data)

# Our page, its glue, the manifest, the icons and the service worker, whose
# list of files and version are stamped from what was built.
file(GLOB web_page CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/site/*)
add_custom_target(kestrune-web-page ALL
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/web/site ${web_out}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${web_out}/icons
  COMMAND rsvg-convert -w 192 -h 192 -o ${web_out}/icons/kestrune-192.png ${CMAKE_SOURCE_DIR}/assets/icon/kestrune.svg
  COMMAND rsvg-convert -w 512 -h 512 -o ${web_out}/icons/kestrune-512.png ${CMAKE_SOURCE_DIR}/assets/icon/kestrune.svg
  COMMAND node ${CMAKE_SOURCE_DIR}/web/stamp-worker.js ${web_out}
  DEPENDS kestrune-web kestrune-web-data ${web_page} ${CMAKE_SOURCE_DIR}/web/stamp-worker.js
          ${CMAKE_SOURCE_DIR}/web/sw.template.js
  VERBATIM)
add_dependencies(kestrune-web kestrune-web-data)

