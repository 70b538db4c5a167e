# Each module is a static library made of every source in its folder, so adding
# a file needs no edit here.
add_library(hh_warnings INTERFACE)
target_compile_options(hh_warnings INTERFACE -Wall -Wextra)

if(NOT DEFINED HH_ASSET_DIR)
  set(HH_ASSET_DIR "${CMAKE_SOURCE_DIR}/assets")
endif()

function(hh_module name dir)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS "${dir}/*.cpp")
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}/src")
  target_link_libraries(${name} PRIVATE hh_warnings PUBLIC ${ARGN})
endfunction()

# One test executable per folder of tests/, linked with the given libraries
# (one of them brings the main).
# GL_TESTS: they draw through Mesa, whose drivers keep allocations to the
# end of the process, so leak checks of sanitizer builds skip them.
function(hh_test_dir name dir)
  cmake_parse_arguments(PARSE_ARGV 2 opt "GL_TESTS" "" "")
  set(env "")
  if(opt_GL_TESTS)
    set(env ENVIRONMENT "LSAN_OPTIONS=detect_leaks=0")
  endif()
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS "${dir}/*.cpp")
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_include_directories(${name} PRIVATE "${CMAKE_SOURCE_DIR}/tests")
  target_link_libraries(${name} PRIVATE hh_warnings GTest::gmock GTest::gtest ${opt_UNPARSED_ARGUMENTS})
  target_compile_definitions(${name} PRIVATE HH_ASSET_DIR="${HH_ASSET_DIR}" HH_TEST_DIR="${CMAKE_SOURCE_DIR}/tests")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 600 ${env})
endfunction()

function(hh_bench name)
  add_executable(${name} ${ARGN})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/bench")
  target_link_libraries(${name} PRIVATE hh_warnings benchmark::benchmark)
endfunction()
