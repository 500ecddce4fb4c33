#include "tests/service/demo/picture.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <vector>

namespace demo {

namespace {

void put32(std::string& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8)
    out += static_cast<char>((v >> shift) & 0xff);
}

void chunk(std::string& out, const char* type, const std::string& data) {
  put32(out, static_cast<std::uint32_t>(data.size()));
  std::string body = std::string(type, 4) + data;
  out += body;
  put32(out, static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()), body.size())));
}

}  // namespace

std::string person_picture(std::int64_t person, int size) {
  size = std::clamp(size, 16, 512);
  static const std::array<std::array<int, 3>, 8> backgrounds = {{{95, 116, 52},
                                                                 {138, 90, 68},
                                                                 {63, 110, 140},
                                                                 {122, 79, 140},
                                                                 {156, 107, 30},
                                                                 {47, 125, 109},
                                                                 {170, 72, 86},
                                                                 {43, 52, 25}}};
  const auto& bg = backgrounds[static_cast<std::size_t>(person) % backgrounds.size()];
  const std::array<int, 3> skin = {236 - static_cast<int>(person % 4) * 22,
                                   196 - static_cast<int>(person % 4) * 20,
                                   160 - static_cast<int>(person % 4) * 18};
  std::string raw;
  raw.reserve(static_cast<std::size_t>(size * (size * 3 + 1)));
  const float s = static_cast<float>(size);
  for (int y = 0; y < size; ++y) {
    raw += '\0';  // no filter
    for (int x = 0; x < size; ++x) {
      const float fx = (static_cast<float>(x) + 0.5f) / s;
      const float fy = (static_cast<float>(y) + 0.5f) / s;
      const float head = (fx - 0.5f) * (fx - 0.5f) + (fy - 0.40f) * (fy - 0.40f);
      const float body = (fx - 0.5f) * (fx - 0.5f) / 0.11f + (fy - 1.02f) * (fy - 1.02f) / 0.16f;
      std::array<int, 3> colour = bg;
      if (head < 0.035f) {
        colour = skin;
      } else if (body < 1.0f) {
        colour = {std::min(255, bg[0] + 70), std::min(255, bg[1] + 70), std::min(255, bg[2] + 70)};
      }
      for (int c : colour)
        raw += static_cast<char>(c);
    }
  }
  uLongf packed_size = compressBound(static_cast<uLong>(raw.size()));
  std::string packed(packed_size, '\0');
  compress2(reinterpret_cast<Bytef*>(packed.data()), &packed_size, reinterpret_cast<const Bytef*>(raw.data()),
            static_cast<uLong>(raw.size()), 6);
  packed.resize(packed_size);

  std::string png("\x89PNG\r\n\x1a\n", 8);
  std::string header;
  put32(header, static_cast<std::uint32_t>(size));
  put32(header, static_cast<std::uint32_t>(size));
  header += std::string("\x08\x02\x00\x00\x00", 5);  // 8 bits, RGB, deflate, no filter, no interlace
  chunk(png, "IHDR", header);
  chunk(png, "IDAT", packed);
  chunk(png, "IEND", "");
  return png;
}

}  // namespace demo
