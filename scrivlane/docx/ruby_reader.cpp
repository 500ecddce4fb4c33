// Phonetic guides (w:ruby): base text, ruby text and their layout, as one inline object.

#include <algorithm>
#include <cmath>

#include "scrivlane/docx/read_state.h"

namespace scrivlane_docx {
namespace {

constexpr float kMaxPoints = 1584;

struct RubyText {
  std::string text;
  std::optional<doc::CharProps> props;
};

RubyText read_ruby_text(DocxReader& r, const XmlElement& ruby, std::string_view name) {
  RubyText out;
  const XmlElement* part = ruby.child(name);
  if (!part)
    return out;
  part->for_each_child([&](const XmlElement& run) {
    if (run.name != "w:r")
      return;
    if (!out.props)
      if (const XmlElement* rpr = run.child("w:rPr"))
        out.props = read_rpr(r, *rpr);
    run.for_each_child([&](const XmlElement& t) {
      if ((t.name != "w:t" && t.name != "w:delText") || out.text.size() > 4095)
        return;
      std::string piece = sanitize_text(t.text());
      std::replace(piece.begin(), piece.end(), '\t', ' ');
      out.text += piece;
    });
  });
  out.text = cut_chars(out.text, 4096);
  return out;
}

// A positive finite number of half-points from the "w:val" of `name` under rubyPr.
std::optional<float> half_points(const XmlElement* ruby_pr,
                                 std::string_view name,
                                 bool zero_allowed = false) {
  const XmlElement* e = ruby_pr ? ruby_pr->child(name) : nullptr;
  const auto v = e ? parse_measure(e->attr("w:val").value_or(""), 2) : std::nullopt;
  if (!v || !std::isfinite(*v) || *v < 0 || (*v == 0 && !zero_allowed))
    return std::nullopt;
  return *v;
}

}  // namespace

void read_ruby(DocxReader& r,
               ParaReadState& state,
               ParaBuilder& b,
               const XmlElement& ruby,
               const doc::CharProps& props) {
  RubyText base = read_ruby_text(r, ruby, "w:rubyBase");
  RubyText text = read_ruby_text(r, ruby, "w:rt");
  doc::CharProps base_props = base.props.value_or(doc::CharProps{});
  base_props.link = props.link;
  base_props.ins = props.ins;
  base_props.del = props.del;
  if (base.text.empty())
    return;
  if (text.text.empty()) {
    state.place_text(b, base.text, base_props);
    return;
  }
  const XmlElement* pr = ruby.child("w:rubyPr");
  doc::CharProps ruby_props = text.props.value_or(doc::CharProps{});

  doc::Ruby out;
  out.base = std::move(base.text);
  out.ruby = std::move(text.text);
  out.base_size =
      std::min(half_points(pr, "w:hpsBaseText").value_or(base_props.size.value_or(0)), kMaxPoints);
  float size = out.base_size > 0 ? out.base_size / 2 : 5;
  if (ruby_props.size)
    size = *ruby_props.size;
  if (const auto hps = half_points(pr, "w:hps"))
    size = *hps;
  out.size = std::clamp(size, 1.0f, kMaxPoints);
  const auto raise = half_points(pr, "w:hpsRaise", true);
  out.raise =
      std::min(raise.value_or(0.2f * out.size + 0.8f * std::max(out.base_size, out.size)), kMaxPoints);
  ruby_props.size.reset();
  ruby_props.sizeCs.reset();
  out.props = std::move(ruby_props).strip_matching(base_props);
  const XmlElement* align = pr ? pr->child("w:rubyAlign") : nullptr;
  out.align =
      doc::parse_ruby_align(align ? align->attr("w:val").value_or("") : "").value_or(doc::RubyAlign::Center);
  if (const XmlElement* lid = pr ? pr->child("w:lid") : nullptr)
    out.lang = cut_chars(lid->attr("w:val").value_or(""), 32);
  state.place_object(b, doc::InlineObject(std::move(out)), base_props);
}

}  // namespace scrivlane_docx
