# The Debian packages behind these are listed in scripts/packages.txt.
find_package(PkgConfig REQUIRED)
find_package(fmt REQUIRED)
find_package(glm REQUIRED)
find_package(box2d REQUIRED)
find_package(nlohmann_json REQUIRED)
# X11 tells whether a window manager grants the full screen.
pkg_check_modules(SDL REQUIRED IMPORTED_TARGET sdl2 x11)
pkg_check_modules(Type REQUIRED IMPORTED_TARGET freetype2 harfbuzz)
pkg_check_modules(OpenAL REQUIRED IMPORTED_TARGET openal)
pkg_check_modules(Yaml REQUIRED IMPORTED_TARGET yaml-0.1)
pkg_check_modules(Stb REQUIRED IMPORTED_TARGET stb)
pkg_check_modules(PugiXml REQUIRED IMPORTED_TARGET pugixml)

find_package(Threads REQUIRED)
pkg_check_modules(ENet REQUIRED IMPORTED_TARGET libenet)
pkg_check_modules(Curl REQUIRED IMPORTED_TARGET libcurl)
pkg_check_modules(Http REQUIRED IMPORTED_TARGET cpp-httplib openssl)
pkg_check_modules(Sodium REQUIRED IMPORTED_TARGET libsodium)
pkg_check_modules(Icu REQUIRED IMPORTED_TARGET icu-uc icu-i18n)
# Debian ships SOCI without a description for CMake or pkg-config.
add_library(soci INTERFACE)
target_link_libraries(soci INTERFACE soci_core soci_sqlite3 soci_postgresql)

if(GRAVEMIRE_TESTS)
    find_package(GTest REQUIRED)
endif()
