# The same sources as a 64-bit Windows program, for the Wine tests on hosts
# that cannot start 32-bit processes natively.
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(PAGELIFT_MINGW_TRIPLE x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw.cmake)
set(CMAKE_CROSSCOMPILING_EMULATOR /usr/lib/wine/wine64)
