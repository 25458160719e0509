# Third-party libraries, all from Debian's packages (scripts/setup installs them).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(glm CONFIG REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(CURL REQUIRED)
find_package(nlohmann_json 3.11 REQUIRED CONFIG)
pkg_check_modules(BT REQUIRED IMPORTED_TARGET bullet)
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
# stb_image_write makes the pictures of the tests and benchmarks; the game decodes with libpng
# and libjpeg-turbo.
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
if(GAME_BUILD_TESTS)
    pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
endif()
if(GAME_BUILD_BENCH)
    find_package(benchmark REQUIRED)
endif()

# Recast/Detour ship neither a CMake config nor a pkg-config file.
find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
find_library(RECAST_LIBRARY Recast REQUIRED)
find_library(DETOUR_LIBRARY Detour REQUIRED)
add_library(recast_detour INTERFACE)
target_include_directories(recast_detour SYSTEM INTERFACE ${RECAST_INCLUDE_DIR})
target_link_libraries(recast_detour INTERFACE ${RECAST_LIBRARY} ${DETOUR_LIBRARY})

# The windowed platform (engine/window): SDL2 with SDL2_ttf and SDL2_mixer, OpenGL through epoxy. Built when all
# are present (scripts/setup installs them); without them the game builds headless only.
find_package(SDL2 CONFIG QUIET)
find_package(SDL2_ttf CONFIG QUIET)
find_package(SDL2_mixer CONFIG QUIET)
pkg_check_modules(EPOXY QUIET IMPORTED_TARGET epoxy)
if(SDL2_FOUND AND SDL2_ttf_FOUND AND SDL2_mixer_FOUND AND EPOXY_FOUND)
    set(GAME_HAVE_WINDOW ON)
else()
    set(GAME_HAVE_WINDOW OFF)
    message(STATUS "SDL2, SDL2_ttf, SDL2_mixer or epoxy missing: building without the window (run scripts/setup)")
endif()
find_program(XVFB_RUN xvfb-run)
