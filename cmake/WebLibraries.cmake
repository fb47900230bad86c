# The libraries of the browser build, as targets of the same kind as the desktop's:
# - the header-only libraries are the system's own (glm, nlohmann/json, stb), through a folder of
#   links to just their headers, since the system's include folder as a whole would put the
#   desktop's C library in front of emscripten's;
# - Bullet, libogg and libvorbis are built from Debian's source packages by scripts/web-libraries
#   into FLOERUNNER_WEB_LIBRARIES;
# - OpenAL and WebGL 2 come with emscripten.

set(FLOERUNNER_WEB_LIBRARIES "${PROJECT_SOURCE_DIR}/build-web/libraries/install"
    CACHE PATH "Where scripts/web-libraries installed Bullet, libogg and libvorbis")
if(NOT EXISTS "${FLOERUNNER_WEB_LIBRARIES}/lib/libBulletDynamics.a")
  message(FATAL_ERROR "no web build of Bullet in ${FLOERUNNER_WEB_LIBRARIES}: "
                      "run scripts/web-libraries first")
endif()

set(host_headers "${CMAKE_BINARY_DIR}/host-headers")
file(MAKE_DIRECTORY "${host_headers}")
foreach(header glm/glm.hpp nlohmann/json.hpp stb/stb_truetype.h)
  string(MAKE_C_IDENTIFIER "${header}" key)
  # Emscripten's platform searches only its own system root; the packages' headers are in the
  # host's standard include folders.
  find_path(FLOERUNNER_HOST_${key} "${header}" PATHS /usr/local/include /usr/include
            NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
  get_filename_component(folder "${header}" DIRECTORY)
  file(CREATE_LINK "${FLOERUNNER_HOST_${key}}/${folder}" "${host_headers}/${folder}" SYMBOLIC)
endforeach()

add_library(glm::glm INTERFACE IMPORTED)
target_include_directories(glm::glm SYSTEM INTERFACE "${host_headers}")
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE "${host_headers}")
# stb is reached through <stb/...> like the desktop's, from the same folder.
include_directories(SYSTEM "${host_headers}")

# A library built by scripts/web-libraries: its headers' folder and its archives, in link order.
function(web_library target include)
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  target_include_directories(${target} SYSTEM INTERFACE "${FLOERUNNER_WEB_LIBRARIES}/${include}")
  list(TRANSFORM ARGN PREPEND "${FLOERUNNER_WEB_LIBRARIES}/lib/lib")
  list(TRANSFORM ARGN APPEND ".a")
  target_link_libraries(${target} INTERFACE ${ARGN})
endfunction()
web_library(web::bullet include/bullet BulletDynamics BulletCollision LinearMath)
web_library(web::vorbisfile include vorbisfile vorbis ogg)

add_library(web::openal INTERFACE IMPORTED)
target_link_options(web::openal INTERFACE "-lopenal")

# Data errors (a damaged level or save) are exceptions caught and reported; emscripten compiles
# catching out unless asked.
add_compile_options(-fexceptions)
# Emscripten's libc++ 13 has coroutines only under <experimental/coroutine>, which its clang 14
# calls deprecated; engine/core/Coroutine.h picks the standard header where there is one.
add_compile_options(-Wno-deprecated-experimental-coroutine)
