// The program's terminate handler: what happens when an exception is not
// caught, or leaves a noexcept function.
//
// It takes the place of the handler of this name that libstdc++ installs by
// default. That one demangles the exception's type name, and in an exe linked
// statically its demangler brings the C library's printf along, some 75 KB
// the program uses for nothing else. This one writes the type's name as the
// compiler spells it and the exception's what() to stderr, as that one did
// with the name demangled, and then calls abort() as that one did. What the
// user sees stays as it was (a GUI program's stderr goes nowhere unless its
// starter redirects it): the C run-time's report of an abnormal end, and
// exit code 3.
//
// The definition must reach the link as an object file: a library member
// that only std::terminate wants would come too late, after libstdc++'s own.
#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <typeinfo>

namespace {

void Say(const char* text) noexcept {
  std::fputs(text, stderr);
}

}  // namespace

void __gnu_cxx::__verbose_terminate_handler() {
  // A what() that ends in std::terminate brings the program back here.
  static bool entered = false;
  if (entered) {
    Say("terminate called recursively\n");
    std::abort();
  }
  entered = true;
  const std::exception_ptr current = std::current_exception();
  if (!current) {
    Say("terminate called without an active exception\n");
    std::abort();
  }
  Say("terminate called after throwing an instance of type ");
  const std::type_info* type = abi::__cxa_current_exception_type();
  Say(type ? type->name() : "?");
  Say("\n");
  try {
    std::rethrow_exception(current);
  } catch (const std::exception& error) {
    Say("  what():  ");
    Say(error.what());
    Say("\n");
  } catch (...) {
  }
  std::abort();
}
