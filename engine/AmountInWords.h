// The amount in words of a payment order: one three-letter word per digit.
#pragma once

#include <string>

#include "engine/Value.h"

namespace zeznik {

// 123,45 gives JED*DWA*TRZ*ZŁ*CZT*PIĘ*GR (Windows-1250). The value is read as a
// number (a text with a decimal comma; ConversionError when it is none); fractions
// of a grosz are dropped; zero and negative amounts give GR. The count of grosze is
// 64-bit, so large amounts are written out in full.
std::string AmountInWords(const Value& amount);

}  // namespace zeznik
