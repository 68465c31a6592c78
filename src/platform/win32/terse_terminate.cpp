// Replaces the C++ runtime's verbose terminate handler with a plain abort.
//
// The program catches no exception, so an escaping one (only bad_alloc or length_error from the
// standard library can arise) ends it through std::terminate either way. The runtime's default
// handler first writes the exception's demangled type name to stderr, which a GUI program without
// a console has nowhere to show; it drags the C++ demangler and the C library's printf engine into
// the executable, about 75 KB of the i686 release. With this definition the linker takes ours and
// leaves those out; the end is the same abort. (It is what the runtime itself does when built with
// --disable-libstdcxx-verbose.)
#include <cstdlib>

namespace __gnu_cxx {
[[noreturn]] void __verbose_terminate_handler() { std::abort(); }
}  // namespace __gnu_cxx
