# The build tree gets an assets folder of its own: links to the committed assets,
# plus what is generated at build time (the static database).
set(BRIMVALE_BUILD_ASSETS_DIR ${PROJECT_BINARY_DIR}/assets)
set(BRIMVALE_STATIC_DB ${BRIMVALE_BUILD_ASSETS_DIR}/database/main_static.db)
find_program(SQLITE3_TOOL sqlite3 REQUIRED)

add_custom_target(brimvale_assets_links
  COMMAND ${CMAKE_COMMAND} -DSRC=${PROJECT_SOURCE_DIR}/assets -DDST=${BRIMVALE_BUILD_ASSETS_DIR}
          -P ${PROJECT_SOURCE_DIR}/cmake/LinkAssets.cmake
  VERBATIM)

add_custom_command(
  OUTPUT ${BRIMVALE_STATIC_DB}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${BRIMVALE_BUILD_ASSETS_DIR}/database
  COMMAND ${CMAKE_COMMAND} -E rm -f ${BRIMVALE_STATIC_DB}.tmp
  COMMAND ${SQLITE3_TOOL} -bail ${BRIMVALE_STATIC_DB}.tmp ".read ${PROJECT_SOURCE_DIR}/assets/database/main_static.sql"
  COMMAND ${CMAKE_COMMAND} -E rename ${BRIMVALE_STATIC_DB}.tmp ${BRIMVALE_STATIC_DB}
  DEPENDS ${PROJECT_SOURCE_DIR}/assets/database/main_static.sql
  COMMENT "Building main_static.db"
  VERBATIM)

add_custom_target(brimvale_assets ALL DEPENDS ${BRIMVALE_STATIC_DB})
add_dependencies(brimvale_assets brimvale_assets_links)
