find_package(PkgConfig REQUIRED)
find_package(SDL2 REQUIRED)
find_package(SDL2_ttf REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(pugixml REQUIRED)
find_package(glm REQUIRED)
find_package(Threads REQUIRED)
# Bullet and fmt are linked in when scripts/native-deps has built them from Debian's source
# packages (Bullet optimized for the link, with the results of Debian's build to the bit): Debian ships
# them shared only, and binding Bullet's symbols was most of the dynamic loader's work at every
# start. With neither shared, the game links libstdc++ in too (PARKOUR_STATIC_LIBSTDCXX).
set(PARKOUR_NATIVE_DEPS "${PROJECT_SOURCE_DIR}/build/native-deps/prefix" CACHE PATH
    "Where scripts/native-deps installs the static Bullet and fmt")
set(PARKOUR_STATIC_LIBSTDCXX OFF)
set(static_bullet OFF)
if(EXISTS "${PARKOUR_NATIVE_DEPS}/lib/libBulletDynamics.a")
  set(static_bullet ON)
  message(STATUS "Bullet: linked in from ${PARKOUR_NATIVE_DEPS}")
  set(BULLET_INCLUDE_DIRS "${PARKOUR_NATIVE_DEPS}/include/bullet")
  add_library(PkgConfig::BULLET INTERFACE IMPORTED)
  target_link_libraries(PkgConfig::BULLET INTERFACE ${PARKOUR_NATIVE_DEPS}/lib/libBulletDynamics.a
    ${PARKOUR_NATIVE_DEPS}/lib/libBulletCollision.a ${PARKOUR_NATIVE_DEPS}/lib/libLinearMath.a)
else()
  message(STATUS "Bullet: Debian's shared libraries (scripts/native-deps builds static ones: a faster start)")
  pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
endif()
if(EXISTS "${PARKOUR_NATIVE_DEPS}/lib/libfmt.a")
  add_library(fmt::fmt STATIC IMPORTED)
  set_target_properties(fmt::fmt PROPERTIES IMPORTED_LOCATION "${PARKOUR_NATIVE_DEPS}/lib/libfmt.a"
                                            INTERFACE_INCLUDE_DIRECTORIES "${PARKOUR_NATIVE_DEPS}/include")
  set(PARKOUR_STATIC_LIBSTDCXX ${static_bullet})
else()
  find_package(fmt REQUIRED)
endif()
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(SQLITE3 REQUIRED sqlite3)
pkg_check_modules(CURL REQUIRED IMPORTED_TARGET libcurl)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
pkg_check_modules(PNG REQUIRED libpng)
pkg_check_modules(JPEG REQUIRED libjpeg)

# Libraries that Debian also ships as archives are linked in: every shared library a process loads
# costs the dynamic loader its own symbol relocations and lengthens the search for everybody
# else's symbols (sqlite alone binds some 1,500 of its own symbols at start-up).
function(parkour_archive target archive)
  find_library(${target}_ARCHIVE NAMES ${archive} REQUIRED NO_CACHE)
  add_library(${target} STATIC IMPORTED)
  set_target_properties(${target} PROPERTIES IMPORTED_LOCATION ${${target}_ARCHIVE})
  target_include_directories(${target} INTERFACE ${ARGN})
endfunction()
parkour_archive(parkour_zlib libz.a)
parkour_archive(PkgConfig::SQLITE3 libsqlite3.a ${SQLITE3_INCLUDE_DIRS})
parkour_archive(PkgConfig::PNG libpng16.a ${PNG_INCLUDE_DIRS})
parkour_archive(PkgConfig::JPEG libjpeg.a ${JPEG_INCLUDE_DIRS})
target_link_libraries(PkgConfig::SQLITE3 INTERFACE parkour_zlib m)
target_link_libraries(PkgConfig::PNG INTERFACE parkour_zlib m)

add_library(parkour_deps INTERFACE)
target_link_libraries(parkour_deps INTERFACE
  nlohmann_json::nlohmann_json pugixml::static glm::glm fmt::fmt Threads::Threads parkour_zlib
  PkgConfig::BULLET PkgConfig::SQLITE3 PkgConfig::STB ${CMAKE_DL_LIBS})
# SDL2, SDL2_ttf, epoxy and libcurl are opened at run time, when a window, a font or a download is
# first wanted (engine/platform/SharedLibrary.h): their headers only, so that a headless process
# never loads them nor the dozens of libraries they pull in.
foreach(lazy SDL2::SDL2 SDL2_ttf::SDL2_ttf PkgConfig::EPOXY PkgConfig::CURL)
  target_include_directories(parkour_deps SYSTEM INTERFACE $<TARGET_PROPERTY:${lazy},INTERFACE_INCLUDE_DIRECTORIES>)
  target_compile_definitions(parkour_deps INTERFACE $<TARGET_PROPERTY:${lazy},INTERFACE_COMPILE_DEFINITIONS>)
endforeach()
# Bullet, glm and stb headers are not ours: keep their warnings out of -Werror.
target_include_directories(parkour_deps SYSTEM INTERFACE ${BULLET_INCLUDE_DIRS} ${STB_INCLUDE_DIRS})
target_compile_definitions(parkour_deps INTERFACE GLM_FORCE_XYZW_ONLY GLM_ENABLE_EXPERIMENTAL)
