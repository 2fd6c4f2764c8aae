# SPDX-License-Identifier: GPL-3.0-or-later
# The template of the packaging texts' translations, made from the sources.
#   cmake -DMODE=write ... -P PackagingPot.cmake  writes it (POT);
#   cmake -DMODE=check ... -P PackagingPot.cmake  fails when POT is out of date
#     or a PO file lacks a translation, has a fuzzy one or does not compile.
# Also given: XGETTEXT, MSGFMT, SOURCE_DIR, SOURCES (relative to it), PO_FILES, VERSION;
# SOURCES and PO_FILES are lists with "|" between their items.
cmake_minimum_required(VERSION 3.20)

string(REPLACE "|" ";" SOURCES "${SOURCES}")
string(REPLACE "|" ";" PO_FILES "${PO_FILES}")

string(CONCAT header
  "# The texts of the desktop entry and the AppStream metadata.\n"
  "# Copyright (C) 2026-2027 Kestrova\n"
  "# This file is distributed under the same license as the quilo package.\n"
  "#\n")
execute_process(
  COMMAND ${XGETTEXT} --from-code=UTF-8 --add-comments=TRANSLATORS: --add-location=file --package-name=quilo
    --package-version=${VERSION} -o - ${SOURCES}
  WORKING_DIRECTORY ${SOURCE_DIR}
  OUTPUT_VARIABLE text
  COMMAND_ERROR_IS_FATAL ANY)
# xgettext's own first lines are placeholders for the header.
string(REGEX REPLACE "^(#[^\n]*\n)+#, fuzzy\n" "${header}#, fuzzy\n" text "${text}")

# Everything but the creation date must match.
function(without_date input output)
  string(REGEX REPLACE "\"POT-Creation-Date: [^\n]*\n" "" result "${input}")
  set(${output} "${result}" PARENT_SCOPE)
endfunction()

if(MODE STREQUAL "write")
  file(WRITE ${POT} "${text}")
  return()
endif()

set(problems "")
file(READ ${POT} stored)
without_date("${stored}" stored)
without_date("${text}" text)
if(NOT stored STREQUAL text)
  list(APPEND problems "${POT} is out of date: cmake --build <build> --target packaging_pot")
endif()
get_filename_component(msgcmp_dir ${MSGFMT} DIRECTORY)
find_program(MSGCMP msgcmp HINTS ${msgcmp_dir} REQUIRED)
foreach(po ${PO_FILES})
  execute_process(COMMAND ${MSGFMT} --check --output-file=/dev/null ${po}
    RESULT_VARIABLE failed ERROR_VARIABLE errors)
  if(failed)
    list(APPEND problems "${po} does not compile:\n${errors}")
  endif()
  # Untranslated and fuzzy entries count as missing.
  execute_process(COMMAND ${MSGCMP} ${po} ${POT} RESULT_VARIABLE failed ERROR_VARIABLE errors)
  if(failed)
    list(APPEND problems "${po} lacks translations:\n${errors}")
  endif()
endforeach()
if(problems)
  list(JOIN problems "\n" report)
  message(FATAL_ERROR "${report}")
endif()
