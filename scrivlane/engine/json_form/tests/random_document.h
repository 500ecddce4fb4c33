#pragma once
// Documents of random content over every record of the model, for the JSON form's round-trip and
// hostile-input tests and its benchmark. Records are filled member by member: a plain record is
// taken apart with a structured binding (its member count found by aggregate initialisation), and
// every member gets a random value of its type; the records that hold invariants the form relies
// on (paragraphs, blocks, equations, the document) are built by hand.

#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "scrivlane/doc/doc.h"
#include "scrivlane/engine/json_form/describe.h"

namespace scrivlane_engine::json_form::testing {

namespace detail {

struct AnyValue {
  template <class T>
  operator T() const;  // NOLINT: converts to every member type, never called
};

template <class T, std::size_t... I>
constexpr bool braces_with(std::index_sequence<I...>) {
  return requires {
    T{(void(I), AnyValue{})...};
  };
}

// The number of members of an aggregate: the longest list of initialisers it takes.
template <class T, std::size_t N = 0>
constexpr std::size_t member_count() {
  if constexpr (N > 60)
    return 0;
  else if constexpr (braces_with<T>(std::make_index_sequence<N + 1>{}))
    return member_count<T, N + 1>();
  else
    return N;
}

// Calls f(member) for every member of the aggregate `v`.
template <class T, class F>
void for_each_member(T& v, F&& f) {
  constexpr std::size_t n = member_count<T>();
  // clang-format off
  if constexpr (n == 1) { auto& [m0] = v; f(m0);
  } else if constexpr (n == 2) { auto& [m0, m1] = v; f(m0); f(m1);
  } else if constexpr (n == 3) { auto& [m0, m1, m2] = v; f(m0); f(m1); f(m2);
  } else if constexpr (n == 4) { auto& [m0, m1, m2, m3] = v; f(m0); f(m1); f(m2); f(m3);
  } else if constexpr (n == 5) { auto& [m0, m1, m2, m3, m4] = v; f(m0); f(m1); f(m2); f(m3); f(m4);
  } else if constexpr (n == 6) { auto& [m0, m1, m2, m3, m4, m5] = v; f(m0); f(m1); f(m2); f(m3); f(m4); f(m5);
  } else if constexpr (n == 7) { auto& [m0, m1, m2, m3, m4, m5, m6] = v; f(m0); f(m1); f(m2); f(m3); f(m4); f(m5); f(m6);
  } else if constexpr (n == 8) { auto& [m0, m1, m2, m3, m4, m5, m6, m7] = v; f(m0); f(m1); f(m2); f(m3); f(m4); f(m5); f(m6); f(m7);
  } else if constexpr (n == 9) { auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8] = v; f(m0); f(m1); f(m2); f(m3); f(m4); f(m5); f(m6); f(m7); f(m8);
  } else if constexpr (n == 10) { auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9] = v; f(m0); f(m1); f(m2); f(m3); f(m4); f(m5); f(m6); f(m7); f(m8); f(m9);
  } else if constexpr (n == 11) { auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10] = v; f(m0); f(m1); f(m2); f(m3); f(m4); f(m5); f(m6); f(m7); f(m8); f(m9); f(m10);
  } else if constexpr (n == 12) { auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11] = v; f(m0); f(m1); f(m2); f(m3); f(m4); f(m5); f(m6); f(m7); f(m8); f(m9); f(m10); f(m11);
  } else if constexpr (n == 13) { auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12] = v; f(m0); f(m1); f(m2); f(m3); f(m4); f(m5); f(m6); f(m7); f(m8); f(m9); f(m10); f(m11); f(m12);
  } else if constexpr (n == 14) { auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13] = v; f(m0); f(m1); f(m2); f(m3); f(m4); f(m5); f(m6); f(m7); f(m8); f(m9); f(m10); f(m11); f(m12); f(m13);
  } else if constexpr (n == 15) { auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14] = v; f(m0); f(m1); f(m2); f(m3); f(m4); f(m5); f(m6); f(m7); f(m8); f(m9); f(m10); f(m11); f(m12); f(m13); f(m14);
  } else if constexpr (n == 16) { auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15] = v; f(m0); f(m1); f(m2); f(m3); f(m4); f(m5); f(m6); f(m7); f(m8); f(m9); f(m10); f(m11); f(m12); f(m13); f(m14); f(m15);
  } else if constexpr (n == 17) { auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16] = v; f(m0); f(m1); f(m2); f(m3); f(m4); f(m5); f(m6); f(m7); f(m8); f(m9); f(m10); f(m11); f(m12); f(m13); f(m14); f(m15); f(m16);
  } else if constexpr (n == 18) { auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17] = v; f(m0); f(m1); f(m2); f(m3); f(m4); f(m5); f(m6); f(m7); f(m8); f(m9); f(m10); f(m11); f(m12); f(m13); f(m14); f(m15); f(m16); f(m17);
  } else if constexpr (n == 19) { auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18] = v; f(m0); f(m1); f(m2); f(m3); f(m4); f(m5); f(m6); f(m7); f(m8); f(m9); f(m10); f(m11); f(m12); f(m13); f(m14); f(m15); f(m16); f(m17); f(m18);
  } else if constexpr (n == 20) { auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19] = v; f(m0); f(m1); f(m2); f(m3); f(m4); f(m5); f(m6); f(m7); f(m8); f(m9); f(m10); f(m11); f(m12); f(m13); f(m14); f(m15); f(m16); f(m17); f(m18); f(m19);
  } else if constexpr (n == 21) { auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20] = v; f(m0); f(m1); f(m2); f(m3); f(m4); f(m5); f(m6); f(m7); f(m8); f(m9); f(m10); f(m11); f(m12); f(m13); f(m14); f(m15); f(m16); f(m17); f(m18); f(m19); f(m20);
  } else if constexpr (n == 22) { auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21] = v; f(m0); f(m1); f(m2); f(m3); f(m4); f(m5); f(m6); f(m7); f(m8); f(m9); f(m10); f(m11); f(m12); f(m13); f(m14); f(m15); f(m16); f(m17); f(m18); f(m19); f(m20); f(m21);
  } else if constexpr (n == 23) { auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21, m22] = v; f(m0); f(m1); f(m2); f(m3); f(m4); f(m5); f(m6); f(m7); f(m8); f(m9); f(m10); f(m11); f(m12); f(m13); f(m14); f(m15); f(m16); f(m17); f(m18); f(m19); f(m20); f(m21); f(m22);
  } else if constexpr (n == 24) { auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21, m22, m23] = v; f(m0); f(m1); f(m2); f(m3); f(m4); f(m5); f(m6); f(m7); f(m8); f(m9); f(m10); f(m11); f(m12); f(m13); f(m14); f(m15); f(m16); f(m17); f(m18); f(m19); f(m20); f(m21); f(m22); f(m23);
  } else if constexpr (n == 25) { auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21, m22, m23, m24] = v; f(m0); f(m1); f(m2); f(m3); f(m4); f(m5); f(m6); f(m7); f(m8); f(m9); f(m10); f(m11); f(m12); f(m13); f(m14); f(m15); f(m16); f(m17); f(m18); f(m19); f(m20); f(m21); f(m22); f(m23); f(m24);
  } else if constexpr (n == 26) { auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21, m22, m23, m24, m25] = v; f(m0); f(m1); f(m2); f(m3); f(m4); f(m5); f(m6); f(m7); f(m8); f(m9); f(m10); f(m11); f(m12); f(m13); f(m14); f(m15); f(m16); f(m17); f(m18); f(m19); f(m20); f(m21); f(m22); f(m23); f(m24); f(m25);
  } else if constexpr (n == 27) { auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21, m22, m23, m24, m25, m26] = v; f(m0); f(m1); f(m2); f(m3); f(m4); f(m5); f(m6); f(m7); f(m8); f(m9); f(m10); f(m11); f(m12); f(m13); f(m14); f(m15); f(m16); f(m17); f(m18); f(m19); f(m20); f(m21); f(m22); f(m23); f(m24); f(m25); f(m26);
  } else if constexpr (n == 28) { auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21, m22, m23, m24, m25, m26, m27] = v; f(m0); f(m1); f(m2); f(m3); f(m4); f(m5); f(m6); f(m7); f(m8); f(m9); f(m10); f(m11); f(m12); f(m13); f(m14); f(m15); f(m16); f(m17); f(m18); f(m19); f(m20); f(m21); f(m22); f(m23); f(m24); f(m25); f(m26); f(m27);
  } else if constexpr (n == 29) { auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21, m22, m23, m24, m25, m26, m27, m28] = v; f(m0); f(m1); f(m2); f(m3); f(m4); f(m5); f(m6); f(m7); f(m8); f(m9); f(m10); f(m11); f(m12); f(m13); f(m14); f(m15); f(m16); f(m17); f(m18); f(m19); f(m20); f(m21); f(m22); f(m23); f(m24); f(m25); f(m26); f(m27); f(m28);
  } else if constexpr (n == 30) { auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21, m22, m23, m24, m25, m26, m27, m28, m29] = v; f(m0); f(m1); f(m2); f(m3); f(m4); f(m5); f(m6); f(m7); f(m8); f(m9); f(m10); f(m11); f(m12); f(m13); f(m14); f(m15); f(m16); f(m17); f(m18); f(m19); f(m20); f(m21); f(m22); f(m23); f(m24); f(m25); f(m26); f(m27); f(m28); f(m29);
  } else if constexpr (n == 31) { auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21, m22, m23, m24, m25, m26, m27, m28, m29, m30] = v; f(m0); f(m1); f(m2); f(m3); f(m4); f(m5); f(m6); f(m7); f(m8); f(m9); f(m10); f(m11); f(m12); f(m13); f(m14); f(m15); f(m16); f(m17); f(m18); f(m19); f(m20); f(m21); f(m22); f(m23); f(m24); f(m25); f(m26); f(m27); f(m28); f(m29); f(m30);
  } else if constexpr (n == 32) { auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21, m22, m23, m24, m25, m26, m27, m28, m29, m30, m31] = v; f(m0); f(m1); f(m2); f(m3); f(m4); f(m5); f(m6); f(m7); f(m8); f(m9); f(m10); f(m11); f(m12); f(m13); f(m14); f(m15); f(m16); f(m17); f(m18); f(m19); f(m20); f(m21); f(m22); f(m23); f(m24); f(m25); f(m26); f(m27); f(m28); f(m29); f(m30); f(m31);
  } else if constexpr (n == 33) { auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21, m22, m23, m24, m25, m26, m27, m28, m29, m30, m31, m32] = v; f(m0); f(m1); f(m2); f(m3); f(m4); f(m5); f(m6); f(m7); f(m8); f(m9); f(m10); f(m11); f(m12); f(m13); f(m14); f(m15); f(m16); f(m17); f(m18); f(m19); f(m20); f(m21); f(m22); f(m23); f(m24); f(m25); f(m26); f(m27); f(m28); f(m29); f(m30); f(m31); f(m32);
  } else if constexpr (n == 34) { auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21, m22, m23, m24, m25, m26, m27, m28, m29, m30, m31, m32, m33] = v; f(m0); f(m1); f(m2); f(m3); f(m4); f(m5); f(m6); f(m7); f(m8); f(m9); f(m10); f(m11); f(m12); f(m13); f(m14); f(m15); f(m16); f(m17); f(m18); f(m19); f(m20); f(m21); f(m22); f(m23); f(m24); f(m25); f(m26); f(m27); f(m28); f(m29); f(m30); f(m31); f(m32); f(m33);
  } else if constexpr (n == 35) { auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21, m22, m23, m24, m25, m26, m27, m28, m29, m30, m31, m32, m33, m34] = v; f(m0); f(m1); f(m2); f(m3); f(m4); f(m5); f(m6); f(m7); f(m8); f(m9); f(m10); f(m11); f(m12); f(m13); f(m14); f(m15); f(m16); f(m17); f(m18); f(m19); f(m20); f(m21); f(m22); f(m23); f(m24); f(m25); f(m26); f(m27); f(m28); f(m29); f(m30); f(m31); f(m32); f(m33); f(m34);
  } else if constexpr (n == 36) { auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21, m22, m23, m24, m25, m26, m27, m28, m29, m30, m31, m32, m33, m34, m35] = v; f(m0); f(m1); f(m2); f(m3); f(m4); f(m5); f(m6); f(m7); f(m8); f(m9); f(m10); f(m11); f(m12); f(m13); f(m14); f(m15); f(m16); f(m17); f(m18); f(m19); f(m20); f(m21); f(m22); f(m23); f(m24); f(m25); f(m26); f(m27); f(m28); f(m29); f(m30); f(m31); f(m32); f(m33); f(m34); f(m35);
  } else if constexpr (n == 37) { auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21, m22, m23, m24, m25, m26, m27, m28, m29, m30, m31, m32, m33, m34, m35, m36] = v; f(m0); f(m1); f(m2); f(m3); f(m4); f(m5); f(m6); f(m7); f(m8); f(m9); f(m10); f(m11); f(m12); f(m13); f(m14); f(m15); f(m16); f(m17); f(m18); f(m19); f(m20); f(m21); f(m22); f(m23); f(m24); f(m25); f(m26); f(m27); f(m28); f(m29); f(m30); f(m31); f(m32); f(m33); f(m34); f(m35); f(m36);
  } else if constexpr (n == 38) { auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21, m22, m23, m24, m25, m26, m27, m28, m29, m30, m31, m32, m33, m34, m35, m36, m37] = v; f(m0); f(m1); f(m2); f(m3); f(m4); f(m5); f(m6); f(m7); f(m8); f(m9); f(m10); f(m11); f(m12); f(m13); f(m14); f(m15); f(m16); f(m17); f(m18); f(m19); f(m20); f(m21); f(m22); f(m23); f(m24); f(m25); f(m26); f(m27); f(m28); f(m29); f(m30); f(m31); f(m32); f(m33); f(m34); f(m35); f(m36); f(m37);
  } else if constexpr (n == 39) { auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21, m22, m23, m24, m25, m26, m27, m28, m29, m30, m31, m32, m33, m34, m35, m36, m37, m38] = v; f(m0); f(m1); f(m2); f(m3); f(m4); f(m5); f(m6); f(m7); f(m8); f(m9); f(m10); f(m11); f(m12); f(m13); f(m14); f(m15); f(m16); f(m17); f(m18); f(m19); f(m20); f(m21); f(m22); f(m23); f(m24); f(m25); f(m26); f(m27); f(m28); f(m29); f(m30); f(m31); f(m32); f(m33); f(m34); f(m35); f(m36); f(m37); f(m38);
  } else if constexpr (n == 40) { auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21, m22, m23, m24, m25, m26, m27, m28, m29, m30, m31, m32, m33, m34, m35, m36, m37, m38, m39] = v; f(m0); f(m1); f(m2); f(m3); f(m4); f(m5); f(m6); f(m7); f(m8); f(m9); f(m10); f(m11); f(m12); f(m13); f(m14); f(m15); f(m16); f(m17); f(m18); f(m19); f(m20); f(m21); f(m22); f(m23); f(m24); f(m25); f(m26); f(m27); f(m28); f(m29); f(m30); f(m31); f(m32); f(m33); f(m34); f(m35); f(m36); f(m37); f(m38); f(m39);
  } else { static_assert(n == 0, "a record with more members than the binding covers"); }
  // clang-format on
}

}  // namespace detail
class RandomDocument {
 public:
  explicit RandomDocument(std::uint64_t seed) : rng_(seed) {}

