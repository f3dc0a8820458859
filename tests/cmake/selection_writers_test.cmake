# Plants one line in a tree of its own and runs the selection rule on it: each case names the
# file, the line and whether the rule must refuse it.
if(NOT CHECK_SCRIPT OR NOT WORK_DIR)
  message(FATAL_ERROR "usage: cmake -DCHECK_SCRIPT=<check_selection_writers.cmake> -DWORK_DIR=<dir> -P selection_writers_test.cmake")
endif()

include(${CMAKE_CURRENT_LIST_DIR}/planted_rule_check.cmake)

set(cases
  "ui/views/planted.cpp|  simulation.SelectedLinkIndex = 3|refused"
  "ui/main/planted.cpp|  window->Simulation().SelectionColour = 0|refused"
  "app/sim/planted.cpp|  node->Select(colour)|refused"
  "simulation/planted.cpp|  network.DeselectAll()|refused"
  "design/loaded.cpp|  fragment.DeselectClusters()|refused"
  "ui/planted.cpp|  if (simulation.SelectedNodeIndex == 2) return|allowed"
  "ui/planted.cpp|  // simulation.SelectedNodeIndex = 1|allowed"
  "ui/planted.cpp|  int SelectedNodeIndex = -1|allowed"
  "simulation/selection.cpp|  simulation.SelectedNodeIndex = 1|allowed"
  "model/planted.cpp|  node.Deselect()|allowed"
  "design/network_builder.cpp|  node->SelectedFragment = design.SelectedFragment|allowed")

set(failures "")
foreach(case ${cases})
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 file)
  list(GET parts 1 line)
  list(GET parts 2 expected)
  set(tree ${WORK_DIR}/selection_writers_case)
  file(REMOVE_RECURSE ${tree})
  file(WRITE ${tree}/${file} "void Planted() {\n${line};\n}\n")
  check_planted_tree(${tree} ${CHECK_SCRIPT} ${expected} "${file} with \"${line}\"")
endforeach()
file(REMOVE_RECURSE ${WORK_DIR}/selection_writers_case)

report_planted_failures()
