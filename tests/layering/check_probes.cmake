# cmake -DBUILD_DIR=... -DPROBES=a;b -P check_probes.cmake
# Builds each probe target; a probe passes when its build fails because the header it names is not
# found, and only then (a probe that compiles, or fails for another reason, is a broken seam or probe).
foreach(probe IN LISTS PROBES)
  file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/probes/${probe}.cpp line REGEX "^#include [<\"].*[>\"]$")
  list(GET line -1 include)
  string(REGEX REPLACE "^#include [<\"](.*)[>\"]$" "\\1" header "${include}")
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target layering_probe_${probe}
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(result EQUAL 0)
    message(FATAL_ERROR "${probe}: <${header}> compiled above the Windows layer")
  endif()
  string(FIND "${out}" "${header}: No such file or directory" gcc)
  string(FIND "${out}" "'${header}' file not found" clang)
  if(gcc EQUAL -1 AND clang EQUAL -1)
    message(FATAL_ERROR "${probe}: failed for another reason than the missing ${header}:\n${out}")
  endif()
  message(STATUS "${probe}: ${header} is out of reach, as it should be")
endforeach()
