# The layer check itself, on small source trees made here: each case writes its files, runs the check and
# expects it to pass or to fail naming the file at fault.
if(NOT CHECK OR NOT WORK_DIR)
  message(FATAL_ERROR "usage: cmake -DCHECK=<check_layers.cmake> -DWORK_DIR=<folder> -P layer_check_cases.cmake")
endif()

set(failures 0)
# case name, expected result (pass/fail), text the output must hold, then file=content pairs.
function(layer_case name expected needle)
  set(root "${WORK_DIR}/${name}")
  file(REMOVE_RECURSE "${root}")
  foreach(entry IN LISTS ARGN)
    string(FIND "${entry}" "=" split)
    string(SUBSTRING "${entry}" 0 ${split} path)
    math(EXPR start "${split} + 1")
    string(SUBSTRING "${entry}" ${start} -1 content)
    file(WRITE "${root}/${path}" "${content}\n")
  endforeach()
  execute_process(COMMAND "${CMAKE_COMMAND}" -DSOURCE_DIR=${root} -DLAYERS=engine,core,chart,play
                          -P "${CHECK}"
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  set(ok TRUE)
  if(expected STREQUAL "pass" AND NOT result EQUAL 0)
    set(ok FALSE)
  elseif(expected STREQUAL "fail" AND result EQUAL 0)
    set(ok FALSE)
  endif()
  string(FIND "${output}" "${needle}" found)
  if(found EQUAL -1)
    set(ok FALSE)
  endif()
  if(NOT ok)
    message("case ${name}: expected ${expected} with \"${needle}\", got exit ${result}:\n${output}")
    math(EXPR failures "${failures} + 1")
    set(failures ${failures} PARENT_SCOPE)
  endif()
endfunction()

layer_case(downward pass "follow the layer order"
  "engine/Time.h=#pragma once"
  "core/Common.h=#pragma once\n#include \"engine/Time.h\""
  "chart/Reader.cpp=#include \"core/Common.h\"\n#include <vector>"
  "play/Judge.cpp=#include \"chart/Reader.h\"\n#include \"play/Judge.h\"")
layer_case(upwardFromSource fail "core/Common.cpp: #include \"chart/StageInfo.h\""
  "engine/Time.h=#pragma once"
  "core/Common.cpp=#include \"core/Common.h\"\n#include \"chart/StageInfo.h\""
  "chart/StageInfo.h=#pragma once"
  "play/Judge.cpp=#include \"chart/StageInfo.h\"")
layer_case(upwardFromHeader fail "chart/Notes.h: #  include <play/Monster.h>"
  "engine/Time.h=#pragma once"
  "core/Common.h=#pragma once"
  "chart/Notes.h=#pragma once\n#  include <play/Monster.h>"
  "play/Monster.h=#pragma once")
layer_case(engineIncludesGame fail "engine/Time.cpp: #include \"core/Common.h\""
  "engine/Time.cpp=#include \"core/Common.h\""
  "core/Common.h=#pragma once"
  "chart/Notes.h=#pragma once"
  "play/Monster.h=#pragma once")
layer_case(unlistedFolder fail "a folder that the layer order does not name"
  "engine/Time.h=#pragma once"
  "core/Common.h=#pragma once"
  "chart/Notes.h=#pragma once"
  "play/Monster.h=#pragma once"
  "extra/Thing.cpp=#include \"core/Common.h\"")
layer_case(missingFolder fail "names \"play\", which is not a folder there"
  "engine/Time.h=#pragma once"
  "core/Common.h=#pragma once"
  "chart/Notes.h=#pragma once")

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} layer check case(s) failed")
endif()
message("every layer check case behaves")
