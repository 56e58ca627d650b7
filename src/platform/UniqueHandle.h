#pragma once
// One owner for every kind of handle that a close function ends: a POSIX descriptor, a Win32 file
// or search handle, a GDI object. Each kind is a one-line alias naming its type, its close
// function and its invalid value; the owner closes what it holds when it goes, when it is reset
// and before it hands out its address to be filled (put).

#include <cstdint>
#include <type_traits>
#include <utility>

namespace vlq {

// Invalid is the kind's invalid value, or for a pointer type an integer that stands for it (-1 for
// INVALID_HANDLE_VALUE, which is no constant a template can take).
template <class T, auto Close, auto Invalid>
class UniqueHandle {
 public:
  static T invalid() noexcept {
    if constexpr (std::is_pointer_v<T> && std::is_integral_v<decltype(Invalid)>)
      return reinterpret_cast<T>(static_cast<std::intptr_t>(Invalid));
    else
      return static_cast<T>(Invalid);
  }

  UniqueHandle() = default;
  explicit UniqueHandle(T handle) noexcept : handle_(handle) {}
  UniqueHandle(UniqueHandle&& other) noexcept : handle_(other.release()) {}
  UniqueHandle& operator=(UniqueHandle&& other) noexcept {
    reset(other.release());
    return *this;
  }
  UniqueHandle(const UniqueHandle&) = delete;
  UniqueHandle& operator=(const UniqueHandle&) = delete;
  ~UniqueHandle() { reset(); }

  T get() const noexcept { return handle_; }
  bool valid() const noexcept { return handle_ != invalid(); }
  explicit operator bool() const noexcept { return valid(); }

  // Gives the handle up without closing it.
  T release() noexcept { return std::exchange(handle_, invalid()); }
  // Closes what is held and takes handle.
  void reset(T handle = invalid()) noexcept {
    const T old = std::exchange(handle_, handle);
    if (old != invalid()) Close(old);
  }
  // For an out parameter: closes what is held, then hands out the address.
  T* put() noexcept {
    reset();
    return &handle_;
  }

 private:
  T handle_ = invalid();
};

}  // namespace vlq
