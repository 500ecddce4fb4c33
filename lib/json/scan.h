#pragma once

// Byte scanners under the reader: they find where the plain run of a string ends and compare
// short keys, sixteen or eight bytes at a time, without leaving the text's bounds.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "lib/base/utf8.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace json::detail {

// The first byte from `p` that a string cannot hold as it is: a quote, a backslash or a byte below
// 0x20, and also any byte from 0x80 when `ascii_only`; `end` when there is none.
template <bool ascii_only>
inline const char* skip_plain(const char* p, const char* end) {
#if defined(__SSE2__)
  const __m128i quote = _mm_set1_epi8('"');
  const __m128i backslash = _mm_set1_epi8('\\');
  const __m128i space = _mm_set1_epi8(0x20);
  const __m128i below_space = _mm_set1_epi8(0x1F);
  while (end - p >= 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    __m128i special = _mm_or_si128(_mm_cmpeq_epi8(v, quote), _mm_cmpeq_epi8(v, backslash));
    if constexpr (ascii_only) {
      // A signed comparison: bytes from 0x80 are negative, so below 0x20 as well.
      special = _mm_or_si128(special, _mm_cmplt_epi8(v, space));
    } else {
      special = _mm_or_si128(special, _mm_cmpeq_epi8(_mm_min_epu8(v, below_space), v));
    }
    const int mask = _mm_movemask_epi8(special);
    if (mask)
      return p + __builtin_ctz(static_cast<unsigned>(mask));
    p += 16;
  }
#endif
  while (p < end) {
    const auto c = static_cast<unsigned char>(*p);
    if (c < 0x20 || c == '"' || c == '\\' || (ascii_only && c >= 0x80))
      break;
    ++p;
  }
  return p;
}

// Length of the valid UTF-8 sequence at `p`, or 0 when it is not one.
inline std::size_t utf8_length(const unsigned char* p, const unsigned char* end) {
  if (p[0] < 0x80)
    return 1;
  return base::utf8::sequence_length(
      std::string_view(reinterpret_cast<const char*>(p), static_cast<std::size_t>(end - p)), 0);
}

// The first byte from `p` that is no plain ASCII nor part of a valid UTF-8 sequence: a quote, a
// backslash, a byte below 0x20, the first byte of an invalid sequence, or `end`.
inline const char* skip_text(const char* p, const char* end) {
  for (;;) {
    p = skip_plain<true>(p, end);
    if (p == end || static_cast<unsigned char>(*p) < 0x80)
      return p;
    const std::size_t n =
        utf8_length(reinterpret_cast<const unsigned char*>(p), reinterpret_cast<const unsigned char*>(end));
    if (n == 0)
      return p;
    p += n;
  }
}

inline std::uint64_t load8(const char* p) {
  std::uint64_t w;
  std::memcpy(&w, p, 8);
  return w;
}
inline std::uint32_t load4(const char* p) {
  std::uint32_t w;
  std::memcpy(&w, p, 4);
  return w;
}

// Whether `n` bytes at `a` and `b` are the same; for keys, mostly a few bytes long, without a call.
// Each load stays within the `n` bytes.
[[gnu::always_inline]] inline bool same_bytes(const char* a, const char* b, std::size_t n) {
  while (n > 16) {
    if (load8(a) != load8(b))
      return false;
    a += 8;
    b += 8;
    n -= 8;
  }
  if (n >= 8)
    return load8(a) == load8(b) && load8(a + n - 8) == load8(b + n - 8);
  if (n >= 4)
    return load4(a) == load4(b) && load4(a + n - 4) == load4(b + n - 4);
  if (n == 0)
    return true;
  return a[0] == b[0] && a[n / 2] == b[n / 2] && a[n - 1] == b[n - 1];
}

}  // namespace json::detail
