# Every dependency is a Debian package; scripts/setup.sh installs them.
find_package(Threads REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(RapidJSON REQUIRED)
find_package(SDL2 REQUIRED)
find_package(SDL2_ttf REQUIRED)
# A version number here makes the lookup fail on Debian 12. The program takes only its
# header: the library is opened at the first picture (platform/render/SdlImageOnDemand),
# so that a launch does not load it and its codecs before the splash.
find_package(SDL2_image REQUIRED)
add_library(brimvale_sdl_image_on_demand INTERFACE)
target_include_directories(brimvale_sdl_image_on_demand SYSTEM INTERFACE
  $<TARGET_PROPERTY:SDL2_image::SDL2_image,INTERFACE_INCLUDE_DIRECTORIES>)
# The desktop's notifications; SDL2 already depends on this library.
find_package(PkgConfig REQUIRED)
pkg_check_modules(DBUS REQUIRED IMPORTED_TARGET dbus-1)
# The shared document database backend speaks to PostgreSQL through libpq. The program
# takes only its header: the library is opened when the backend first calls it
# (platform/cloud/LibpqOnDemand), so a program on the embedded board never loads it.
find_package(PostgreSQL REQUIRED)
add_library(brimvale_libpq_on_demand INTERFACE)
target_include_directories(brimvale_libpq_on_demand SYSTEM INTERFACE ${PostgreSQL_INCLUDE_DIRS})
