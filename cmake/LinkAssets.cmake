# Links each committed asset folder into the build's assets folder; "database"
# stays a real folder because the static database is generated into it.
file(MAKE_DIRECTORY ${DST})
file(GLOB entries RELATIVE ${SRC} ${SRC}/*)
foreach(entry IN LISTS entries)
  if(entry STREQUAL "database" OR entry STREQUAL "README.md")
    continue()
  endif()
  if(NOT IS_SYMLINK ${DST}/${entry})
    file(CREATE_LINK ${SRC}/${entry} ${DST}/${entry} SYMBOLIC)
  endif()
endforeach()
