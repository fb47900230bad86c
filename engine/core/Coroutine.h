#pragma once

// The one place that names the coroutine header: the browser toolchain's library still ships it
// under <experimental/coroutine>.
#if __has_include(<coroutine>)
#include <coroutine>
namespace engine::core::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace engine::core::coro
#else
#include <experimental/coroutine>
namespace engine::core::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace engine::core::coro
#endif
