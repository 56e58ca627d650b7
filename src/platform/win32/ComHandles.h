#pragma once
// RAII owners for COM: an interface pointer released when it goes, and the initialisation of COM
// on the calling thread for the lifetime of an object.

#include <utility>

#include "platform/win32/WindowsApi.h"
// After windows.h:
#include <objbase.h>

namespace vlq::win32 {

// An owned COM interface pointer.
template <class T>
class ComPtr {
 public:
  ComPtr() = default;
  ComPtr(const ComPtr&) = delete;
  ComPtr& operator=(const ComPtr&) = delete;
  ComPtr(ComPtr&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
  ComPtr& operator=(ComPtr&& other) noexcept {
    if (this != &other) {
      reset();
      p_ = std::exchange(other.p_, nullptr);
    }
    return *this;
  }
  ~ComPtr() { reset(); }
  T* get() const { return p_; }
  T* operator->() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }
  // For an out parameter: releases what is held, then hands out the address.
  T** put() {
    reset();
    return &p_;
  }
  void reset() {
    if (p_) p_->Release();
    p_ = nullptr;
  }

 private:
  T* p_ = nullptr;
};

// COM in a single-threaded apartment for this thread, for the lifetime of the object. A thread
// that has COM already is fine: S_FALSE (initialised before, in the same apartment kind) is
// balanced by its own CoUninitialize; RPC_E_CHANGED_MODE (initialised before as multithreaded)
// leaves COM as it was, usable all the same.
class ComInitialization {
 public:
  ComInitialization()
      : initialized_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
  ComInitialization(const ComInitialization&) = delete;
  ComInitialization& operator=(const ComInitialization&) = delete;
  ~ComInitialization() {
    if (initialized_) CoUninitialize();
  }

 private:
  bool initialized_;
};

}  // namespace vlq::win32
