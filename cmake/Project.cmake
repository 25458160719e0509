# Helpers shared by every library, test and benchmark target of the project.

# Warnings for the project's own code (third-party headers are included as system headers).
function(game_warnings target)
    target_compile_options(${target} PRIVATE
        -Wall -Wextra -Wpedantic -Wnon-virtual-dtor -Woverloaded-virtual
        -Wno-unused-parameter -Werror
        $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local>)
endfunction()

# Drops listed sources that do not exist yet (with a warning), so that one folder's unfinished
# list does not stop everybody else's configure; a really missing file still fails the link.
function(game_existing_sources out)
    set(kept "")
    foreach(src ${ARGN})
        if(IS_ABSOLUTE ${src})
            set(path ${src})
        else()
            set(path ${CMAKE_CURRENT_SOURCE_DIR}/${src})
        endif()
        if(EXISTS ${path})
            list(APPEND kept ${src})
        else()
            message(WARNING "${CMAKE_CURRENT_SOURCE_DIR}: source ${src} does not exist")
        endif()
    endforeach()
    set(${out} ${kept} PARENT_SCOPE)
endfunction()

# game_library(NAME SOURCES ... DEPS ...): one static library per source folder.
# Includes are written from the repository root ("engine/core/GameObject.h").
function(game_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
    game_existing_sources(ARG_SOURCES ${ARG_SOURCES})
    if(NOT ARG_SOURCES)
        message(WARNING "${name}: no sources yet, target skipped")
        return()
    endif()
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
    game_warnings(${name})
endfunction()

# game_test(NAME SOURCES ... DEPS ...): a GoogleTest executable registered with ctest.
function(game_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
    game_existing_sources(ARG_SOURCES ${ARG_SOURCES})
    if(NOT ARG_SOURCES)
        message(WARNING "${name}: no sources yet, target skipped")
        return()
    endif()
    add_executable(${name} ${ARG_SOURCES})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
    game_warnings(${name})
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
        PROPERTIES TIMEOUT 600 ENVIRONMENT "FIELDOPS_CONTENT=${PROJECT_SOURCE_DIR}/content")
endfunction()

# game_bench(NAME SOURCES ... DEPS ...): a Google Benchmark program (not run by ctest).
function(game_bench name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
    game_existing_sources(ARG_SOURCES ${ARG_SOURCES})
    if(NOT ARG_SOURCES)
        message(WARNING "${name}: no sources yet, target skipped")
        return()
    endif()
    add_executable(${name} ${ARG_SOURCES})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark)
    game_warnings(${name})
endfunction()

# Adds every listed sub-folder that already has its own CMakeLists.txt.
macro(game_subdirectories)
    foreach(dir ${ARGN})
        if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
            add_subdirectory(${dir})
        endif()
    endforeach()
endmacro()
