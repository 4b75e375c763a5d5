# Each folder of the program is one library that sees only its own headers and those
# of the folders it may use, so an include across the layers fails to compile.
#
#   brimvale_layer(<folder> [USES <folder>...] [LIBS <target>...] [EXCLUDE <file>...])
#
# Sources are picked up by glob; a folder with none yet (or none at all) still makes
# a library, so the folders above it can name it before its first file lands.
# LIBS are linked privately: a public header that needs SDL fails outside its folder.

set(BRIMVALE_LAYERS_ROOT ${PROJECT_BINARY_DIR}/layers)
set(BRIMVALE_EMPTY_SOURCE ${PROJECT_BINARY_DIR}/empty.cpp)
if(NOT EXISTS ${BRIMVALE_EMPTY_SOURCE})
  file(WRITE ${BRIMVALE_EMPTY_SOURCE} "")
endif()

function(brimvale_layer_target folder out)
  string(REPLACE "/" "_" name "brimvale_${folder}")
  set(${out} ${name} PARENT_SCOPE)
endfunction()

function(brimvale_layer folder)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "USES;LIBS;EXCLUDE")
  brimvale_layer_target(${folder} target)
  if(TARGET ${target})
    message(FATAL_ERROR "The folder ${folder} is declared twice")
  endif()

  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
  foreach(excluded IN LISTS arg_EXCLUDE)
    list(REMOVE_ITEM sources ${PROJECT_SOURCE_DIR}/${folder}/${excluded})
  endforeach()
  add_library(${target} STATIC ${sources} ${BRIMVALE_EMPTY_SOURCE})

  # The folder's own include root holds a link to it alone, at its path in the tree,
  # so includes keep their full path ("platform/core/Log.h").
  set(root ${BRIMVALE_LAYERS_ROOT}/${target})
  get_filename_component(parent ${root}/${folder} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  if(NOT IS_SYMLINK ${root}/${folder})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
  endif()
  target_include_directories(${target} PUBLIC ${root})

  set(allowed ${folder})
  foreach(used IN LISTS arg_USES)
    brimvale_layer_target(${used} used_target)
    if(NOT TARGET ${used_target})
      message(FATAL_ERROR "${folder} uses ${used}, which is not declared before it")
    endif()
    target_link_libraries(${target} PUBLIC ${used_target})
    get_property(used_allowed GLOBAL PROPERTY BRIMVALE_LAYER_ALLOWED_${used_target})
    list(APPEND allowed ${used_allowed})
  endforeach()
  list(REMOVE_DUPLICATES allowed)
  target_link_libraries(${target} PRIVATE ${arg_LIBS})

  set_property(GLOBAL PROPERTY BRIMVALE_LAYER_ALLOWED_${target} ${allowed})
  set_property(GLOBAL APPEND PROPERTY BRIMVALE_LAYERS ${folder})
endfunction()

# Writes what each folder may include, for the check that reads every header too
# (a header only other folders include is compiled with their include roots).
function(brimvale_write_layer_rules file)
  get_property(layers GLOBAL PROPERTY BRIMVALE_LAYERS)
  set(text "set(LAYERS \"${layers}\")\n")
  foreach(folder IN LISTS layers)
    brimvale_layer_target(${folder} target)
    get_property(allowed GLOBAL PROPERTY BRIMVALE_LAYER_ALLOWED_${target})
    string(APPEND text "set(\"ALLOWED_${folder}\" \"${allowed}\")\n")
  endforeach()
  file(CONFIGURE OUTPUT ${file} CONTENT "${text}")
endfunction()
