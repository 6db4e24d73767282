# The browser build: the same libraries, built for WebAssembly by scripts/web-deps into
# PARKOUR_WEB_DEPS (build/web-deps/prefix). WebGL2 stands in for desktop GL and fetch for libcurl.
set(PARKOUR_WEB_DEPS "${PROJECT_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH "WebAssembly libraries")
set(web_lib ${PARKOUR_WEB_DEPS}/lib)
# Threads are real pthreads (Web Workers); every flag that changes the ABI goes to compile and link.
# Exceptions are caught as natively (bad JSON, remote-config values); emscripten's default aborts.
set(web_thread_flags -pthread -fexceptions)
add_compile_options(${web_thread_flags} -msimd128 -msse -mtail-call)
# The coroutine support of this libc++ lives in std::experimental (see web/include/coroutine).
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_link_options(${web_thread_flags})

add_library(parkour_deps INTERFACE)
target_include_directories(parkour_deps SYSTEM INTERFACE
  ${PARKOUR_WEB_DEPS}/include ${PARKOUR_WEB_DEPS}/include/SDL2 ${PARKOUR_WEB_DEPS}/include/bullet
  ${PARKOUR_WEB_DEPS}/include/stb ${PROJECT_SOURCE_DIR}/src/engine/platform/web/include)
target_link_libraries(parkour_deps INTERFACE
  ${web_lib}/libSDL2_ttf.a ${web_lib}/libfreetype.a ${web_lib}/libSDL2.a
  ${web_lib}/libBulletDynamics.a ${web_lib}/libBulletCollision.a ${web_lib}/libLinearMath.a
  ${web_lib}/libfmt.a ${web_lib}/libpugixml.a ${web_lib}/libsqlite3.a ${web_lib}/libz.a)
target_compile_definitions(parkour_deps INTERFACE GLM_FORCE_XYZW_ONLY GLM_ENABLE_EXPERIMENTAL)
target_link_options(parkour_deps INTERFACE -sUSE_SDL=0 -sUSE_WEBGL2=1 -sMAX_WEBGL_VERSION=2 -sMIN_WEBGL_VERSION=2 -sFETCH=1
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728
  # The game's most threads at once (SDK workers, downloader, audio) fit; an exhausted pool fails loudly.
  -sPTHREAD_POOL_SIZE=16 -sPTHREAD_POOL_SIZE_STRICT=2
  -sFORCE_FILESYSTEM=1 -lidbfs.js
  # SDL's Web Audio needs these runtime helpers; a response file keeps their $ away from CMake.
  @${PROJECT_SOURCE_DIR}/web/link-flags.rsp
  "-sEXPORTED_RUNTIME_METHODS=['FS','callMain']")
# The promotion images' decoders, as the native build names them.
add_library(PkgConfig::PNG INTERFACE IMPORTED)
set_target_properties(PkgConfig::PNG PROPERTIES INTERFACE_LINK_LIBRARIES "${web_lib}/libpng16.a;${web_lib}/libz.a")
add_library(PkgConfig::JPEG INTERFACE IMPORTED)
set_target_properties(PkgConfig::JPEG PROPERTIES INTERFACE_LINK_LIBRARIES ${web_lib}/libjpeg.a)
# The unit tests' frameworks, built by scripts/web-deps too.
if(PARKOUR_TESTS)
  add_library(GTest::gtest STATIC IMPORTED)
  set_target_properties(GTest::gtest PROPERTIES IMPORTED_LOCATION ${web_lib}/libgtest.a)
  add_library(GTest::gmock STATIC IMPORTED)
  set_target_properties(GTest::gmock PROPERTIES IMPORTED_LOCATION ${web_lib}/libgmock.a)
endif()
