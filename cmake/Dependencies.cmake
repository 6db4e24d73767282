find_package(PkgConfig REQUIRED)
find_package(SDL2 REQUIRED)
find_package(SDL2_ttf REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(pugixml REQUIRED)
find_package(glm REQUIRED)
find_package(fmt REQUIRED)
find_package(Threads REQUIRED)
find_package(ZLIB REQUIRED)
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(SQLITE3 REQUIRED IMPORTED_TARGET sqlite3)
pkg_check_modules(CURL REQUIRED IMPORTED_TARGET libcurl)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
pkg_check_modules(PNG REQUIRED IMPORTED_TARGET libpng)
pkg_check_modules(JPEG REQUIRED IMPORTED_TARGET libjpeg)

add_library(parkour_deps INTERFACE)
target_link_libraries(parkour_deps INTERFACE
  nlohmann_json::nlohmann_json pugixml::pugixml glm::glm fmt::fmt Threads::Threads ZLIB::ZLIB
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
