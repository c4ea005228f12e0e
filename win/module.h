// What the program reads of a loaded module: its file's whole path and the
// bytes of its resources.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace pagelift {

// The full path of `module`'s file (null: the program's own), however long;
// empty when the system cannot say.
std::u16string ModulePath(HMODULE module);

// The bytes of `module`'s resource `name` of `type`, as FindResourceW takes
// them; empty when the module has no such resource. The bytes stay valid
// while the module stays loaded.
std::string_view ResourceBytes(HMODULE module, const wchar_t* name, const wchar_t* type);

}  // namespace pagelift
