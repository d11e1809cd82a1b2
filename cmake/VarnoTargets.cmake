# Warning flags for our own targets only.
function(varno_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wshadow -Wnon-virtual-dtor -Wsuggest-override)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    # RapidJSON's member iterators trip clang's C++20 reversed-operator warning in our loops.
    target_compile_options(${target} PRIVATE -Wno-ambiguous-reversed-operator)
  endif()
  if(VARNO_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# A library made of every .cpp below DIR (new files are picked up on the next build).
function(varno_library name dir)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT srcs)
    set(srcs ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(${name} STATIC ${srcs})
  varno_warnings(${name})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/src
                             ${PROJECT_BINARY_DIR}/generated)
endfunction()

# One test executable of every .cpp in DIR, linked with LIBS, registered with CTest.
function(varno_test name dir)
  file(GLOB srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  varno_warnings(${name})
  target_link_libraries(${name} PRIVATE ${ARGN} varno_testing GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE VARNO_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/fixtures")
  # GoogleTest's headers are the heaviest part of every test source: compiled once per target.
  target_precompile_headers(${name} PRIVATE <gtest/gtest.h>)
  # With the standard headers read from a precompiled header, g++ 12 reports its known false
  # positives inside std::string (operator+, inlined memcpy) as if they were in our code; the
  # same sources compile clean without the header. The normal targets keep these warnings.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${name} PRIVATE -Wno-array-bounds -Wno-stringop-overflow -Wno-stringop-overread -Wno-restrict)
  endif()
  if(CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache")
    # ccache caches objects built on a precompiled header only when told it may.
    set_target_properties(${name} PROPERTIES CXX_COMPILER_LAUNCHER
      "${CMAKE_COMMAND};-E;env;CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime;${CMAKE_CXX_COMPILER_LAUNCHER}")
    target_compile_options(${name} PRIVATE -fpch-preprocess)
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "VARNO_RES=${VARNO_RES_DIR}")
endfunction()
