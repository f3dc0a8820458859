# Shared by the planted-rule tests: runs a rule script on a planted tree and records a case whose
# outcome (allowed or refused) is not the expected one.
function(check_planted_tree tree check_script expected description)
  execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${tree} -P ${check_script}
    RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE errors)
  if(result EQUAL 0)
    set(outcome allowed)
  else()
    set(outcome refused)
  endif()
  if(NOT outcome STREQUAL expected)
    set(failures ${failures} "${description}: ${outcome}, expected ${expected} ${errors}" PARENT_SCOPE)
  endif()
endfunction()

function(report_planted_failures)
  if(failures)
    list(JOIN failures "\n" text)
    message(FATAL_ERROR "${text}")
  endif()
endfunction()
