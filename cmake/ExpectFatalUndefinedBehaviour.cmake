# SPDX-License-Identifier: GPL-3.0-or-later
# Runs PROGRAM, which has undefined behaviour, and fails unless the sanitizer
# reported it and ended the program. Usage: cmake -DPROGRAM=... -P <this file>
execute_process(COMMAND ${PROGRAM} RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(result EQUAL 0 OR NOT errors MATCHES "runtime error: signed integer overflow")
  message(FATAL_ERROR "Undefined behaviour did not end ${PROGRAM} (exit ${result}):\n${output}${errors}")
endif()
message(STATUS "Undefined behaviour ends the program (exit ${result})")
