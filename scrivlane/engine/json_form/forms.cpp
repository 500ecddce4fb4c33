#include "scrivlane/engine/json_form/forms.h"

#include <cmath>

#include "scrivlane/engine/json_form/describe.h"

namespace scrivlane_engine::json_form {

using namespace scrivlane_doc;

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::string_view kRgbExpected = "`[r, g, b]`, `RRGGBB` or `#RRGGBB`";
constexpr std::string_view kAnyForm = "data did not match any variant of untagged enum AnyForm";

int sextet(char c) {
  if (c >= 'A' && c <= 'Z')
    return c - 'A';
  if (c >= 'a' && c <= 'z')
    return c - 'a' + 26;
  if (c >= '0' && c <= '9')
    return c - '0' + 52;
  if (c == '+')
    return 62;
  if (c == '/')
    return 63;
  return -1;
}

bool ascii_iequal(std::string_view a, std::string_view b) {
  if (a.size() != b.size())
    return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z')
      x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z')
      y = static_cast<char>(y - 'A' + 'a');
    if (x != y)
      return false;
  }
  return true;
}

// The one member of an enumeration-like object, or the failure for any other count.
const json::Value::Member* single_member(json::ValueReader& c, const json::Value& v) {
  const auto* members = v.as_object();
  if (members->size() != 1) {
    c.invalid_value(v, "map with a single key");
    return nullptr;
  }
  return &members->front();
}

bool unit(json::ValueReader& c, const json::Value& v) {
  if (v.is_null())
    return true;
  const auto* members = v.as_object();
  if (members && members->empty() && c.mode() == json::ValueReader::Mode::Buffered)
    return true;
  return c.invalid_type(v, "unit");
}

template <std::size_t N>
bool read_points(json::ValueReader& c,
                 const json::Value& v,
                 std::array<float, N>& out,
                 std::string_view variant) {
  const auto* items = v.as_array();
  const std::string expecting = fmt::format("tuple variant PathSeg::{} with {} elements", variant, N);
  if (!items)
    return c.invalid_type(v, expecting);
  if (items->size() < N)
    return c.fail(fmt::format("invalid length {}, expected {}", items->size(), expecting));
  for (std::size_t i = 0; i < N; ++i)
    if (!json::Codec<float>::read(c, (*items)[i], out[i]))
      return false;
  if (items->size() > N)
    return c.too_long(items->size(), N);
  return true;
}

template <std::size_t N>
void write_points(json::Writer& w, std::string_view name, const std::array<float, N>& p) {
  w.begin_object().key(name);
  json::Codec<std::array<float, N>>::write(w, p);
  w.end_object();
}

constexpr std::string_view kDashNames[] = {
    "solid",          "dot",        "dash",      "longDash",      "dashDot",          "longDashDot",
    "longDashDotDot", "systemDash", "systemDot", "systemDashDot", "systemDashDotDot", "custom"};

enum class Flip : std::uint8_t { None, X, Y, XY };

}  // namespace

