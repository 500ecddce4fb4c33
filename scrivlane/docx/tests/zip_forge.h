#pragma once
// Writes zip archives byte by byte for tests, so that every field can be forged: methods, flags,
// sizes, checksums and names.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace scrivlane_docx::testing {

struct ForgedEntry {
  std::string name;
  std::string data;  // as stored in the archive (already deflated for method 8)
  std::uint16_t method = 0;
  std::uint16_t flags = 0;
  std::optional<std::uint32_t> crc, size;  // forged values; the true ones when absent
  std::uint32_t true_size = 0;             // uncompressed size for method 8
};

std::string forge_zip(const std::vector<ForgedEntry>& entries);
// A stored entry, or a deflated one (raw deflate of `plain`).
ForgedEntry stored(std::string name, std::string plain);
ForgedEntry deflated(std::string name, std::string plain);
// Raw deflate of `count` zero bytes, produced in pieces.
std::string deflated_zeros(std::uint64_t count);
std::uint32_t crc_of(const std::string& data);

}  // namespace scrivlane_docx::testing
