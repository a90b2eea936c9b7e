#pragma once
// GCC has <coroutine>; emscripten 3.1.6's libc++ only ships the experimental header.
#if __has_include(<coroutine>)
#include <coroutine>
namespace pd::co {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace pd::co
#else
#include <experimental/coroutine>
namespace pd::co {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace pd::co
#endif