  std::size_t below(std::size_t n) {
    return n == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, n - 1)(rng_);
  }
  bool chance(int percent) { return below(100) < static_cast<std::size_t>(percent); }

  // A document of about `blocks` body blocks with parts, styles, lists, comments, revisions,
  // settings, properties, separators, media and building blocks.
  scrivlane_doc::Document document(std::size_t blocks);
  scrivlane_doc::BlockList block_list(std::size_t count, std::size_t depth);
  scrivlane_doc::Paragraph paragraph(std::size_t depth);
  scrivlane_doc::Table table(std::size_t depth);

  // A random value of any type of the model.
  template <class T>
  void fill(T& v, std::size_t depth);

 private:
  std::string text(std::size_t max) {
    static const char* pieces[] = {
        "a", "Wo",   " ", "\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80", "\"", "\\", "\n", "\t",
        "/", "\x01", "Q", "x1"};
    std::string out;
    for (std::size_t n = below(max + 1); n > 0; --n)
      out += pieces[below(std::size(pieces))];
    return out;
  }
  template <class E>
  static std::size_t enum_count() {
    std::size_t n = 0;
    while (n < 256 && !json::describe<E>().spelling(static_cast<E>(n)).empty())
      ++n;
    return n;
  }
  template <class V, std::size_t I = 0>
  void fill_alternative(V& v, std::size_t index, std::size_t depth) {
    if constexpr (I < std::variant_size_v<V>) {
      if (index == I) {
        fill(v.template emplace<I>(), depth);
        return;
      }
      fill_alternative<V, I + 1>(v, index, depth);
    }
  }
  template <class T>
  void fill_members(T& v, std::size_t depth) {
    detail::for_each_member(v, [&](auto& m) { fill(m, depth + 1); });
  }

  std::mt19937_64 rng_;
};

