# cmake -DBUILD_DIR=... -DSOURCE_DIR=... -DFLAGS_DIR=... -DCXX=... -P check_fence.cmake
# The fence around our Windows layer, tried from above; see CMakeLists.txt beside this file.
cmake_minimum_required(VERSION 3.25)
set(work ${FLAGS_DIR}/work)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work}) # the probes' own folder holds nothing they could include
set(failures "")

foreach(side above below)
  file(READ ${FLAGS_DIR}/${side}_flags.txt flags)
  list(FILTER flags EXCLUDE REGEX "^-[ID]$")
  set(${side}_flags ${flags})
endforeach()

# What a translation unit that includes <windows.h> and then `spelling` reads, as absolute paths.
function(dependencies_of spelling side out)
  string(MAKE_C_IDENTIFIER "${side}_${spelling}" name) # "x.h" and <x.h> take turns with one file
  file(WRITE ${work}/${name}.cpp "#include <windows.h>\n#include ${spelling}\n")
  execute_process(COMMAND ${CXX} -std=c++20 ${${side}_flags} -M -MG ${work}/${name}.cpp
    RESULT_VARIABLE result OUTPUT_VARIABLE deps ERROR_VARIABLE err)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "preprocessing ${spelling} failed:\n${err}")
  endif()
  string(REGEX REPLACE "[ \\\\\n]+" ";" deps "${deps}")
  set(${out} ${deps} PARENT_SCOPE)
endfunction()

# A dependency is below the fence when it is in platform/ but not in one of the public include folders,
# or is one of SDL's headers or the accessibility libraries' (ATK, its bridge, GLib).
function(below_the_fence deps out)
  set(found "")
  foreach(dep IN LISTS deps)
    if(dep MATCHES "^${SOURCE_DIR}/platform/" AND NOT dep MATCHES "^${SOURCE_DIR}/platform/(win32|atl|wtl)/include/")
      list(APPEND found ${dep})
    elseif(dep MATCHES "/(SDL2|atk-1.0|at-spi2-atk|glib-2.0)/")
      list(APPEND found ${dep})
    endif()
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# Every internal header, by every tail of its path: whatever include folder above offered it would
# offer one of these.
file(GLOB_RECURSE internal RELATIVE ${SOURCE_DIR}
  ${SOURCE_DIR}/platform/win32/*.h ${SOURCE_DIR}/platform/testing/*.h ${SOURCE_DIR}/platform/backend/*.h)
list(FILTER internal EXCLUDE REGEX "^platform/win32/include/")
set(spellings "")
foreach(header IN LISTS internal)
  set(tail ${header})
  while(TRUE)
    list(APPEND spellings "\"${tail}\"" "<${tail}>")
    string(FIND "${tail}" "/" slash)
    if(slash EQUAL -1)
      break()
    endif()
    math(EXPR slash "${slash} + 1")
    string(SUBSTRING "${tail}" ${slash} -1 tail)
  endwhile()
endforeach()
list(APPEND spellings "<SDL.h>" "<SDL_ttf.h>" "<SDL_image.h>" "<fontconfig/fontconfig.h>" "<atk/atk.h>" "<atk-bridge.h>"
     "<glib.h>")
list(REMOVE_DUPLICATES spellings)
list(LENGTH internal header_count)
list(LENGTH spellings spelling_count)

foreach(spelling IN LISTS spellings)
  dependencies_of("${spelling}" above deps)
  below_the_fence("${deps}" reached)
  if(reached)
    list(JOIN reached " " reached)
    string(APPEND failures "  #include ${spelling} reaches ${reached}\n")
  endif()
endforeach()
# fontconfig's header is a system one, out of anyone's reach to fence; what is checked is that the
# spellings above read none of our layer's headers nor SDL's. The control: from below, the same
# spellings do reach the internals, so the check above can see them.
dependencies_of("\"windows/WindowTable.h\"" below deps)
below_the_fence("${deps}" reached)
if(NOT reached)
  string(APPEND failures "  control: from below, \"windows/WindowTable.h\" was not reached: the check sees nothing\n")
endif()

# A call into the internals, from above and (the control) from below.
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target layering_detail_call
  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(result EQUAL 0)
  string(APPEND failures "  a call into win32::detail::FindWnd linked above the layer\n")
elseif(NOT out MATCHES "undefined reference to `win32::detail::FindWnd")
  string(APPEND failures "  the call into win32::detail failed to build for another reason:\n${out}\n")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target layering_detail_call_below
  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT result EQUAL 0)
  string(APPEND failures "  control: the call into win32::detail does not link even below the layer:\n${out}\n")
endif()

if(failures)
  message(FATAL_ERROR "ways up from above the Windows layer:\n${failures}")
endif()
message(STATUS "${spelling_count} spellings of ${header_count} internal headers and SDL's are out of reach; "
               "win32::detail does not link")
