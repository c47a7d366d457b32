# The layering rules of the source tree, checked on every test run: the lower widget layers
# never reach into the application shell, the pages never into the device link (they go
# through the parameter facade), and no product source file outgrows one role.
# Run by CTest: cmake -DSOURCE_DIR=<tree> -P this file.
cmake_minimum_required(VERSION 3.22)
if(NOT SOURCE_DIR)
  message(FATAL_ERROR "SOURCE_DIR must be given")
endif()

set(problems)

# Reports every file of a glob that includes a header of a forbidden folder.
function(forbid_includes pattern folder)
  file(GLOB_RECURSE files ${SOURCE_DIR}/${pattern})
  foreach(f ${files})
    file(STRINGS ${f} hits REGEX "^#include \"${folder}/")
    file(RELATIVE_PATH rel ${SOURCE_DIR} ${f})
    set(allowed ${ARGN})
    if(hits AND NOT rel IN_LIST allowed)
      list(APPEND problems "${rel} includes ${folder}/: ${hits}")
    endif()
  endforeach()
  set(problems ${problems} PARENT_SCOPE)
endfunction()

forbid_includes("widgets/*.[ch]*" app)
forbid_includes("eq/*.[ch]*" app)
forbid_includes("ui/*.[ch]*" device)
# The shell builds the window and hands it what it needs; the window asks the shell through
# the interface it defines (ui/WindowShell.h).
forbid_includes("ui/*.[ch]*" app)
forbid_includes("dsp/*.[ch]*" app)
forbid_includes("dsp/*.[ch]*" ui)
forbid_includes("dsp/*.[ch]*" widgets)
forbid_includes("dsp/*.[ch]*" eq)
forbid_includes("dsp/*.[ch]*" model)
forbid_includes("dsp/*.[ch]*" device)
forbid_includes("dsp/*.[ch]*" vproc)
forbid_includes("device/*.[ch]*" model)
forbid_includes("model/*.[ch]*" ui)
forbid_includes("model/*.[ch]*" widgets)

set(limit 600)
foreach(folder app cli device dsp eq model ui vproc widgets)
  file(GLOB_RECURSE files ${SOURCE_DIR}/${folder}/*.cpp ${SOURCE_DIR}/${folder}/*.h)
  foreach(f ${files})
    file(STRINGS ${f} lines)
    list(LENGTH lines count)
    if(count GREATER limit)
      file(RELATIVE_PATH rel ${SOURCE_DIR} ${f})
      list(APPEND problems "${rel} has ${count} lines (over ${limit}): split it by role")
    endif()
  endforeach()
endforeach()

if(problems)
  list(JOIN problems "\n  " text)
  message(FATAL_ERROR "layering:\n  ${text}")
endif()
message(STATUS "layering: every rule holds")