template <class T>
void RandomDocument::fill(T& v, std::size_t depth) {
  using namespace scrivlane_doc;
  if constexpr (std::is_same_v<T, bool>) {
    v = chance(50);
  } else if constexpr (std::is_same_v<T, char32_t>) {
    static const char32_t chars[] = {0x222B, 0x2211, '(', ')', '|', 0x0302, 0x23DF, 0x1D465, kNoMathChar};
    v = chars[below(std::size(chars))];
  } else if constexpr (std::is_enum_v<T>) {
    v = static_cast<T>(below(enum_count<T>()));
  } else if constexpr (std::is_integral_v<T>) {
    v = static_cast<T>(below(chance(80) ? 100 : std::numeric_limits<std::uint32_t>::max()));
  } else if constexpr (std::is_floating_point_v<T>) {
    v = chance(30) ? static_cast<T>(below(200)) : std::uniform_real_distribution<T>(-2000, 2000)(rng_);
  } else if constexpr (std::is_same_v<T, std::string>) {
    v = text(8);
  } else if constexpr (requires {
                         typename T::value_type;
                         v.has_value();
                         v.reset();
                       }) {
    if (chance(50)) {
      v.emplace();
      fill(*v, depth);
    } else {
      v.reset();
    }
  } else if constexpr (requires {
                         v.emplace();
                         v.reset();
                       }) {  // Box
    if (depth < 3 && chance(35)) {
      fill(v.emplace(), depth + 1);
    } else {
      v.reset();
    }
  } else if constexpr (requires { std::variant_size<T>::value; }) {
    fill_alternative(v, below(std::variant_size_v<T>), depth + 1);
  } else if constexpr (requires {
                         std::tuple_size<T>::value;
                         v.first;
                       }) {
    fill(v.first, depth);
    fill(v.second, depth);
  } else if constexpr (requires {
                         std::tuple_size<T>::value;
                         v[0];
                       }) {
    for (auto& x : v)
      fill(x, depth);
  } else if constexpr (requires {
                         v.emplace_back();
                         v.clear();
                       }) {
    v.clear();
    for (std::size_t n = depth < 3 ? below(4) : 0; n > 0; --n)
      fill(v.emplace_back(), depth + 1);
  } else if constexpr (requires {
                         typename T::key_type;
                         typename T::mapped_type;
                       }) {
    v.clear();
    for (std::size_t n = depth < 3 ? below(3) : 0; n > 0; --n) {
      typename T::key_type key{};
      fill(key, depth);
      fill(v[key], depth + 1);
    }
  } else if constexpr (std::is_same_v<T, Bytes>) {
    std::vector<std::uint8_t> bytes(below(9));
    for (auto& b : bytes)
      b = static_cast<std::uint8_t>(below(256));
    v = std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
  } else if constexpr (std::is_same_v<T, CharProps> || std::is_same_v<T, ParaProps>) {
    v = T{};
    for_each_field<T>([&](auto field) {
      if (chance(depth < 2 ? 25 : 8))
        fill(v.*field.member, depth + 1);
    });
  } else if constexpr (std::is_same_v<T, BlockList>) {
    v = block_list(1 + below(2), depth + 1);
  } else if constexpr (std::is_same_v<T, InlineObject>) {
    fill_alternative(static_cast<InlineObject::variant&>(v),
                     below(std::variant_size_v<InlineObject::variant>), depth + 1);
  } else if constexpr (std::is_same_v<T, FillGradient>) {
    auto g = std::make_shared<Gradient>();
    fill_members(*g, depth + 1);
    g->flip = static_cast<std::uint8_t>(below(4));
    v.gradient = std::move(g);
  } else if constexpr (std::is_same_v<T, LineDash>) {
    v = LineDash{};
    v.kind = static_cast<LineDashKind>(below(12));
    if (v.kind == LineDashKind::Custom)
      fill(v.custom, depth);
  } else if constexpr (std::is_same_v<T, Ruby>) {
    fill_members(v, depth);
    if (v.props && v.props->is_empty())
      v.props.reset();
  } else if constexpr (std::is_same_v<T, Math>) {
    v = Math{};
    fill(v.nodes, depth);
    v.omml = chance(20) ? text(6) : "";
    v.jc = static_cast<std::uint8_t>(below(4));
    v.linear = chance(50);
  } else if constexpr (std::is_same_v<T, MNode>) {
    fill_alternative(v.kind, below(std::variant_size_v<decltype(v.kind)>), depth + 1);
    if (auto* m = v.template get_if<MNode::Matrix>())
      for (auto& jc : m->col_jc)
        jc = static_cast<std::uint8_t>(below(3));
  } else if constexpr (std::is_same_v<T, Paragraph>) {
    v = paragraph(depth + 1);
  } else if constexpr (std::is_same_v<T, Cell>) {
    fill(v.props, depth);
    v.blocks = block_list(1, depth + 1);
    fill(v.controls, depth);
  } else if constexpr (std::is_same_v<T, Table>) {
    v = table(depth + 1);
  } else if constexpr (std::is_same_v<T, Block>) {
    v = chance(85) ? Block(paragraph(depth + 1)) : Block(table(depth + 1));
  } else {
    fill_members(v, depth);
  }
}

