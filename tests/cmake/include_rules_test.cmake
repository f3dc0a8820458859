# Plants one include in a tree of its own and runs the include rule on it: each case names the
# file, the header it includes and whether the rule must refuse it.
if(NOT CHECK_SCRIPT OR NOT WORK_DIR)
  message(FATAL_ERROR "usage: cmake -DCHECK_SCRIPT=<check_includes.cmake> -DWORK_DIR=<dir> -P include_rules_test.cmake")
endif()

include(${CMAKE_CURRENT_LIST_DIR}/planted_rule_check.cmake)

set(cases
  "model/planted.cpp|decisions/migration_fc.h|refused"
  "model/planted.h|simulation/simulation.h|refused"
  "fuzzy/planted.cpp|model/network.h|refused"
  "decisions/planted.cpp|simulation/simulation.h|refused"
  "simulation/planted.cpp|design/reader.h|refused"
  "model/planted.cpp|<QString>|refused"
  "decisions/planted.cpp|model/fragment_decisions.h|allowed"
  "simulation/planted.cpp|decisions/fuzzy_decisions.h|allowed"
  "model/planted.cpp|fuzzy/fuzzy_set.h|allowed")

set(failures "")
foreach(case ${cases})
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 file)
  list(GET parts 1 header)
  list(GET parts 2 expected)
  set(tree ${WORK_DIR}/include_rules_case)
  file(REMOVE_RECURSE ${tree})
  if(header MATCHES "^<")
    file(WRITE ${tree}/${file} "#include ${header}\n")
  else()
    file(WRITE ${tree}/${file} "#include \"${header}\"\n")
  endif()
  check_planted_tree(${tree} ${CHECK_SCRIPT} ${expected} "${file} including ${header}")
endforeach()
file(REMOVE_RECURSE ${WORK_DIR}/include_rules_case)

report_planted_failures()
