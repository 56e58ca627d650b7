#pragma once
// While alive, a drive without a medium fails its calls instead of showing the system's
// "insert a disk" box: SetErrorMode(SEM_FAILCRITICALERRORS), restored afterwards.

#include "platform/win32/WindowsApi.h"

namespace vlq::win32 {

class CriticalErrorsSilenced {
 public:
  CriticalErrorsSilenced() : previous_(SetErrorMode(SEM_FAILCRITICALERRORS)) {
    SetErrorMode(previous_ | SEM_FAILCRITICALERRORS);
  }
  CriticalErrorsSilenced(const CriticalErrorsSilenced&) = delete;
  CriticalErrorsSilenced& operator=(const CriticalErrorsSilenced&) = delete;
  ~CriticalErrorsSilenced() { SetErrorMode(previous_); }

 private:
  UINT previous_;
};

}  // namespace vlq::win32
