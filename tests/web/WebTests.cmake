# The unit tests built for WebAssembly, one node-run binary per folder of tests/, with the
# googletest that scripts/web-deps builds. web_tests(name LIBS ... SOURCES ... [ASSETS]) mirrors the
# native parkour_tests() with the program's own sources some suites borrow; ASSETS embeds the
# bundled assets and the font at the paths the native tests read them from (a WebAssembly program
# under node sees only its own in-memory files). The other folders need the program itself (app,
# sim) or libebur128 (app).
# No test binary may hang CI: a run longer than this fails (the slowest takes seconds).
set(PARKOUR_WEB_TEST_TIMEOUT 120 CACHE STRING "seconds one WebAssembly test binary may run")
file(GLOB SUPPORT_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/support/*.cpp)
add_library(parkour_test_support STATIC ${SUPPORT_SOURCES})
target_include_directories(parkour_test_support PUBLIC ${PROJECT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(parkour_test_support PUBLIC engine GTest::gtest)

function(web_tests name)
  cmake_parse_arguments(ARG "ASSETS" "" "LIBS;SOURCES;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${name}/*.cpp)
  foreach(excluded ${ARG_EXCLUDE})
    list(REMOVE_ITEM sources ${PROJECT_SOURCE_DIR}/tests/${name}/${excluded})
  endforeach()
  add_executable(${name}_tests ${sources} ${ARG_SOURCES})
  target_include_directories(${name}_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name}_tests PRIVATE ${ARG_LIBS} parkour_test_support GTest::gmock GTest::gtest)
  # The run ends when main returns, though the SDK stand-ins' thread pool is still there.
  target_link_options(${name}_tests PRIVATE -sEXIT_RUNTIME=1 "SHELL:--pre-js ${CMAKE_CURRENT_LIST_DIR}/node-env.js")
  set_property(TARGET ${name}_tests APPEND PROPERTY LINK_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/node-env.js)
  if(ARG_ASSETS)
    set(font /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
    target_link_options(${name}_tests PRIVATE "SHELL:--embed-file ${PROJECT_SOURCE_DIR}/assets@${PROJECT_SOURCE_DIR}/assets"
                        "SHELL:--embed-file ${font}@${font}")
  endif()
  add_test(NAME ${name}_tests COMMAND node --no-experimental-fetch $<TARGET_FILE:${name}_tests>)
  set_tests_properties(${name}_tests PROPERTIES TIMEOUT ${PARKOUR_WEB_TEST_TIMEOUT})
  add_dependencies(web_unit_tests ${name}_tests)
endfunction()
# Every suite below (scripts/web test builds this, then runs ctest).
add_custom_target(web_unit_tests)

web_tests(engine LIBS engine)
web_tests(sdk LIBS sdk)
web_tests(gameplay LIBS gameplay)
web_tests(play LIBS play)
web_tests(menus LIBS menus)
# The ad cycles and the presented frame count their allocations with the program's own counter.
web_tests(monetization LIBS monetization SOURCES ${PROJECT_SOURCE_DIR}/src/app/AllocationCounter.cpp)
web_tests(services LIBS services)
# The feed's downloads come from a loopback HTTP server, which WebAssembly under node cannot open
# (the browser test fetches the feed and its images from one instead).
web_tests(promotion ASSETS LIBS promotion EXCLUDE FeedThreadsTest.cpp)
web_tests(content ASSETS LIBS content SOURCES ${PROJECT_SOURCE_DIR}/src/app/AllocationCounter.cpp)
web_tests(journeys ASSETS LIBS content SOURCES ${PROJECT_SOURCE_DIR}/src/app/CourseSteering.cpp)
if(TARGET journeys_tests)
  target_compile_definitions(journeys_tests PRIVATE PARKOUR_JOURNEY_LOG="${CMAKE_BINARY_DIR}/journeys.log")
endif()
