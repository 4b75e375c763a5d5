# Every dependency is a Debian package; scripts/setup.sh installs them.
find_package(Threads REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(SDL2 REQUIRED)
find_package(SDL2_ttf REQUIRED)
# A version number here makes the lookup fail on Debian 12.
find_package(SDL2_image REQUIRED)
# The desktop's notifications; SDL2 already depends on this library.
find_package(PkgConfig REQUIRED)
pkg_check_modules(DBUS REQUIRED IMPORTED_TARGET dbus-1)
find_package(PostgreSQL REQUIRED)

set(BRIMVALE_PLATFORM_LIBS
  Threads::Threads SQLite::SQLite3 nlohmann_json::nlohmann_json
  SDL2_ttf::SDL2_ttf SDL2_image::SDL2_image SDL2::SDL2 PkgConfig::DBUS)

# The shared document database backend speaks to PostgreSQL through libpq.
set(BRIMVALE_CLOUD_LIBS PostgreSQL::PostgreSQL)
list(APPEND BRIMVALE_PLATFORM_LIBS ${BRIMVALE_CLOUD_LIBS})
