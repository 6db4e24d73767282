# The unit tests built for WebAssembly, one node-run binary per folder of tests/, with the
# googletest that scripts/web-deps builds. Only the folders named here: the others need a loopback
# HTTP server (promotion), libebur128 or the program itself (app).
set(PARKOUR_WEB_TEST_SUITES engine sdk CACHE STRING "tests/ folders built for WebAssembly")
file(GLOB SUPPORT_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/support/*.cpp)
add_library(parkour_test_support STATIC ${SUPPORT_SOURCES})
target_include_directories(parkour_test_support PUBLIC ${PROJECT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(parkour_test_support PUBLIC engine GTest::gtest)
foreach(suite ${PARKOUR_WEB_TEST_SUITES})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${suite}/*.cpp)
  add_executable(${suite}_tests ${sources})
  target_include_directories(${suite}_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${suite}_tests PRIVATE ${suite} parkour_test_support GTest::gmock GTest::gtest)
  # The run ends when main returns, though the SDK stand-ins' thread pool is still there.
  target_link_options(${suite}_tests PRIVATE -sEXIT_RUNTIME=1)
  add_test(NAME ${suite}_tests COMMAND node --no-experimental-fetch $<TARGET_FILE:${suite}_tests>)
endforeach()
