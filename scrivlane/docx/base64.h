#pragma once
// Standard base64 (RFC 4648): padded, canonical decoding; decoding without padding that still
// rejects stray bits in the last symbol; encoding with padding.

#include <optional>
#include <string>
#include <string_view>

namespace scrivlane_docx {

std::optional<std::string> base64_decode(std::string_view text);
std::optional<std::string> base64_decode_unpadded(std::string_view text);
std::string base64_encode(std::string_view bytes);

}  // namespace scrivlane_docx
