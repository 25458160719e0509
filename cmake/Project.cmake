# Helpers shared by every library, test and benchmark target of the project.

# Warnings as errors: the dev and asan presets and CI switch this on, so a warning cannot land;
# a user's own build (another compiler, other flags) only reports them.
option(GAME_WARNINGS_AS_ERRORS "Treat compiler warnings in the project's own code as errors" OFF)

# Warnings for the project's own code (third-party headers are included as system headers).
function(game_warnings target)
    target_compile_options(${target} PRIVATE
        -Wall -Wextra -Wpedantic -Wnon-virtual-dtor -Woverloaded-virtual
        -Wno-unused-parameter
        $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local>
        # GCC 12's optimiser reports impossible overlaps inside libstdc++'s inlined std::string
        # concatenation ("+" + std::to_string(n)) as -Wrestrict, in any file that concatenates;
        # debug builds (dev, asan) keep the warning, where it only fires on real overlaps.
        $<$<AND:$<CXX_COMPILER_ID:GNU>,$<VERSION_LESS:$<CXX_COMPILER_VERSION>,13>,$<NOT:$<CONFIG:Debug>>>:-Wno-restrict>
        $<$<BOOL:${GAME_WARNINGS_AS_ERRORS}>:-Werror>)
endfunction()

# Stops the configure, naming every listed source that does not exist: what a target builds
# from is its list, never whichever files happen to be present.
function(game_require_sources target)
    set(missing "")
    foreach(src ${ARGN})
        if(IS_ABSOLUTE ${src})
            set(path ${src})
        else()
            set(path ${CMAKE_CURRENT_SOURCE_DIR}/${src})
        endif()
        if(NOT EXISTS ${path})
            list(APPEND missing ${src})
        endif()
    endforeach()
    if(missing)
        list(JOIN missing ", " names)
        message(FATAL_ERROR "${target}: listed source missing in ${CMAKE_CURRENT_SOURCE_DIR}: ${names}")
    endif()
    if(NOT ARGN)
        message(FATAL_ERROR "${target}: no sources listed")
    endif()
endfunction()

# Libraries compile their sources in batches of eight, one compiler run per batch: the headers a
# folder's files share are parsed once per batch instead of once per file, which makes a clean
# build (every CI run, on two cores) several times cheaper. Names at file scope (including in
# anonymous namespaces) must therefore be unique within a library. GCC reports the classes of one
# batch that use another file's anonymous-namespace types as -Wsubobject-linkage, which only
# makes sense for headers, so that warning is off in batched libraries.
option(GAME_UNITY_BUILD "Compile each library's sources in batches" ON)
set(GAME_UNITY_BATCH 8 CACHE STRING "Sources per batch in batched libraries (0: a whole library at once)")

# game_library(NAME SOURCES ... DEPS ...): one static library per source folder.
# Includes are written from the repository root ("engine/core/GameObject.h").
function(game_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
    game_require_sources(${name} ${ARG_SOURCES})
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
    game_warnings(${name})
    if(GAME_UNITY_BUILD)
        set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${GAME_UNITY_BATCH})
        target_compile_options(${name} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
    endif()
endfunction()

# The test framework's headers (and the standard headers every test uses) are compiled once per
# build into one precompiled header that every test program reuses: parsing GoogleTest and
# GoogleMock is about half of a test file's compile time, which matters on a two-core CI machine.
# Each test file still includes what it uses, so a build with GAME_TEST_PCH=OFF works the same.
option(GAME_TEST_PCH "Precompile the test framework's headers once for all test programs" ON)

function(game_test_pch_target)
    if(TARGET game_test_pch)
        return()
    endif()
    set(src ${PROJECT_BINARY_DIR}/game_test_pch.cpp)
    if(NOT EXISTS ${src})
        file(WRITE ${src} "// Compiles the tests' precompiled header.\n")
    endif()
    add_library(game_test_pch OBJECT ${src})
    target_include_directories(game_test_pch PRIVATE ${PROJECT_SOURCE_DIR})
    target_link_libraries(game_test_pch PRIVATE GTest::gtest GTest::gmock)
    game_warnings(game_test_pch)
    target_precompile_headers(game_test_pch PRIVATE
        <gtest/gtest.h> <gmock/gmock.h>
        <algorithm> <array> <cmath> <cstdint> <functional> <map> <memory> <optional> <set>
        <sstream> <string> <string_view> <unordered_map> <utility> <variant> <vector>)
endfunction()

# Test programs share the precompiled header (see above) when it is on.
function(game_test_common name)
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PRIVATE GTest::gtest GTest::gmock GTest::gtest_main)
    game_warnings(${name})
    if(GAME_TEST_PCH)
        game_test_pch_target()
        target_precompile_headers(${name} REUSE_FROM game_test_pch)
    endif()
endfunction()

# game_test(NAME SOURCES ... DEPS ...): a GoogleTest executable registered with ctest.
function(game_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
    game_require_sources(${name} ${ARG_SOURCES})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_DEPS})
    game_test_common(${name})
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
        PROPERTIES TIMEOUT 600 ENVIRONMENT "FIELDOPS_CONTENT=${PROJECT_SOURCE_DIR}/content")
endfunction()

# game_bench(NAME SOURCES ... DEPS ...): a Google Benchmark program (not run by ctest).
function(game_bench name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
    game_require_sources(${name} ${ARG_SOURCES})
    add_executable(${name} ${ARG_SOURCES})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark)
    game_warnings(${name})
endfunction()

# Adds every listed sub-folder; a listed folder without its CMakeLists.txt fails the configure.
macro(game_subdirectories)
    foreach(dir ${ARGN})
        add_subdirectory(${dir})
    endforeach()
endmacro()

# game_window_test(NAME SOURCES ... DEPS ...): a GoogleTest executable that opens windows. ctest
# runs the whole program once on a virtual display (xvfb-run, Mesa's software renderer). Under
# the sanitizers, leaks inside the system's GL and X libraries are suppressed
# (tests/window.lsan.supp); leaks in the project's own code are still reported.
function(game_window_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
    game_require_sources(${name} ${ARG_SOURCES})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_DEPS})
    game_test_common(${name})
    if(NOT XVFB_RUN)
        message(FATAL_ERROR "${name} needs xvfb-run (package xvfb; run scripts/setup)")
    endif()
    add_test(NAME ${name}
        COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x720x24" $<TARGET_FILE:${name}>)
    set_tests_properties(${name} PROPERTIES TIMEOUT 600
        ENVIRONMENT "FIELDOPS_CONTENT=${PROJECT_SOURCE_DIR}/content;LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/window.lsan.supp:print_suppressions=0")
endfunction()
