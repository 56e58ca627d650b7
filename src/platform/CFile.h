#pragma once
// A C stream that closes itself: the programs write and read their few plain files (a transcript,
// a script, a screenshot) through the C library, which costs them far less than iostreams.

#include <cstdio>

#include "platform/UniqueHandle.h"

namespace vlq {

using CFile = UniqueHandle<std::FILE*, ::fclose, nullptr>;

}  // namespace vlq
