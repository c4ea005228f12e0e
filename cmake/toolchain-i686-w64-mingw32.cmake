# The product: a 32-bit Windows program.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(PAGELIFT_MINGW_TRIPLE i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw.cmake)
set(CMAKE_CROSSCOMPILING_EMULATOR wine)
