#pragma once

// The coroutine names the sequences use. Older standard libraries (libc++ 13, the
// WebAssembly toolchain's) ship them only in <experimental/coroutine>, under
// std::experimental; the compiler accepts those and warns at every coroutine.
#if __has_include(<coroutine>)
#include <coroutine>
namespace host::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace host::coro
#else
#include <experimental/coroutine>
#pragma clang diagnostic ignored "-Wdeprecated-experimental-coroutine"
namespace host::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace host::coro
#endif
