#pragma once
// No C++ exception may cross a Win32 callback. A window procedure, a hook or a timer catches
// whatever its handler throws and stores it here; the host's own code rethrows it once the Win32
// call that led into the callback has returned, and the message loops end when one is pending.

#include <exception>
#include <utility>

namespace vlq::forms::win32 {

class PendingException {
 public:
  // Keeps the first exception; one raised while it unwinds adds nothing.
  void store(std::exception_ptr e) {
    if (!pending_) pending_ = std::move(e);
  }
  bool any() const { return static_cast<bool>(pending_); }
  void rethrowIfAny() {
    if (pending_) std::rethrow_exception(std::exchange(pending_, nullptr));
  }

 private:
  std::exception_ptr pending_;
};

}  // namespace vlq::forms::win32
