#pragma once
// C++20 coroutines. The web build's standard library (libc++ 13) still keeps
// them under std::experimental; the names the engine uses are lifted into std.
#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
