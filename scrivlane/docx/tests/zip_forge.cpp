#include "zip_forge.h"

#include <zlib.h>

namespace scrivlane_docx::testing {
namespace {

void put16(std::string& s, std::uint32_t v) {
  s += static_cast<char>(v & 0xFF);
  s += static_cast<char>((v >> 8) & 0xFF);
}
void put32(std::string& s, std::uint32_t v) {
  put16(s, v & 0xFFFF);
  put16(s, v >> 16);
}

std::string raw_deflate(const std::string& plain) {
  z_stream z{};
  deflateInit2(&z, 6, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
  std::string out(deflateBound(&z, plain.size()) + 16, '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(plain.data()));
  z.avail_in = static_cast<uInt>(plain.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

}  // namespace

std::uint32_t crc_of(const std::string& data) {
  return static_cast<std::uint32_t>(
      crc32(0, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())));
}

ForgedEntry stored(std::string name, std::string plain) {
  ForgedEntry e;
  e.name = std::move(name);
  e.true_size = static_cast<std::uint32_t>(plain.size());
  e.crc = crc_of(plain);
  e.data = std::move(plain);
  return e;
}

ForgedEntry deflated(std::string name, std::string plain) {
  ForgedEntry e;
  e.name = std::move(name);
  e.method = 8;
  e.true_size = static_cast<std::uint32_t>(plain.size());
  e.crc = crc_of(plain);
  e.data = raw_deflate(plain);
  return e;
}

std::string deflated_zeros(std::uint64_t count) {
  z_stream z{};
  deflateInit2(&z, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
  const std::string zeros(1 << 20, '\0');
  std::string out;
  std::string buf(1 << 16, '\0');
  std::uint64_t left = count;
  for (;;) {
    const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(left, zeros.size()));
    left -= n;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.data()));
    z.avail_in = static_cast<uInt>(n);
    const int flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
    int rc;
    do {
      z.next_out = reinterpret_cast<Bytef*>(buf.data());
      z.avail_out = static_cast<uInt>(buf.size());
      rc = deflate(&z, flush);
      out.append(buf.data(), buf.size() - z.avail_out);
    } while (z.avail_out == 0);
    if (left == 0 && rc == Z_STREAM_END)
      break;
  }
  deflateEnd(&z);
  return out;
}

std::string forge_zip(const std::vector<ForgedEntry>& entries) {
  std::string out, central;
  for (const auto& e : entries) {
    const std::uint32_t offset = static_cast<std::uint32_t>(out.size());
    const std::uint32_t crc = e.crc.value_or(e.method == 0 ? crc_of(e.data) : 0);
    const std::uint32_t size =
        e.size.value_or(e.method == 0 ? static_cast<std::uint32_t>(e.data.size()) : e.true_size);
    auto header = [&](std::string& s, bool is_central) {
      put32(s, is_central ? 0x02014b50 : 0x04034b50);
      if (is_central)
        put16(s, 20);
      put16(s, 20);
      put16(s, e.flags);
      put16(s, e.method);
      put16(s, 0);
      put16(s, 0x21);
      put32(s, crc);
      put32(s, static_cast<std::uint32_t>(e.data.size()));
      put32(s, size);
      put16(s, static_cast<std::uint32_t>(e.name.size()));
      put16(s, 0);
      if (is_central) {
        put16(s, 0);
        put16(s, 0);
        put16(s, 0);
        put32(s, 0);
        put32(s, offset);
      }
      s += e.name;
    };
    header(out, false);
    out += e.data;
    header(central, true);
  }
  const std::uint32_t cd_offset = static_cast<std::uint32_t>(out.size());
  out += central;
  put32(out, 0x06054b50);
  put16(out, 0);
  put16(out, 0);
  put16(out, static_cast<std::uint32_t>(std::min<std::size_t>(entries.size(), 0xFFFF)));
  put16(out, static_cast<std::uint32_t>(std::min<std::size_t>(entries.size(), 0xFFFF)));
  put32(out, static_cast<std::uint32_t>(central.size()));
  put32(out, cd_offset);
  put16(out, 0);
  return out;
}

}  // namespace scrivlane_docx::testing