std::string encode_base64(const std::vector<std::uint8_t>& bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    const std::uint32_t n = bytes[i] << 16 | bytes[i + 1] << 8 | bytes[i + 2];
    out += kAlphabet[n >> 18];
    out += kAlphabet[(n >> 12) & 63];
    out += kAlphabet[(n >> 6) & 63];
    out += kAlphabet[n & 63];
  }
  if (const std::size_t rest = bytes.size() - i; rest > 0) {
    const std::uint32_t n = bytes[i] << 16 | (rest == 2 ? bytes[i + 1] << 8 : 0);
    out += kAlphabet[n >> 18];
    out += kAlphabet[(n >> 12) & 63];
    out += rest == 2 ? kAlphabet[(n >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

std::expected<std::vector<std::uint8_t>, std::string> decode_base64(std::string_view text) {
  if (text.size() % 4 != 0)
    return std::unexpected(fmt::format("Invalid input length {}", text.size()));
  std::vector<std::uint8_t> out;
  out.reserve(text.size() / 4 * 3);
  for (std::size_t i = 0; i < text.size(); i += 4) {
    const bool last = i + 4 == text.size();
    int s[4];
    std::size_t pad = 0;
    for (std::size_t k = 0; k < 4; ++k) {
      const char ch = text[i + k];
      if (ch == '=' && last && k >= 2) {
        s[k] = 0;
        ++pad;
        continue;
      }
      s[k] = pad ? -1 : sextet(ch);
      if (s[k] < 0)
        return std::unexpected(fmt::format("Invalid symbol {}, offset {}.",
                                           static_cast<int>(static_cast<unsigned char>(ch)), i + k));
    }
    const std::uint32_t n = static_cast<std::uint32_t>(s[0] << 18 | s[1] << 12 | s[2] << 6 | s[3]);
    if ((pad == 1 && (n & 0xFF) != 0) || (pad == 2 && (n & 0xFFFF) != 0))
      return std::unexpected(fmt::format("Invalid last symbol {}, offset {}.",
                                         static_cast<int>(static_cast<unsigned char>(text[i + 3 - pad])),
                                         i + 3 - pad));
    out.push_back(static_cast<std::uint8_t>(n >> 16));
    if (pad < 2)
      out.push_back(static_cast<std::uint8_t>(n >> 8));
    if (pad < 1)
      out.push_back(static_cast<std::uint8_t>(n));
  }
  return out;
}

bool RgbForm::from(json::ValueReader& c, const json::Value& v, Rgb& out) {
  if (const auto* s = v.as_string()) {
    const auto rgb = parse_hex_colour(*s);
    if (!rgb)
      return c.invalid_value(v, kRgbExpected);
    out = *rgb;
    return true;
  }
  const auto* items = v.as_array();
  if (!items)
    return c.invalid_type(v, kRgbExpected);
  if (items->size() != 3)
    return c.fail(
        fmt::format("invalid length {}, expected {}", std::min<std::size_t>(items->size(), 4), kRgbExpected));
  return json::Codec<std::uint8_t>::read(c, (*items)[0], out.r) &&
         json::Codec<std::uint8_t>::read(c, (*items)[1], out.g) &&
         json::Codec<std::uint8_t>::read(c, (*items)[2], out.b);
}

void RgbForm::write(json::Writer& w, const Rgb& v) {
  w.begin_array().unsigned_integer(v.r).unsigned_integer(v.g).unsigned_integer(v.b).end_array();
}

bool DocColorForm::from(json::ValueReader& c, const json::Value& v, DocColor& out) {
  if (const auto* s = v.as_string()) {
    if (ascii_iequal(*s, "auto") || ascii_iequal(*s, "automatic")) {
      out = AutoColor{};
      return true;
    }
    const auto rgb = parse_hex_colour(*s);
    if (!rgb)
      return c.invalid_value(v, "`auto`, `RRGGBB` or `#RRGGBB`");
    out = *rgb;
    return true;
  }
  if (!v.is_object())
    return c.invalid_type(v, "string or map");
  const auto* member = single_member(c, v);
  if (!member)
    return false;
  if (member->first == "Auto") {
    out = AutoColor{};
    return unit(c, member->second);
  }
  if (member->first == "Rgb") {
    Rgb rgb;
    if (!RgbForm::from(c, member->second, rgb))
      return false;
    out = rgb;
    return true;
  }
  return c.fail(json::detail::unknown_variant(member->first, {"Auto", "Rgb"}));
}

void DocColorForm::write(json::Writer& w, const DocColor& v) {
  if (const auto* rgb = std::get_if<Rgb>(&v)) {
    w.begin_object().key("Rgb");
    RgbForm::write(w, *rgb);
    w.end_object();
  } else {
    w.string("Auto");
  }
}

bool OutlineColorForm::from(json::ValueReader& c, const json::Value& v, DocColor& out) {
  if (v.is_null()) {
    out = AutoColor{};
    return true;
  }
  Rgb rgb;
  if (!RgbForm::from(c, v, rgb))
    return false;
  out = rgb;
  return true;
}

void OutlineColorForm::write(json::Writer& w, const DocColor& v) {
  if (const auto* rgb = std::get_if<Rgb>(&v))
    RgbForm::write(w, *rgb);
  else
    w.null();
}

bool ShapeFillForm::from(json::ValueReader& c, const json::Value& v, ShapeFill& out) {
  {
    json::ValueReader scratch(json::ValueReader::Mode::Buffered);
    Rgb rgb;
    if ((v.is_string() || v.is_array()) && RgbForm::from(scratch, v, rgb)) {
      out = FillSolid{rgb, 0};
      return true;
    }
  }
  if (const auto* members = v.as_object()) {
    const json::Value* tag = nullptr;
    for (const auto& [key, item] : *members)
      if (key == "type") {
        tag = &item;
        break;
      }
    const std::string* name = tag ? tag->as_string() : nullptr;
    json::ValueReader scratch(json::ValueReader::Mode::Buffered);
    scratch.skip_key = "type";
    if (name && *name == "solid") {
      FillSolid solid;
      if (json::describe<FillSolid>().read(scratch, v, solid)) {
        out = solid;
        return true;
      }
    } else if (name && *name == "gradient") {
      auto gradient = std::make_shared<Gradient>();
      if (json::describe<Gradient>().read(scratch, v, *gradient)) {
        out = FillGradient{std::move(gradient)};
        return true;
      }
    }
  }
  return c.fail(std::string(kAnyForm));
}

void ShapeFillForm::write(json::Writer& w, const ShapeFill& v) {
  if (const auto* solid = std::get_if<FillSolid>(&v)) {
    if (solid->transparency == 0) {
      RgbForm::write(w, solid->color);
      return;
    }
    w.begin_object().member("type", "solid");
    json::describe<FillSolid>().write_fields(w, *solid);
    w.end_object();
    return;
  }
  const auto& gradient = std::get<FillGradient>(v).gradient;
  w.begin_object().member("type", "gradient");
  json::describe<Gradient>().write_fields(w, gradient ? *gradient : Gradient{});
  w.end_object();
}

bool StoryRefForm::from(json::ValueReader& c, const json::Value& v, StoryRef& out) {
  static const std::vector<std::string_view> kNames = {"body", "part"};
  if (const auto* s = v.as_string()) {
    if (*s == "body") {
      out = StoryRef::body();
      return true;
    }
    if (*s == "part")
      return c.invalid_type(v, "newtype variant");
    return c.fail(json::detail::unknown_variant(*s, kNames));
  }
  if (!v.is_object())
    return c.invalid_type(v, "string or map");
  const auto* member = single_member(c, v);
  if (!member)
    return false;
  if (member->first == "body") {
    out = StoryRef::body();
    return unit(c, member->second);
  }
  if (member->first == "part") {
    std::uint32_t id = 0;
    if (!json::Codec<std::uint32_t>::read(c, member->second, id))
      return false;
    out = StoryRef::part(id);
    return true;
  }
  return c.fail(json::detail::unknown_variant(member->first, kNames));
}

void StoryRefForm::write(json::Writer& w, const StoryRef& v) {
  if (v.is_body())
    w.string("body");
  else
    w.begin_object().member("part", v.id).end_object();
}

bool PathSegForm::from(json::ValueReader& c, const json::Value& v, PathSeg& out) {
  static const std::vector<std::string_view> kNames = {"move", "line", "cubic", "close"};
  if (const auto* s = v.as_string()) {
    if (*s == "close") {
      out = PathClose{};
      return true;
    }
    if (*s == "move" || *s == "line" || *s == "cubic")
      return c.invalid_type(v, "tuple variant");
    return c.fail(json::detail::unknown_variant(*s, kNames));
  }
  if (!v.is_object())
    return c.invalid_type(v, "string or map");
  const auto* member = single_member(c, v);
  if (!member)
    return false;
  const auto& [name, item] = *member;
  if (name == "move")
    return read_points(c, item, out.emplace<PathMove>().p, "Move");
  if (name == "line")
    return read_points(c, item, out.emplace<PathLine>().p, "Line");
  if (name == "cubic")
    return read_points(c, item, out.emplace<PathCubic>().p, "Cubic");
  if (name == "close") {
    out = PathClose{};
    return unit(c, item);
  }
  return c.fail(json::detail::unknown_variant(name, kNames));
}

void PathSegForm::write(json::Writer& w, const PathSeg& v) {
  std::visit(
      [&](const auto& seg) {
        using S = std::decay_t<decltype(seg)>;
        if constexpr (std::is_same_v<S, PathMove>)
          write_points(w, "move", seg.p);
        else if constexpr (std::is_same_v<S, PathLine>)
          write_points(w, "line", seg.p);
        else if constexpr (std::is_same_v<S, PathCubic>)
          write_points(w, "cubic", seg.p);
        else
          w.string("close");
      },
      v);
}

bool LineDashForm::from(json::ValueReader& c, const json::Value& v, LineDash& out) {
  static const std::vector<std::string_view> kNames(std::begin(kDashNames), std::end(kDashNames));
  const auto plain = [&](std::string_view name) -> int {
    for (std::size_t i = 0; i + 1 < std::size(kDashNames); ++i)
      if (kDashNames[i] == name)
        return static_cast<int>(i);
    return -1;
  };
  out = LineDash{};
  if (const auto* s = v.as_string()) {
    const int i = plain(*s);
    if (i >= 0) {
      out.kind = static_cast<LineDashKind>(i);
      return true;
    }
    if (*s == "custom")
      return c.invalid_type(v, "newtype variant");
    return c.fail(json::detail::unknown_variant(*s, kNames));
  }
  if (!v.is_object())
    return c.invalid_type(v, "string or map");
  const auto* member = single_member(c, v);
  if (!member)
    return false;
  const auto& [name, item] = *member;
  if (name == "custom") {
    out.kind = LineDashKind::Custom;
    return json::Codec<std::vector<std::pair<std::uint32_t, std::uint32_t>>>::read(c, item, out.custom);
  }
  const int i = plain(name);
  if (i < 0)
    return c.fail(json::detail::unknown_variant(name, kNames));
  out.kind = static_cast<LineDashKind>(i);
  return unit(c, item);
}

void LineDashForm::write(json::Writer& w, const LineDash& v) {
  if (v.kind != LineDashKind::Custom) {
    w.string(kDashNames[static_cast<std::size_t>(v.kind)]);
    return;
  }
  w.begin_object().key("custom");
  json::Codec<std::vector<std::pair<std::uint32_t, std::uint32_t>>>::write(w, v.custom);
  w.end_object();
}

bool BytesForm::from(json::ValueReader& c, const json::Value& v, Bytes& out) {
  if (const auto* s = v.as_string()) {
    auto bytes = decode_base64(*s);
    if (!bytes)
      return c.fail(bytes.error());
    out = std::make_shared<const std::vector<std::uint8_t>>(std::move(*bytes));
    return true;
  }
  if (!v.is_array())
    return c.invalid_type(v, "base64 text or a sequence of bytes");
  std::vector<std::uint8_t> bytes;
  if (!json::Codec<std::vector<std::uint8_t>>::read(c, v, bytes))
    return false;
  out = std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
  return true;
}

void BytesForm::write(json::Writer& w, const Bytes& v) {
  w.string(v ? encode_base64(*v) : std::string());
}

bool TileFlip::read(json::Reader& r, std::uint8_t& out) {
  Flip f = Flip::None;
  if (!json::Codec<Flip>::read(r, f))
    return false;
  out = static_cast<std::uint8_t>(f);
  return true;
}

bool TileFlip::read(json::ValueReader& c, const json::Value& v, std::uint8_t& out) {
  Flip f = Flip::None;
  if (!json::Codec<Flip>::read(c, v, f))
    return false;
  out = static_cast<std::uint8_t>(f);
  return true;
}

void TileFlip::write(json::Writer& w, std::uint8_t v) {
  json::Codec<Flip>::write(w, static_cast<Flip>(v & 3));
}

}  // namespace scrivlane_engine::json_form

namespace json {

using namespace scrivlane_doc;
using scrivlane_engine::json_form::BlockKinds;
using scrivlane_engine::json_form::Flip;
using scrivlane_engine::json_form::InlineKinds;

template <>
const Enum<Flip>& describe() {
  static const auto e = Enum<Flip>("TileFlip")
                            .value(Flip::None, "none")
                            .value(Flip::X, "x")
                            .value(Flip::Y, "y")
                            .value(Flip::XY, "xy");
  return e;
}

template <>
const Union<BlockKinds>& describe() {
  static const auto u =
      Union<BlockKinds>("Block", "kind").variant<Paragraph>("para").variant<Table>("table").direct();
  return u;
}

bool Codec<Block>::read(Reader& r, Block& out) {
  return Codec<BlockKinds>::read(r, out.kind);
}
bool Codec<Block>::read(ValueReader& c, const Value& v, Block& out) {
  return Codec<BlockKinds>::read(c, v, out.kind);
}
void Codec<Block>::write(Writer& w, const Block& v) {
  Codec<BlockKinds>::write(w, v.kind);
}

bool Codec<BlockList>::read(Reader& r, BlockList& out) {
  if (r.peek_ws() != '[')
    return r.invalid_type("a sequence");
  std::vector<BlockRef> blocks;
  const bool ok = r.in_array([&] {
    return r.elements([&] {
      // Read in place into the block's shared record; a table stands in until the tag is known,
      // being cheaper to make than a paragraph.
      BlockRef& b = blocks.emplace_back(BlockRef::make(Table{}));
      return Codec<Block>::read(r, b.mut());
    });
  });
  if (!ok)
    return false;
  out = BlockList(std::move(blocks));
  return true;
}

bool Codec<BlockList>::read(ValueReader& c, const Value& v, BlockList& out) {
  const auto* items = v.as_array();
  if (!items)
    return c.invalid_type(v, "a sequence");
  std::vector<BlockRef> blocks;
  blocks.reserve(items->size());
  for (const auto& item : *items) {
    Block b;
    if (!Codec<Block>::read(c, item, b))
      return false;
    blocks.push_back(make_block(std::move(b)));
  }
  out = BlockList(std::move(blocks));
  return true;
}

void Codec<BlockList>::write(Writer& w, const BlockList& v) {
  w.begin_array();
  for (const BlockRef& b : v)
    Codec<Block>::write(w, *b);
  w.end_array();
}

bool Codec<InlineObject>::read(Reader& r, InlineObject& out) {
  return Codec<InlineKinds>::read(r, out);
}
bool Codec<InlineObject>::read(ValueReader& c, const Value& v, InlineObject& out) {
  return Codec<InlineKinds>::read(c, v, out);
}
void Codec<InlineObject>::write(Writer& w, const InlineObject& v) {
  Codec<InlineKinds>::write(w, v);
}

using RegionMap = std::map<TableRegion, PartFormat>;

bool Codec<RegionMap>::read(Reader& r, RegionMap& out) {
  if (r.peek_ws() != '{')
    return r.invalid_type("a map");
  out.clear();
  return r.in_object([&] {
    return r.members([&](std::string_view key) {
      const auto region = describe<TableRegion>().find(key);
      if (!region) {
        std::vector<std::string_view> names;
        for (int i = 0; i <= static_cast<int>(TableRegion::SwCell); ++i)
          names.push_back(describe<TableRegion>().spelling(static_cast<TableRegion>(i)));
        return r.fail_here(detail::unknown_variant(key, names));
      }
      auto& slot = out[*region];
      return r.colon() && Codec<PartFormat>::read(r, slot);
    });
  });
}

bool Codec<RegionMap>::read(ValueReader& c, const Value& v, RegionMap& out) {
  const auto* members = v.as_object();
  if (!members)
    return c.invalid_type(v, "a map");
  out.clear();
  for (const auto& [key, item] : *members) {
    Value name(key);
    TableRegion region{};
    if (!Codec<TableRegion>::read(c, name, region))
      return false;
    if (!Codec<PartFormat>::read(c, item, out[region]))
      return false;
  }
  return true;
}

void Codec<RegionMap>::write(Writer& w, const RegionMap& v) {
  w.begin_object();
  for (const auto& [region, format] : v) {
    w.key(describe<TableRegion>().spelling(region));
    Codec<PartFormat>::write(w, format);
  }
  w.end_object();
}

}  // namespace json
