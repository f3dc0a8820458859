# Fails when a module under SOURCE_DIR includes a header of a module it may not use.
# Dependencies point downward: fuzzy < model < decisions < simulation < design < ui < app.
# The model knows its fragments' decision models only through model/fragment_decisions.h; the
# models, which read the network, are made by the factory a network is given. version, the
# build identifier, includes nothing of the others;
# ui and app read it. The core modules include no Qt header.
cmake_minimum_required(VERSION 3.24)
if(NOT SOURCE_DIR)
  message(FATAL_ERROR "usage: cmake -DSOURCE_DIR=<src> -P check_includes.cmake")
endif()

get_filename_component(SOURCE_DIR "${SOURCE_DIR}" ABSOLUTE)

set(allowed_fuzzy fuzzy)
set(allowed_model fuzzy model)
set(allowed_decisions fuzzy model decisions)
set(allowed_simulation fuzzy model decisions simulation)
set(allowed_design fuzzy model decisions simulation design)
set(allowed_version version)
set(allowed_ui fuzzy model decisions simulation design version ui)
set(allowed_app fuzzy model decisions simulation design version ui app)
set(core_modules fuzzy model decisions simulation design version)
set(all_modules fuzzy model decisions simulation design version ui app)

set(violations "")
file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*.h ${SOURCE_DIR}/*.cpp)
foreach(source ${sources})
  string(REGEX MATCH "^[^/]+" module "${source}")
  if(NOT module IN_LIST all_modules)
    list(APPEND violations "${source}: not inside a known module")
    continue()
  endif()
  file(STRINGS ${SOURCE_DIR}/${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
  foreach(line ${includes})
    if(line MATCHES "#[ \t]*include[ \t]*\"([^/\"]+)/")
      set(target "${CMAKE_MATCH_1}")
      if(NOT target IN_LIST allowed_${module})
        list(APPEND violations "${source}: ${module} may not include ${target}: ${line}")
      endif()
    elseif(line MATCHES "#[ \t]*include[ \t]*\"[^/\"]+\"")
      list(APPEND violations "${source}: include headers by their module path: ${line}")
    elseif(line MATCHES "#[ \t]*include[ \t]*<Q" AND module IN_LIST core_modules)
      list(APPEND violations "${source}: the core includes no Qt header: ${line}")
    endif()
  endforeach()
endforeach()

if(violations)
  list(JOIN violations "\n" text)
  message(FATAL_ERROR "Include rule broken:\n${text}")
endif()
list(LENGTH sources count)
message(STATUS "Include rule holds in ${count} files")
