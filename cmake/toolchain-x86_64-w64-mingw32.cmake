# The same sources as a 64-bit Windows program, for the Wine tests on hosts
# that cannot start 32-bit processes natively.
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(PAGELIFT_MINGW_TRIPLE x86_64-w64-mingw32)
set(PAGELIFT_MINGW_ARCH x86-64)
include(${CMAKE_CURRENT_LIST_DIR}/mingw.cmake)

# The 64-bit loader starts a test at once, where the "wine" launcher would
# go through the 32-bit one first, which may be emulated. Debian keeps that
# loader out of the PATH; a Wine built for both (new-style WoW64) has only
# "wine", which then does the same.
pagelift_find_tool(PAGELIFT_WINE64 "Wine's 64-bit loader, to run the tests"
                   "On Debian, scripts/setup installs it (wine64)."
                   NAMES wine64 wine PATHS /usr/lib/wine /usr/lib64/wine)
set(CMAKE_CROSSCOMPILING_EMULATOR ${PAGELIFT_WINE64})
