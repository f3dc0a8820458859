# Fails when a file under SOURCE_DIR changes a window's selection other than through
# simulation/selection.h. The selection is held twice, as the simulation's indices and colour and
# as the flags of the network's elements; one module writes both so they never drift apart.
# The model's own classes keep their flags, and the design reader and builder restore a saved
# selection as the file holds it.
cmake_minimum_required(VERSION 3.24)
if(NOT SOURCE_DIR)
  message(FATAL_ERROR "usage: cmake -DSOURCE_DIR=<src> -P check_selection_writers.cmake")
endif()
get_filename_component(SOURCE_DIR "${SOURCE_DIR}" ABSOLUTE)

set(writers
  "^model/"
  "^simulation/selection\\.cpp$"
  "^design/parser\\.cpp$"
  "^design/network_builder\\.cpp$")
# An assignment to an index or the colour, or a call that selects or deselects.
set(write_pattern
  "[.>](Selected(Node|Link|Fragment|Cluster)Index|SelectionColour)[ \t]*=[^=]|[.>](Select|Deselect|DeselectAll|DeselectClusters|DeselectFragments|SetSelectedNode|SetSelectedLink|SetSelectedFragment)\\(")

set(violations "")
file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*.h ${SOURCE_DIR}/*.cpp)
foreach(source ${sources})
  set(allowed FALSE)
  foreach(writer ${writers})
    if(source MATCHES "${writer}")
      set(allowed TRUE)
    endif()
  endforeach()
  if(allowed)
    continue()
  endif()
  file(STRINGS ${SOURCE_DIR}/${source} lines REGEX "${write_pattern}")
  foreach(line ${lines})
    string(STRIP "${line}" line)
    if(NOT line MATCHES "^//")
      list(APPEND violations "${source}: ${line}")
    endif()
  endforeach()
endforeach()

if(violations)
  list(JOIN violations "\n" text)
  message(FATAL_ERROR "The selection is written outside simulation/selection.h:\n${text}")
endif()
message(STATUS "The selection is written only through simulation/selection.h")
