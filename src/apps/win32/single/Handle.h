#pragma once
// Owners of the Windows handles of the single-file program, and its fixed-size wide texts (the
// program does without the C++ library's strings and exceptions, to stay small).

#include <windows.h>

#include <cstddef>

namespace vlq::single {

// A kernel handle closed at the end of its scope.
class Handle {
 public:
  explicit Handle(HANDLE handle = INVALID_HANDLE_VALUE) : handle_(handle) {}
  ~Handle() { reset(); }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  HANDLE get() const { return handle_; }
  bool valid() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }
  void reset(HANDLE handle = INVALID_HANDLE_VALUE) {
    if (valid()) CloseHandle(handle_);
    handle_ = handle;
  }

 private:
  HANDLE handle_;
};

// Memory of the process's heap, freed at the end of its scope.
class Buffer {
 public:
  explicit Buffer(std::size_t size)
      : bytes_(static_cast<unsigned char*>(HeapAlloc(GetProcessHeap(), 0, size))) {}
  ~Buffer() {
    if (bytes_) HeapFree(GetProcessHeap(), 0, bytes_);
  }
  Buffer(const Buffer&) = delete;
  Buffer& operator=(const Buffer&) = delete;
  unsigned char* get() const { return bytes_; }
  template <typename T>
  T* as() const {
    return reinterpret_cast<T*>(bytes_);
  }

 private:
  unsigned char* bytes_;
};

// A wide text of at most kCapacity - 1 characters; an append that does not fit leaves it
// overflowed, which every use checks (a path that long is no path the program can make).
class Text {
 public:
  static constexpr std::size_t kCapacity = 1024;
  Text() { text_[0] = 0; }
  explicit Text(const wchar_t* text) : Text() { append(text); }
  Text& append(const wchar_t* text, std::size_t count = static_cast<std::size_t>(-1)) {
    for (std::size_t i = 0; i < count && text[i]; ++i) {
      if (size_ + 1 >= kCapacity) {
        overflowed_ = true;
        break;
      }
      text_[size_++] = text[i];
    }
    text_[size_] = 0;
    return *this;
  }
  Text& append(const Text& text) { return append(text.get()); }
  void truncate(std::size_t size) {
    if (size < size_) size_ = size, text_[size_] = 0;
  }
  const wchar_t* get() const { return text_; }
  std::size_t size() const { return size_; }
  bool overflowed() const { return overflowed_; }

 private:
  wchar_t text_[kCapacity];
  std::size_t size_ = 0;
  bool overflowed_ = false;
};

}  // namespace vlq::single
