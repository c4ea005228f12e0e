# Shared part of the mingw-w64 toolchains: set PAGELIFT_MINGW_TRIPLE and
# PAGELIFT_MINGW_ARCH (Debian's name for it in package names) first.
# The compilers and the resource compiler are found by their usual names
# (Debian suffixes its posix-threads compilers with -posix; other systems
# ship only posix ones under the plain names), and a missing one stops the
# configure with its name rather than at the first compile.
set(CMAKE_SYSTEM_NAME Windows)

# pagelift_find_tool(VAR "what it is" "how to get it" NAMES name... [PATHS dir...])
function(pagelift_find_tool var what remedy)
  cmake_parse_arguments(PARSE_ARGV 3 arg "" "" "NAMES;PATHS")
  find_program(${var} NAMES ${arg_NAMES} PATHS ${arg_PATHS} NO_CMAKE_FIND_ROOT_PATH)
  if(NOT ${var})
    list(JOIN arg_NAMES ", " names)
    set(where "")
    if(arg_PATHS)
      list(JOIN arg_PATHS ", " paths)
      set(where " or in ${paths}")
    endif()
    message(FATAL_ERROR "Missing ${what}: none of ${names} is on the PATH${where}. ${remedy}")
  endif()
endfunction()

set(remedy "On Debian, scripts/setup installs it (g++-mingw-w64-${PAGELIFT_MINGW_ARCH}-posix).")
pagelift_find_tool(PAGELIFT_MINGW_CXX "the ${PAGELIFT_MINGW_TRIPLE} C++ compiler" "${remedy}"
                   NAMES ${PAGELIFT_MINGW_TRIPLE}-g++-posix ${PAGELIFT_MINGW_TRIPLE}-g++)
# GoogleTest's project enables C as well.
pagelift_find_tool(PAGELIFT_MINGW_CC "the ${PAGELIFT_MINGW_TRIPLE} C compiler" "${remedy}"
                   NAMES ${PAGELIFT_MINGW_TRIPLE}-gcc-posix ${PAGELIFT_MINGW_TRIPLE}-gcc)
pagelift_find_tool(PAGELIFT_MINGW_RC "the ${PAGELIFT_MINGW_TRIPLE} resource compiler" "${remedy}"
                   NAMES ${PAGELIFT_MINGW_TRIPLE}-windres)
set(CMAKE_C_COMPILER ${PAGELIFT_MINGW_CC})
set(CMAKE_CXX_COMPILER ${PAGELIFT_MINGW_CXX})
set(CMAKE_RC_COMPILER ${PAGELIFT_MINGW_RC})

# The Wine tests start threads; a compiler of the win32 thread model (what
# Debian's plain names point to by default) has no std::thread before GCC 13.
execute_process(COMMAND ${PAGELIFT_MINGW_CXX} -v ERROR_VARIABLE compiler_about
                OUTPUT_QUIET RESULT_VARIABLE compiler_status)
if(NOT compiler_status EQUAL 0)
  message(FATAL_ERROR "${PAGELIFT_MINGW_CXX} -v failed (${compiler_status}): ${compiler_about}")
endif()
if(NOT compiler_about MATCHES "Thread model: (posix|mcf)")
  string(REGEX MATCH "Thread model: [^\n]*" model "${compiler_about}")
  message(FATAL_ERROR "${PAGELIFT_MINGW_CXX} has the wrong thread model (${model}): the build "
                      "needs the posix one. ${remedy}")
endif()

# The Windows headers and libraries live where the compiler finds its own
# import libraries (Debian: /usr/<triple>).
execute_process(COMMAND ${PAGELIFT_MINGW_CXX} -print-file-name=libkernel32.a
                OUTPUT_VARIABLE kernel32 OUTPUT_STRIP_TRAILING_WHITESPACE)
if(IS_ABSOLUTE "${kernel32}")
  get_filename_component(mingw_lib "${kernel32}" DIRECTORY)
  get_filename_component(mingw_root "${mingw_lib}/.." REALPATH)
else()
  set(mingw_root /usr/${PAGELIFT_MINGW_TRIPLE})
endif()
set(CMAKE_FIND_ROOT_PATH ${mingw_root})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Everything static: the exe needs no DLL beside it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
