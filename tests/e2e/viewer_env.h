// What the test viewer reads of its surroundings: environment variables, its
// own folder, and the parts of a path.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pagelift::viewer {

// The variable's value; nothing when it is not set.
std::optional<std::wstring> EnvironmentVariable(const wchar_t* name);

// The folder of Viewer.exe, without a trailing separator.
std::wstring ExeDirectory();

// The last component of a path ("a.pdf" of "C:\docs\a.pdf").
std::wstring_view FileNameOf(std::wstring_view path);

// Everything before the last component, without the separator.
std::wstring_view FolderOf(std::wstring_view path);

}  // namespace pagelift::viewer
