# SPDX-License-Identifier: GPL-3.0-or-later
# One static library per source folder. Sources are picked up from the folder
# itself, so adding a class means adding its .h/.cpp pair and nothing else.
function(quilo_set_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  if(QUILO_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# EXCLUDE names files of the folder that stay out of the library.
function(quilo_add_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;EXCLUDE" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  foreach(excluded IN LISTS ARG_EXCLUDE)
    list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${excluded})
    list(REMOVE_ITEM headers ${CMAKE_CURRENT_SOURCE_DIR}/${excluded})
  endforeach()
  if(NOT sources)
    set(sources ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(${name} STATIC ${sources} ${headers})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  quilo_set_warnings(${name})
endfunction()

# A program folder: main.cpp makes the executable NAME, everything else the
# library LIBRARY, so that the tests can call the program's parts directly.
function(quilo_add_executable name)
  cmake_parse_arguments(ARG "" "LIBRARY" "DEPS" ${ARGN})
  quilo_add_library(${ARG_LIBRARY} DEPS ${ARG_DEPS} EXCLUDE main.cpp)
  add_executable(${name} main.cpp)
  target_link_libraries(${name} PRIVATE ${ARG_LIBRARY})
  quilo_set_warnings(${name})
endfunction()

# One GoogleTest executable per test folder: tests/<folder>/*Test.cpp. A nested
# folder such as activities/common gives the executable activities_common_tests.
function(quilo_add_test_folder folder)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
  if(NOT sources)
    return()
  endif()
  string(REPLACE "/" "_" target ${folder}_tests)
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE quilo_test_main ${ARG_DEPS} GTest::gtest GTest::gmock)
  target_compile_definitions(${target} PRIVATE
    QUILO_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/${folder}/data"
    QUILO_BUILD_DIR="${CMAKE_BINARY_DIR}"
    QUILO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  quilo_set_warnings(${target})
  # Parameterised cases keep their index or given name: a printed value
  # would put pointer bytes, different on every build, into test names.
  # Every test is followed by the check that the program folder still holds
  # the data files as the data tool made them (tests/CMakeLists.txt). Each
  # property takes one value: the discovery splits a list into separate
  # arguments.
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
    PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen ENVIRONMENT_MODIFICATION SDL_AUDIODRIVER=set:dummy
               FIXTURES_REQUIRED program_folder)
endfunction()