inline scrivlane_doc::Paragraph RandomDocument::paragraph(std::size_t depth) {
  using namespace scrivlane_doc;
  CharProps props;
  fill(props, depth);
  Paragraph p = Paragraph::with_text(text(24), props);
  for (std::size_t k = below(4); k > 0; --k) {
    InlineObject object;
    fill(object, depth + 1);
    std::uint64_t off = below(p.text.size() + 1);
    while (off > 0 && (static_cast<unsigned char>(p.text[off]) & 0xC0) == 0x80)
      --off;
    CharProps object_props;
    fill(object_props, depth + 1);
    (void)p.insert_object(off, std::move(object), object_props);
  }
  if (chance(40))
    fill(p.props, depth);
  if (chance(20))
    fill(p.mark, depth);
  if (chance(8))
    fill(p.section.emplace(), depth + 1);
  return p;
}

inline scrivlane_doc::Table RandomDocument::table(std::size_t depth) {
  using namespace scrivlane_doc;
  Table t = Table::with_size(1 + below(3), 1 + below(3), 300);
  if (chance(50))
    fill(t.props, depth);
  for (Row& row : t.rows) {
    if (chance(30))
      fill(row.props, depth);
    if (chance(10))
      fill(row.controls, depth);
    for (Cell& cell : row.cells) {
      if (chance(30))
        fill(cell.props, depth);
      if (chance(5))
        fill(cell.controls, depth);
      cell.blocks = block_list(1 + below(2), depth + 1);
    }
  }
  if (chance(10))
    fill(t.controls, depth);
  return t;
}

