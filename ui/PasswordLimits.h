// How much of a typed password counts. The check reads each field into a
// 10-byte buffer, so only the first 9 characters are scrambled and compared;
// the data exchange refuses a field of more than 10 characters.
#pragma once

inline constexpr int kPasswordBufferSize = 10;
inline constexpr int kPasswordExchangeLimit = 10;
