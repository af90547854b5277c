// Prints 1 where the compiler takes libstdc++'s std::__is_constant_evaluated()
// (`if consteval` in C++23) to be true at run time inside a constexpr
// function, as Debian's clang 14 does; 0 where it is right.
#include <cstdio>
#include <type_traits>

constexpr int at_run_time() { return std::__is_constant_evaluated() ? 1 : 0; }

int main() { std::printf("%d\n", at_run_time()); }
