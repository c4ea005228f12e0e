// The shell's functions the program calls, looked up when first called: the
// shell's DLLs are many and large, and nothing at start-up needs them.
#pragma once

#include <windows.h>

#include <shlobj.h>

namespace pagelift {

// Opens `target` (a file or an address) as a double-click would; nothing
// happens when the shell cannot.
void ShellOpen(const wchar_t* target);

// What an open started: the process, which the caller closes, or null when
// the shell started none (the file went to a program that runs already) or
// could not open the file; and when it could not, the system's error code.
struct ShellStart {
  bool opened = false;
  HANDLE process = nullptr;
  DWORD error = 0;
};

// Opens a file as a double-click would, with no owner window, and without
// any box of the system's: one that cannot be opened (a path too long, a
// drive without a medium, no program for it) fails with its error code.
ShellStart ShellOpenStarting(const wchar_t* file);

// SHBrowseForFolderW; null, as for a cancelled picker, when the shell lacks it.
PIDLIST_ABSOLUTE BrowseForFolder(BROWSEINFOW& browse);

// SHGetPathFromIDListW into `path` of MAX_PATH characters.
bool PathFromIdList(PCIDLIST_ABSOLUTE list, wchar_t* path);

}  // namespace pagelift
