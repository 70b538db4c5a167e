# The browser build (emcmake): the same targets the desktop finds on Debian,
# made from the SDL2 and Bullet built by scripts/web-deps and from Debian's
# header-only libraries, which are plain C++ and compile for WebAssembly as is.
set(HH_WEB_DEPS "${CMAKE_SOURCE_DIR}/build-web/deps" CACHE PATH "SDL2 and Bullet built for the web")
if(NOT EXISTS "${HH_WEB_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "no web SDL2 in ${HH_WEB_DEPS}: run scripts/web-deps")
endif()

# Only the header-only libraries' folders, never /usr/include itself: its C
# library headers are the host's.
set(hh_sysinclude "${CMAKE_BINARY_DIR}/sysinclude")
file(MAKE_DIRECTORY "${hh_sysinclude}")
foreach(dir glm nlohmann stb spdlog fmt CLI)
  if(NOT EXISTS "${hh_sysinclude}/${dir}")
    file(CREATE_LINK "/usr/include/${dir}" "${hh_sysinclude}/${dir}" SYMBOLIC)
  endif()
endforeach()

add_library(Threads::Threads INTERFACE IMPORTED)
foreach(target glm::glm nlohmann_json::nlohmann_json CLI11::CLI11)
  add_library(${target} INTERFACE IMPORTED)
  target_include_directories(${target} SYSTEM INTERFACE "${hh_sysinclude}")
endforeach()
add_library(spdlog::spdlog INTERFACE IMPORTED)
target_include_directories(spdlog::spdlog SYSTEM INTERFACE "${hh_sysinclude}")
target_compile_definitions(spdlog::spdlog INTERFACE SPDLOG_HEADER_ONLY FMT_HEADER_ONLY SPDLOG_NO_THREAD_ID)

add_library(stb STATIC "${CMAKE_SOURCE_DIR}/cmake/web/stb.c")
target_include_directories(stb SYSTEM PUBLIC "${hh_sysinclude}")

add_library(SDL2::SDL2 INTERFACE IMPORTED)
target_include_directories(SDL2::SDL2 INTERFACE "${HH_WEB_DEPS}/include")
target_link_libraries(SDL2::SDL2 INTERFACE "${HH_WEB_DEPS}/lib/libSDL2.a")

set(BULLET_ROOT_DIR "${HH_WEB_DEPS}")
set(BULLET_INCLUDE_DIRS "include/bullet")
set(BULLET_DEFINITIONS "")
set(BULLET_LIBRARIES "${HH_WEB_DEPS}/lib/libBulletDynamics.a" "${HH_WEB_DEPS}/lib/libBulletCollision.a"
                     "${HH_WEB_DEPS}/lib/libLinearMath.a")

# WebGL 2 comes with emscripten's GLES3 headers; nothing to link.
add_library(PkgConfig::EPOXY INTERFACE IMPORTED)

# The game reports failures as exceptions, which emscripten turns off by default.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
set(HH_ASSET_DIR "/assets")
# wasm-ld takes whole archives as GNU ld does; CMake does not know it yet.
foreach(lang C CXX)
  set(CMAKE_${lang}_LINK_LIBRARY_USING_WHOLE_ARCHIVE "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
  set(CMAKE_${lang}_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)
endforeach()
# libc++ 13 keeps coroutines under std::experimental (see Coroutine.h).
add_compile_options(-Wno-deprecated-experimental-coroutine)
