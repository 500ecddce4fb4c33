#include "scrivlane/docx/zip_writer.h"

#include <zlib.h>

#include <cstdint>
#include <limits>
#include <set>

#include <fmt/format.h>

namespace scrivlane_docx {

namespace {

constexpr std::uint16_t kVersion = 20;            // 2.0: deflate
constexpr std::uint16_t kUtf8Names = 0x0800;      // general purpose flag bit 11
constexpr std::uint16_t kDosTime = 0;             // 00:00:00
constexpr std::uint16_t kDosDate = (1 << 5) | 1;  // 1980-01-01
constexpr std::uint16_t kStored = 0, kDeflated = 8;
constexpr std::uint64_t kMax32 = std::numeric_limits<std::uint32_t>::max();

void put16(std::string& out, std::uint16_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>(v >> 8));
}

void put32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i)
    out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

std::string raw_deflate(const std::string& data) {
  z_stream z{};
  // Raw deflate (negative window bits): zip entries carry no zlib header.
  if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
    return {};
  std::string out(deflateBound(&z, static_cast<uLong>(data.size())), '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  z.avail_in = static_cast<uInt>(data.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  const int rc = deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  // An output buffer that was somehow too small leaves the entry stored.
  return rc == Z_STREAM_END ? out : std::string{};
}

std::string ascii_lower(std::string_view s) {
  std::string out(s);
  for (auto& c : out)
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
  return out;
}

struct Header {
  std::uint16_t method;
  std::uint32_t crc, compressed, size, offset;
};

// The fields a local header and its central directory entry share: from the version needed to
// the (empty) extra field's length.
void put_entry_fields(std::string& out, const Header& h, std::string_view name) {
  put16(out, kVersion);
  put16(out, kUtf8Names);
  put16(out, h.method);
  put16(out, kDosTime);
  put16(out, kDosDate);
  put32(out, h.crc);
  put32(out, h.compressed);
  put32(out, h.size);
  put16(out, static_cast<std::uint16_t>(name.size()));
  put16(out, 0);
}

}  // namespace

DocxResult<std::string> zip_parts(const std::vector<OutputPart>& parts) {
  if (parts.size() > std::numeric_limits<std::uint16_t>::max())
    return std::unexpected(DocxError::limit(fmt::format("{} zip entries", parts.size())));
  std::set<std::string, std::less<>> names;
  for (const auto& p : parts) {
    if (p.name.empty())
      return std::unexpected(DocxError::invalid_zip("a zip entry without a name"));
    if (p.name.size() > std::numeric_limits<std::uint16_t>::max())
      return std::unexpected(DocxError::limit("a zip entry name longer than 65535 bytes"));
    if (!names.insert(ascii_lower(p.name)).second)
      return std::unexpected(DocxError::invalid_zip(fmt::format("duplicate zip entry \"{}\"", p.name)));
    // zlib takes its input length as a 32-bit count.
    if (p.bytes.size() > kMax32)
      return std::unexpected(DocxError::limit(fmt::format("zip entry \"{}\" over 4 GiB", p.name)));
  }

  std::string out;
  std::vector<Header> headers;
  headers.reserve(parts.size());
  for (const auto& p : parts) {
    Header h{};
    h.size = static_cast<std::uint32_t>(p.bytes.size());
    h.crc =
        static_cast<std::uint32_t>(crc32(crc32(0, nullptr, 0), reinterpret_cast<const Bytef*>(p.bytes.data()),
                                         static_cast<uInt>(p.bytes.size())));
    std::string packed = p.bytes.empty() ? std::string{} : raw_deflate(p.bytes);
    const bool deflated = !packed.empty() && packed.size() < p.bytes.size();
    const std::string& data = deflated ? packed : p.bytes;
    h.method = deflated ? kDeflated : kStored;
    h.compressed = static_cast<std::uint32_t>(data.size());
    if (out.size() > kMax32)
      return std::unexpected(DocxError::limit("a zip archive over 4 GiB"));
    h.offset = static_cast<std::uint32_t>(out.size());
    put32(out, 0x04034b50);
    put_entry_fields(out, h, p.name);
    out += p.name;
    out += data;
    headers.push_back(h);
  }

  if (out.size() > kMax32)
    return std::unexpected(DocxError::limit("a zip archive over 4 GiB"));
  const auto directory_start = static_cast<std::uint32_t>(out.size());
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const auto& h = headers[i];
    put32(out, 0x02014b50);
    put16(out, kVersion);  // made by: MS-DOS attributes, version 2.0
    put_entry_fields(out, h, parts[i].name);
    put16(out, 0);  // comment
    put16(out, 0);  // disk
    put16(out, 0);  // internal attributes
    put32(out, 0);  // external attributes
    put32(out, h.offset);
    out += parts[i].name;
  }
  if (out.size() > kMax32)
    return std::unexpected(DocxError::limit("a zip archive over 4 GiB"));
  const auto directory_size = static_cast<std::uint32_t>(out.size() - directory_start);
  put32(out, 0x06054b50);
  put16(out, 0);
  put16(out, 0);
  put16(out, static_cast<std::uint16_t>(parts.size()));
  put16(out, static_cast<std::uint16_t>(parts.size()));
  put32(out, directory_size);
  put32(out, directory_start);
  put16(out, 0);
  return out;
}

}  // namespace scrivlane_docx
