# ondavel_embed_resources(target rcfile)
#
# Compiles the resource script `rcfile` with llvm-rc into a .res file and links that file into
# `target`: an assembly file .incbin's it between the symbols ondavel_resources_begin and
# ondavel_resources_end, which the platform's resource reader references weakly.
#
# The script is preprocessed with its own folder, platform/ and our Windows header names on the
# include path, so it can say #include "resource.h" and #include <windows.h> (or "win32/styles.h").
# It is rebuilt when the script, any header it includes or any file it names in quotes (bitmaps,
# icons, manifests beside it) changes. On Windows the script is simply a source of the RC language.

if(WIN32)
  # Windows: CMake's RC language (windres) compiles the script and links it in.
  function(ondavel_embed_resources target rcfile)
    target_sources(${target} PRIVATE ${rcfile})
  endfunction()
  return()
endif()

find_program(ONDAVEL_LLVM_RC NAMES llvm-rc-14 llvm-rc REQUIRED)
set(ONDAVEL_RC_PLATFORM_DIR ${CMAKE_CURRENT_LIST_DIR}/../platform)
cmake_path(NORMAL_PATH ONDAVEL_RC_PLATFORM_DIR)
set(ONDAVEL_RC_WINDOWS_HEADERS ${ONDAVEL_RC_PLATFORM_DIR}/win32/include)

function(ondavel_embed_resources target rcfile)
  cmake_path(ABSOLUTE_PATH rcfile NORMALIZE OUTPUT_VARIABLE rc)
  cmake_path(GET rc PARENT_PATH rcdir)
  cmake_path(GET rc STEM rcname)
  cmake_path(GET rc FILENAME rcfilename)
  set(outdir ${CMAKE_CURRENT_BINARY_DIR}/${target}.resources)
  set(res ${outdir}/${rcname}.res)
  set(dep ${outdir}/${rcname}.res.d)
  set(asm ${outdir}/${rcname}.s)

  # Files the script names: every quoted string that is a file beside the script.
  file(READ ${rc} text)
  string(REGEX MATCHALL "\"[^\"\r\n;]+\"" quoted "${text}")
  set(inputs ${rc})
  foreach(q IN LISTS quoted)
    string(REGEX REPLACE "^\"(.*)\"$" "\\1" name "${q}")
    if(EXISTS ${rcdir}/${name} AND NOT IS_DIRECTORY ${rcdir}/${name})
      list(APPEND inputs ${rcdir}/${name})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES inputs)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${rc})

  # llvm-rc cannot write a dependency file, so the C preprocessor lists the included headers.
  # llvm-rc takes a lone argument that starts with / and a known option letter (/usr/..., /data/...)
  # for that option, so the script is named relative to its folder, where the command runs.
  set(includes -I${rcdir} -I${ONDAVEL_RC_PLATFORM_DIR} -I${ONDAVEL_RC_WINDOWS_HEADERS})
  add_custom_command(
    OUTPUT ${res}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${outdir}
    COMMAND ${CMAKE_C_COMPILER} -xc -DRC_INVOKED ${includes} -M -MG -MT ${res} -MF ${dep} ${rc}
    COMMAND ${ONDAVEL_LLVM_RC} /I ${rcdir} /I ${ONDAVEL_RC_PLATFORM_DIR} /I ${ONDAVEL_RC_WINDOWS_HEADERS} /FO ${res}
            ./${rcfilename}
    DEPENDS ${inputs}
    DEPFILE ${dep}
    WORKING_DIRECTORY ${rcdir}
    COMMENT "Compiling resources ${rcname}.rc for ${target}"
    VERBATIM)

  file(CONFIGURE OUTPUT ${asm} @ONLY CONTENT [[
# The program's compiled resources, read by platform/win32/resources.cpp.
    .section .rodata.ondavel_resources,"a",@progbits
    .balign 16
    .globl ondavel_resources_begin
    .type ondavel_resources_begin, @object
ondavel_resources_begin:
    .incbin "@res@"
    .globl ondavel_resources_end
    .type ondavel_resources_end, @object
ondavel_resources_end:
    .size ondavel_resources_begin, ondavel_resources_end - ondavel_resources_begin
    .section .note.GNU-stack,"",@progbits
]])
  # The assembler's dependency output does not list .incbin files. Clang warns about the C and C++
  # options that every target's sources get, which an assembly file does not use.
  set_source_files_properties(${asm} PROPERTIES OBJECT_DEPENDS ${res}
    COMPILE_OPTIONS $<$<COMPILE_LANG_AND_ID:ASM,Clang>:-Wno-unused-command-line-argument>)
  set_source_files_properties(${res} PROPERTIES HEADER_FILE_ONLY ON)
  target_sources(${target} PRIVATE ${asm} ${res})
endfunction()
