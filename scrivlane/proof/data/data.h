#pragma once

#include <cstddef>
#include <string_view>

// The data carried inside the program, generated at build time (see generate.cpp).
namespace scrivlane_proof::data {

extern const unsigned char kEnUsPatterns[];
extern const std::size_t kEnUsPatterns_size;
extern const unsigned char kDePatterns[];
extern const std::size_t kDePatterns_size;
extern const unsigned char kItPatterns[];
extern const std::size_t kItPatterns_size;
extern const unsigned char kPlPatterns[];
extern const std::size_t kPlPatterns_size;
extern const unsigned char kPtPatterns[];
extern const std::size_t kPtPatterns_size;
extern const unsigned char kEnHyphenationDictionary[];
extern const std::size_t kEnHyphenationDictionary_size;
extern const unsigned char kEnVariantList[];
extern const std::size_t kEnVariantList_size;
extern const unsigned char kEnSupplement[];
extern const std::size_t kEnSupplement_size;
extern const unsigned char kRuSupplement[];
extern const std::size_t kRuSupplement_size;

inline std::string_view text(const unsigned char* bytes, std::size_t size) {
  return {reinterpret_cast<const char*>(bytes), size};
}

}  // namespace scrivlane_proof::data