inline scrivlane_doc::BlockList RandomDocument::block_list(std::size_t count, std::size_t depth) {
  using namespace scrivlane_doc;
  std::vector<BlockRef> blocks;
  for (std::size_t i = 0; i < count; ++i)
    blocks.push_back(depth < 3 && chance(10) ? make_block(table(depth + 1)) : make_block(paragraph(depth)));
  return BlockList(std::move(blocks));
}

inline scrivlane_doc::Document RandomDocument::document(std::size_t blocks) {
  using namespace scrivlane_doc;
  Document d;
  d.body = block_list(blocks, 0);
  if (chance(50))
    fill(d.lastSection.mut(), 0);
  auto& parts = d.parts.mut();
  for (std::size_t n = below(4); n > 0; --n) {
    Part part;
    fill(part.kind, 0);
    part.blocks = block_list(1 + below(2), 1);
    if (chance(30))
      fill(part.body, 0);
    parts[static_cast<std::uint32_t>(below(1000))] = std::move(part);
  }
  if (chance(30)) {
    Style style;
    fill(style, 0);
    d.styles.mut().styles.push_back(std::move(style));
  }
  if (chance(30))
    fill(d.styles.mut().latentStyles, 0);
  fill(d.numbering.mut(), 0);
  fill(d.comments.mut(), 0);
  fill(d.revisions.mut(), 0);
  if (chance(50))
    fill(d.settings.mut(), 0);
  fill(d.core.mut(), 0);
  fill(d.sources.mut(), 0);
  fill(d.customProps.mut(), 0);
  if (chance(30))
    fill(d.footnoteSeparators.mut(), 0);
  if (chance(20))
    fill(d.endnoteSeparators.mut(), 0);
  fill(d.media.mut(), 0);
  if (chance(20))
    fill(d.passthrough.mut(), 0);
  if (chance(20))
    fill(d.glossary.mut(), 0);
  return d;
}

}  // namespace scrivlane_engine::json_form::testing
