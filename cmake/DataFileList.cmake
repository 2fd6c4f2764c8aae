# SPDX-License-Identifier: GPL-3.0-or-later
# The list of the data files the data tool made, with their SHA-256 sums, in
# the format of sha256sum: "<sum>  <path below the folder>".
#
#   cmake -DMODE=write -DFOLDER=dir -DLIST=file -P DataFileList.cmake
#     lists every file below FOLDER.
#   cmake -DMODE=check -DFOLDER=dir -DLIST=file [-DPROGRAMS=names] [-DHINT=text] -P DataFileList.cmake
#     fails naming every listed file that is missing or differs below FOLDER,
#     and every other file in a subfolder that holds listed files (a stray
#     options file would be shipped with the rest). With PROGRAMS, FOLDER
#     must hold nothing else but the listed files and the files named there.
cmake_minimum_required(VERSION 3.20)

if(NOT DEFINED FOLDER OR NOT DEFINED LIST)
  message(FATAL_ERROR "DataFileList.cmake needs FOLDER and LIST")
endif()

if(MODE STREQUAL "write")
  file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${FOLDER} ${FOLDER}/*)
  list(SORT files)
  set(lines "")
  foreach(path ${files})
    file(SHA256 ${FOLDER}/${path} sum)
    string(APPEND lines "${sum}  ${path}\n")
  endforeach()
  file(WRITE ${LIST} "${lines}")
  return()
endif()

if(NOT MODE STREQUAL "check")
  message(FATAL_ERROR "DataFileList.cmake: MODE must be write or check")
endif()
if(NOT EXISTS ${LIST})
  message(FATAL_ERROR "${LIST} does not exist: build the data files first (target data_files)")
endif()

file(STRINGS ${LIST} lines)
set(listed "")
set(folders "")
set(problems "")
foreach(line ${lines})
  string(SUBSTRING "${line}" 0 64 sum)
  string(SUBSTRING "${line}" 66 -1 path)
  list(APPEND listed ${path})
  get_filename_component(folder ${path} DIRECTORY)
  if(folder)
    list(APPEND folders ${folder})
  endif()
  if(NOT EXISTS ${FOLDER}/${path})
    list(APPEND problems "${path} is missing")
    continue()
  endif()
  file(SHA256 ${FOLDER}/${path} found)
  if(NOT found STREQUAL sum)
    list(APPEND problems "${path} differs from what the data tool made")
  endif()
endforeach()

if(DEFINED PROGRAMS)
  file(GLOB_RECURSE present LIST_DIRECTORIES false RELATIVE ${FOLDER} ${FOLDER}/*)
else()
  set(present "")
  list(REMOVE_DUPLICATES folders)
  foreach(folder ${folders})
    file(GLOB_RECURSE inside LIST_DIRECTORIES false RELATIVE ${FOLDER} ${FOLDER}/${folder}/*)
    list(APPEND present ${inside})
  endforeach()
endif()
list(SORT present)
foreach(path ${present})
  if(NOT path IN_LIST listed AND NOT path IN_LIST PROGRAMS)
    list(APPEND problems "${path} was not made by the data tool")
  endif()
endforeach()

if(problems)
  list(JOIN problems "\n  " text)
  # NOTICE keeps the lines as they are; the error that follows only fails.
  message(NOTICE "The data files in ${FOLDER} are not those the data tool made:\n  ${text}")
  if(HINT)
    message(NOTICE "${HINT}")
  endif()
  message(FATAL_ERROR "The data files differ")
endif()
