# Plays one scenario with the runner and compares what it printed with the expected text.
#   cmake -DRUNNER=... -DSCRIPT=x.script -DEXPECTED=x.expected -DACTUAL=out/x.actual -P compare.cmake
# run in the scenarios folder. A first script line "#args: ..." gives the runner's options.
# The text compared is standard output, then standard error, then "exit N" when the runner
# did not end with 0.
file(STRINGS ${SCRIPT} first LIMIT_COUNT 1)
set(args "")
if(first MATCHES "^#args:(.*)$")
    separate_arguments(args UNIX_COMMAND "${CMAKE_MATCH_1}")
endif()
execute_process(COMMAND ${RUNNER} ${args} ${SCRIPT}
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
set(actual "${out}${err}")
if(NOT rc EQUAL 0)
    string(APPEND actual "exit ${rc}\n")
endif()
file(WRITE ${ACTUAL} "${actual}")
file(READ ${EXPECTED} expected)
if(NOT actual STREQUAL expected)
    execute_process(COMMAND diff -u ${EXPECTED} ${ACTUAL})
    message(FATAL_ERROR "${SCRIPT}: the output differs from ${EXPECTED} (see ${ACTUAL})")
endif()
