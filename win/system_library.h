// Functions of system DLLs looked up when first needed, so that a DLL the
// program uses only later (the shell, the window manager) costs its start
// nothing. The DLL is loaded from the system folder alone, never from the
// program's own folder or the current one.
#pragma once

namespace pagelift {

// The function `name` of the system DLL `dll`, loading the DLL the first
// time; null when the DLL or the function is not there. The DLL stays loaded
// until the program ends.
void* FindSystemFunction(const wchar_t* dll, const char* name);

// Whether the program runs under Wine rather than on Windows itself: Wine's
// own ntdll says who it is.
bool RunsUnderWine();

template <typename F>
F* SystemFunction(const wchar_t* dll, const char* name) {
  return reinterpret_cast<F*>(FindSystemFunction(dll, name));
}

}  // namespace pagelift
