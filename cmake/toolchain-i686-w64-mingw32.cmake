# The product: a 32-bit Windows program.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(PAGELIFT_MINGW_TRIPLE i686-w64-mingw32)
set(PAGELIFT_MINGW_ARCH i686)
include(${CMAKE_CURRENT_LIST_DIR}/mingw.cmake)

# ctest starts the test programs through Wine's launcher, which takes 32-bit
# programs too.
pagelift_find_tool(PAGELIFT_WINE "Wine's launcher, to run the tests"
                   "On Debian, scripts/setup installs it (wine, wine32:i386)." NAMES wine)
set(CMAKE_CROSSCOMPILING_EMULATOR ${PAGELIFT_WINE})
