# Cross-compiling for 32-bit Windows with Debian's mingw-w64 (g++-mingw-w64-i686, posix threads:
# googletest needs std::mutex). Programs link libgcc, libstdc++ and winpthread statically, so they
# need only DLLs that Windows ships. Tests run through wine (scripts/wine_env.sh prepares it).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(ONDAVEL_MINGW i686-w64-mingw32)

set(CMAKE_C_COMPILER ${ONDAVEL_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ONDAVEL_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${ONDAVEL_MINGW}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${ONDAVEL_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine_run.sh)
