# parkour_module(name DEPS ...): a static library from every source under src/<name>/.
function(parkour_module name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${name}/*.cpp)
  # Sources under a web/ folder are the browser's platform code, built only for WebAssembly.
  if(NOT EMSCRIPTEN)
    list(FILTER sources EXCLUDE REGEX "/web/")
  endif()
  if(NOT sources)
    set(stub ${CMAKE_BINARY_DIR}/generated/${name}_empty.cpp)
    file(WRITE ${stub} "// ${name} has no sources yet\n")
    set(sources ${stub})
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# parkour_tests(name LIBS ...): one test binary from every test under tests/<name>/.
# Tests whose suite name ends in "Threads" get the label "threads" for the ThreadSanitizer run.
function(parkour_tests name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${name}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name}_tests ${sources})
  target_include_directories(${name}_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name}_tests PRIVATE ${ARG_LIBS} parkour_test_support GTest::gtest GTest::gmock)
  # The test main sets SDL_VIDEODRIVER=offscreen and SDL_AUDIODRIVER=dummy for every test.
  gtest_discover_tests(${name}_tests DISCOVERY_TIMEOUT 60)
  # Threaded suites: a second discovery pass labelled for the TSan run.
  gtest_discover_tests(${name}_tests
    TEST_FILTER "*Threads*"
    TEST_SUFFIX ".threads"
    DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS threads)
endfunction()
