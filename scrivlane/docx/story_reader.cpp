// Stories: blocks, paragraphs, inline content, runs, marks, revisions, tables, content controls
// and drawings.

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <functional>

#include "scrivlane/doc/utf8.h"

#include "scrivlane/doc/math_linear.h"
#include "scrivlane/docx/drawing_values.h"
#include "scrivlane/docx/freeform.h"
#include "scrivlane/docx/omml.h"
#include "scrivlane/docx/read_state.h"
#include "scrivlane/docx/vml.h"
#include "scrivlane/docx/vml_objects.h"

namespace scrivlane_docx {
namespace {

constexpr std::size_t kMaxDepth = 256;
constexpr std::size_t kMaxTableDepth = 95;
constexpr std::uint32_t kNoList = 4294967295u;

doc::CharProps with_context(doc::CharProps p, const RunContext& ctx) {
  p.link = ctx.link;
  p.ins = ctx.ins;
  p.del = ctx.del;
  return p;
}

doc::CharProps default_run_props(const RunContext& ctx) {
  return with_context({}, ctx);
}

std::optional<doc::InlineObject> read_range_mark(DocxReader& r, const XmlElement& e) {
  const std::string_view n = e.name;
  const std::string id(e.attr("w:id").value_or(""));
  if (n == "w:bookmarkStart") {
    const auto name = e.attr("w:name");
    if (!name || name->empty())
      return std::nullopt;
    r.perm_ids.emplace("b" + id, 0);
    return doc::InlineObject(doc::BookmarkStart{cut_chars(*name, 256)});
  }
  if (n == "w:bookmarkEnd") {
    // The end names its start by id; look the name up among the starts met so far.
    auto it = r.bookmark_names.find(id);
    if (it == r.bookmark_names.end())
      return std::nullopt;
    return doc::InlineObject(doc::BookmarkEnd{it->second});
  }
  if (n == "w:commentRangeStart" || n == "w:commentRangeEnd") {
    auto it = r.comment_ids.find(id);
    if (it == r.comment_ids.end())
      return std::nullopt;
    if (n == "w:commentRangeStart")
      return doc::InlineObject(doc::CommentStart{it->second});
    if (!r.ended_comments.insert(it->second).second)
      return std::nullopt;
    return doc::InlineObject(doc::CommentEnd{it->second});
  }
  if (n == "w:permStart" || n == "w:permEnd") {
    auto [it, fresh] = r.perm_ids.emplace("p" + id, static_cast<std::uint32_t>(r.perm_ids.size() + 1));
    if (n == "w:permEnd")
      return doc::InlineObject(doc::PermEnd{it->second});
    return doc::InlineObject(doc::PermStart{it->second, std::string(e.attr("w:edGrp").value_or("")),
                                            std::string(e.attr("w:ed").value_or(""))});
  }
  return std::nullopt;
}

void note_bookmark(DocxReader& r, const XmlElement& e) {
  if (e.name != "w:bookmarkStart")
    return;
  if (auto name = e.attr("w:name"); name && !name->empty())
    r.bookmark_names[std::string(e.attr("w:id").value_or(""))] = cut_chars(*name, 256);
}

void read_move_range(DocxReader& r, const XmlElement& e) {
  const std::string_view n = e.name;
  const bool from = n.starts_with("w:moveFrom");
  auto& stack = from ? r.move_from_ranges : r.move_to_ranges;
  const std::string id = cut_chars(e.attr("w:id").value_or(""), 64);
  if (n.ends_with("RangeStart")) {
    const std::string name = cut_chars(e.attr("w:name").value_or(""), 256);
    if (name.empty() || stack.size() >= 64)
      return;
    if (r.move_names.size() >= 100000 && !r.move_names.contains(name))
      return;
    r.move_names[name] |= from ? 1 : 4;
    stack.push_back({id, name});
  } else if (n.ends_with("RangeEnd")) {
    for (std::size_t k = stack.size(); k-- > 0;)
      if (stack[k].id == id) {
        const std::string name = stack[k].name;
        stack.erase(stack.begin() + static_cast<std::ptrdiff_t>(k));
        r.move_names[name] |= from ? 2 : 8;
        (from ? r.closed_move_from : r.closed_move_to) = name;
        return;
      }
  }
}

doc::RevId add_move_revision(DocxReader& r, bool from, const XmlElement& e) {
  const auto& stack = from ? r.move_from_ranges : r.move_to_ranges;
  std::optional<std::string> name;
  if (!stack.empty())
    name = stack.back().name;
  return add_revision(r, from ? doc::RevisionKind::Delete : doc::RevisionKind::Insert, e, name);
}

std::optional<doc::PropChange<doc::CharProps>> read_rpr_change(DocxReader& r, const XmlElement& rpr) {
  const XmlElement* change = rpr.child("w:rPrChange");
  if (!change)
    return std::nullopt;
  doc::PropChange<doc::CharProps> out;
  if (const auto* old = change->child("w:rPr"))
    out.old = read_rpr(r, *old).clone_without_change();
  out.rev = add_revision(r, doc::RevisionKind::Format, *change);
  return out;
}

doc::CharProps read_run_rpr(DocxReader& r, const XmlElement* rpr, const RunContext& ctx) {
  if (!rpr)
    return default_run_props(ctx);
  doc::CharProps p = with_context(read_rpr(r, *rpr), ctx);
  if (auto change = read_rpr_change(r, *rpr))
    p.fmtChange = std::move(*change);
  return p;
}

// Where inline content goes: the package read, the story's fields, the paragraph being built and
// the relationships of the part.
struct Inline {
  DocxReader& r;
  ParaReadState& state;
  ParaBuilder& b;
  const Relationships& rels;
};

struct PendingNote {
  doc::NoteKind kind = doc::NoteKind::Footnote;
  std::uint32_t id = 0;
  bool collect_custom = false;
  std::string custom;
};

void read_paragraph_content(const Inline& in, const XmlElement& e, const RunContext& ctx, std::size_t depth);

void read_inline_children(const Inline& in, const XmlElement& e, const RunContext& ctx, std::size_t depth) {
  if (depth > kMaxDepth)
    return;
  e.for_each_child([&](const XmlElement& c) { read_paragraph_content(in, c, ctx, depth); });
}

// The size a VML shape's style gives, in points.
std::pair<float, float> vml_size(const XmlElement* shape) {
  const std::string_view style = shape ? shape->attr("style").value_or("") : "";
  return {std::clamp(vml::style_length(style, "width"), 0.0f, 14400.0f),
          std::clamp(vml::style_length(style, "height"), 0.0f, 14400.0f)};
}

doc::InlineObject kept_markup(std::string_view format, const XmlElement& e);

// An embedded object: its picture, with the markup and the parts behind it kept for a save.
std::optional<doc::InlineObject> read_vml_object(DocxReader& r,
                                                 const XmlElement& e,
                                                 const Relationships& rels) {
  const XmlElement* shape = e.find_descendant("v:shape");
  if (!shape)
    shape = e.find_descendant("v:rect");
  if (const XmlElement* img = e.find_descendant("v:imagedata")) {
    const auto id = img->attr("r:id");
    const Relationship* rel = id ? rels.by_id(*id) : nullptr;
    if (rel && !rel->external) {
      doc::Image image;
      image.media = media_for_part(r, rel->target);
      std::tie(image.w, image.h) = vml_size(shape);
      image.ole = embedded_with_refs(r, e, rels);
      return doc::InlineObject(std::move(image));
    }
  }
  return kept_markup("vml", e);
}

// Legacy VML drawings become pictures, shapes, text boxes, WordArt and groups. A drawing that holds
// anything the model cannot draw is kept as it is, so that nothing of it is lost.
std::vector<doc::InlineObject> read_vml(DocxReader& r, const XmlElement& e, const Relationships& rels) {
  if (e.name != "w:pict") {
    auto o = read_vml_object(r, e, rels);
    return o ? std::vector<doc::InlineObject>{std::move(*o)} : std::vector<doc::InlineObject>{};
  }
  if (auto signature = vml::read_vml_signature_line(r, e, rels))
    return {std::move(*signature)};
  // Stories made for objects that are then kept as markup would be orphans.
  const std::uint32_t last_story = r.document.parts->empty() ? 0 : r.document.parts->rbegin()->first;
  auto read = vml::read_vml_objects(r, e, rels);
  if (read.complete)
    return std::move(read.objects);
  if (r.document.parts->size() > 0 && r.document.parts->rbegin()->first > last_story) {
    auto& parts = r.document.parts.mut();
    parts.erase(parts.upper_bound(last_story), parts.end());
  }
  return {kept_markup("vml", e)};
}

doc::InlineObject kept_markup(std::string_view format, const XmlElement& e) {
  doc::Opaque o;
  o.format = std::string(format);
  o.xml = e.to_xml();
  std::string text;
  e.deep_text(text);
  o.text = sanitize_text(text);
  return doc::InlineObject(std::move(o));
}

void read_run(const Inline& in,
              const XmlElement& e,
              const doc::CharProps& props,
              std::optional<PendingNote>& pending,
              std::size_t depth) {
  auto& [r, state, b, rels] = in;
  if (depth > kMaxDepth)
    return;
  const std::string_view n = e.name;
  if (pending && pending->collect_custom && n == "w:t") {
    pending->custom += sanitize_text(e.text());
    return;
  }
  if (pending && n != "w:rPr") {
    state.place_object(b, doc::InlineObject(doc::NoteRef{pending->kind, pending->id, pending->custom}),
                       props);
    pending.reset();
  }
  if (n == "w:t" || n == "w:delText") {
    state.place_text(b, sanitize_text(e.text()), props);
  } else if (n == "w:tab") {
    state.place_text(b, "\t", props);
  } else if (n == "w:softHyphen") {
    state.place_text(b, "\xC2\xAD", props);
  } else if (n == "w:noBreakHyphen") {
    state.place_text(b, "\xE2\x80\x91", props);
  } else if (n == "w:br" || n == "w:cr") {
    if (state.inside_instruction())
      return;
    const std::string_view type = trim(e.attr("w:type").value_or(""));
    state.place_text(b,
                     n == "w:br" && type == "page"     ? "\f"
                     : n == "w:br" && type == "column" ? "\v"
                                                       : "\n",
                     props);
  } else if (n == "w:sym") {
    std::string_view v = trim(e.attr("w:char").value_or(""));
    if (v.starts_with("0x") || v.starts_with("0X"))
      v.remove_prefix(2);
    if (v.starts_with("U+") || v.starts_with("u+"))
      v.remove_prefix(2);
    if (v.starts_with("#x") || v.starts_with("#X"))
      v.remove_prefix(2);
    std::uint32_t cp = 0;
    if (v.empty() || std::from_chars(v.data(), v.data() + v.size(), cp, 16).ec != std::errc() ||
        std::from_chars(v.data(), v.data() + v.size(), cp, 16).ptr != v.data() + v.size())
      return;
    if (cp < 0x20 || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF)
      return;
    std::string ch;
    scrivlane_doc::utf8::append(ch, cp);
    doc::CharProps p = props;
    if (auto f = e.attr("w:font"); f && !trim(*f).empty())
      p.symFont = std::string(*f);
    state.place_text(b, ch, p);
  } else if (n == "w:ptab") {
    const auto al = e.attr("w:alignment"), rel = e.attr("w:relativeTo");
    std::optional<doc::HAlign> a;
    if (al == "left")
      a = doc::HAlign::Left;
    else if (al == "center")
      a = doc::HAlign::Center;
    else if (al == "right")
      a = doc::HAlign::Right;
    std::optional<doc::PTabRelativeTo> to;
    if (rel == "margin")
      to = doc::PTabRelativeTo::Margin;
    else if (rel == "indent")
      to = doc::PTabRelativeTo::Indent;
    if (a && to) {
      const doc::TabLeader leader = parse_tab_leader(e.attr("w:leader").value_or("none"));
      state.place_object(b, doc::InlineObject(doc::PositionalTab{*a, *to, leader}), props);
    } else {
      state.place_text(b, "\t", props);
    }
  } else if (n == "w:pgNum") {
    state.place_object(b, doc::InlineObject(doc::Field{"PAGE", "", false, false, false, ""}), props);
  } else if (n == "w:fldChar") {
    const auto type = e.attr("w:fldCharType");
    if (type == "begin") {
      std::string form;
      if (const auto* ff = e.child("w:ffData"))
        form = ff->to_xml();
      state.begin_field(props, "", attr_flag(e, "w:fldLock"), attr_flag(e, "w:dirty"), std::move(form));
    } else if (type == "separate") {
      state.separate_field(b);
    } else if (type == "end") {
      state.end_field(b);
    }
  } else if (n == "w:instrText" || n == "w:delInstrText") {
    if (state.fields.empty())
      return;
    FieldFrame& f = state.fields.back();
    if (f.separated || f.emitted || f.instr.size() > 2097151)
      return;
    f.instr += e.text();
  } else if (n == "w:footnoteReference" || n == "w:endnoteReference") {
    const bool foot = n == "w:footnoteReference";
    const auto& ids = foot ? r.footnote_ids : r.endnote_ids;
    const auto id = parse_int(e.attr("w:id").value_or(""));
    if (!id)
      return;
    auto it = ids.find(std::to_string(*id));
    if (it == ids.end())
      return;
    pending = PendingNote{foot ? doc::NoteKind::Footnote : doc::NoteKind::Endnote, it->second,
                          attr_flag(e, "w:customMarkFollows"), ""};
  } else if (n == "w:footnoteRef" || n == "w:endnoteRef") {
    const auto kind = n == "w:footnoteRef" ? doc::NoteKind::Footnote : doc::NoteKind::Endnote;
    if (r.note_kind == kind)
      pending = PendingNote{kind, r.note_id, false, ""};
  } else if (n == "w:commentReference") {
    auto it = r.comment_ids.find(e.attr("w:id").value_or(""));
    if (it != r.comment_ids.end() && r.ended_comments.insert(it->second).second)
      b.push_object(doc::InlineObject(doc::CommentEnd{it->second}), props);
  } else if (n == "w:separator" || n == "w:continuationSeparator") {
    if (r.keep_separators)
      state.place_object(b, doc::InlineObject(doc::Opaque{"docx", fmt::format("<w:r><{}/></w:r>", n), ""}),
                         props);
  } else if (n == "w:drawing") {
    if (auto o = read_drawing(r, e, rels))
      state.place_object(b, std::move(*o), props);
  } else if (n == "w:pict" || n == "w:object") {
    for (auto& o : read_vml(r, e, rels))
      state.place_object(b, std::move(o), props);
  } else if (n == "w:ruby") {
    read_ruby(r, state, b, e, props);
  } else if (n == "mc:AlternateContent") {
    if (auto o = read_ink_alternate(r, e, rels))
      state.place_object(b, std::move(*o), props);
    else if (auto chart = read_chartex_alternate(r, e, rels))
      state.place_object(b, std::move(*chart), props);
    else if (const XmlElement* branch = alternate_content_choice(e))
      branch->for_each_child([&](const XmlElement& c) { read_run(in, c, props, pending, depth + 1); });
  }
}

void read_inline_sdt(const Inline& in, const XmlElement& e, const RunContext& ctx, std::size_t depth);

void read_paragraph_content(const Inline& in, const XmlElement& e, const RunContext& ctx, std::size_t depth) {
  auto& [r, state, b, rels] = in;
  const std::string_view n = e.name;
  if (n.size() < 3 || n.size() > 20)
    return;
  if (n == "w:r") {
    const doc::CharProps props = read_run_rpr(r, e.child("w:rPr"), ctx);
    std::optional<PendingNote> pending;
    e.for_each_child([&](const XmlElement& c) { read_run(in, c, props, pending, depth + 1); });
    if (pending)
      state.place_object(b, doc::InlineObject(doc::NoteRef{pending->kind, pending->id, pending->custom}),
                         props);
  } else if (n == "w:br" || n == "w:cr") {
    std::optional<PendingNote> none;
    read_run(in, e, default_run_props(ctx), none, depth);
  } else if (n == "w:ins" || n == "w:del" || n == "w:moveTo" || n == "w:moveFrom") {
    if (depth > kMaxDepth - 1)
      return;
    RunContext inner = ctx;
    if (n == "w:ins")
      inner.ins = add_revision(r, doc::RevisionKind::Insert, e);
    else if (n == "w:del")
      inner.del = add_revision(r, doc::RevisionKind::Delete, e);
    else if (n == "w:moveTo")
      inner.ins = add_move_revision(r, false, e);
    else
      inner.del = add_move_revision(r, true, e);
    read_inline_children(in, e, inner, depth + 1);
  } else if (n == "w:hyperlink") {
    if (depth > kMaxDepth - 1)
      return;
    std::optional<std::string> target;
    if (auto id = e.attr("r:id"))
      if (const Relationship* rel = rels.by_id(*id)) {
        const auto t = trim(rel->target);
        if (!t.empty())
          target = std::string(t);
      }
    const auto anchor = e.attr("w:anchor");
    RunContext inner = ctx;
    if (target && anchor && !anchor->empty())
      inner.link = *target + "#" + std::string(*anchor);
    else if (target)
      inner.link = target;
    else if (anchor)
      inner.link = "#" + std::string(*anchor);
    read_inline_children(in, e, inner, depth + 1);
  } else if (n == "w:smartTag" || n == "w:customXml" || n == "w:dir" || n == "w:bdo") {
    if (depth > kMaxDepth - 1)
      return;
    read_inline_children(in, e, ctx, depth + 1);
  } else if (n == "w:fldSimple") {
    const XmlElement* first_run = e.child("w:r");
    const doc::CharProps props = read_run_rpr(r, first_run ? first_run->child("w:rPr") : nullptr, ctx);
    state.begin_field(props, std::string(e.attr("w:instr").value_or("")), attr_flag(e, "w:fldLock"),
                      attr_flag(e, "w:dirty"), "");
    state.separate_field(b);
    read_inline_children(in, e, ctx, depth + 1);
    state.end_field(b);
  } else if (n == "w:sdt") {
    read_inline_sdt(in, e, ctx, depth);
  } else if (n == "m:oMath" || n == "m:oMathPara") {
    // An equation takes the colour all its runs share as the colour of its place in the text.
    auto place = [&](const XmlElement& omath, bool display, std::uint8_t jc) {
      doc::Math math = read_omml_math(omath, jc);
      doc::CharProps props = default_run_props(ctx);
      if (auto colour = take_common_math_colour(math.nodes))
        props.color = doc::DocColor(*colour);
      std::string linear = doc::math_to_linear(math.nodes);
      state.place_object(b, doc::InlineObject(doc::Equation{std::move(linear), display, std::move(math)}),
                         props);
    };
    if (n == "m:oMath") {
      place(e, false, 0);
    } else {
      const std::uint8_t jc = math_para_jc(e);
      e.for_each_child([&](const XmlElement& m) {
        if (m.name == "m:oMath")
          place(m, true, jc);
      });
    }
  } else if (n == "mc:AlternateContent") {
    if (const XmlElement* branch = alternate_content_choice(e))
      read_inline_children(in, *branch, ctx, depth + 1);
  } else if (n == "w:bookmarkStart" || n == "w:bookmarkEnd" || n == "w:commentRangeStart" ||
             n == "w:commentRangeEnd" || n == "w:permStart" || n == "w:permEnd") {
    note_bookmark(r, e);
    if (auto o = read_range_mark(r, e))
      b.push_object(std::move(*o), default_run_props(ctx));
  } else if (n.starts_with("w:moveFromRange") || n.starts_with("w:moveToRange")) {
    read_move_range(r, e);
  }
}

doc::ContentControl read_sdt_pr(DocxReader& r, const XmlElement* pr) {
  doc::ContentControl c;
  c.kind = doc::ControlRichText{};
  if (!pr)
    return c;
  if (auto v = pr->child_val("w:id"))
    c.id = parse_int(*v);
  if (auto v = pr->child_val("w:tag"))
    c.tag = cut_chars(*v, 256);
  if (auto v = pr->child_val("w:alias"))
    c.title = cut_chars(*v, 256);
  if (auto v = pr->child_val("w:lock"))
    c.lock = *v == "sdtLocked"          ? doc::Lock::SdtLocked
             : *v == "contentLocked"    ? doc::Lock::ContentLocked
             : *v == "sdtContentLocked" ? doc::Lock::SdtContentLocked
                                        : doc::Lock::Unlocked;
  if (const auto* ph = pr->child("w:placeholder"))
    if (auto v = ph->child_val("w:docPart"))
      c.placeholder = std::string(*v);
  c.showingPlaceholder = pr->child("w:showingPlcHdr") != nullptr && toggle(pr->child("w:showingPlcHdr"));
  c.temporary = pr->child("w:temporary") && toggle(pr->child("w:temporary"));
  auto items = [](const XmlElement& list) {
    std::vector<doc::ListItem> out;
    list.for_each_child([&](const XmlElement& i) {
      if (i.name == "w:listItem" && out.size() < 1000)
        out.push_back(
            {std::string(i.attr("w:displayText").value_or("")), std::string(i.attr("w:value").value_or(""))});
    });
    return out;
  };
  if (const auto* t = pr->child("w:text"))
    c.kind = doc::ControlText{attr_flag(*t, "w:multiLine")};
  else if (const auto* cb = pr->child("w14:checkbox")) {
    doc::ControlCheckBox box;
    if (const auto* ch = cb->child("w14:checked"))
      box.checked = attr_flag(*ch, "w14:val");
    c.kind = box;
  } else if (const auto* combo = pr->child("w:comboBox"))
    c.kind = doc::ControlComboBox{items(*combo), std::string(combo->attr("w:lastValue").value_or(""))};
  else if (const auto* dd = pr->child("w:dropDownList"))
    c.kind = doc::ControlDropDown{items(*dd), std::string(dd->attr("w:lastValue").value_or(""))};
  else if (const auto* date = pr->child("w:date")) {
    doc::ControlDate d;
    d.fullDate = std::string(date->attr("w:fullDate").value_or(""));
    if (auto v = date->child_val("w:dateFormat"))
      d.format = std::string(*v);
    if (auto v = date->child_val("w:lid"))
      d.lid = std::string(*v);
    if (auto v = date->child_val("w:storeMappedDataAs"))
      d.storeAs = std::string(*v);
    if (auto v = date->child_val("w:calendar"))
      d.calendar = std::string(*v);
    c.kind = d;
  } else if (pr->child("w:picture"))
    c.kind = doc::ControlPicture{};
  else if (const auto* g = pr->child("w:docPartObj")) {
    doc::ControlGallery gal;
    if (auto v = g->child_val("w:docPartGallery"))
      gal.gallery = std::string(*v);
    if (auto v = g->child_val("w:docPartCategory"))
      gal.category = std::string(*v);
    gal.unique = g->child("w:docPartUnique") != nullptr;
    c.kind = gal;
  } else if (const auto* gl = pr->child("w:docPartList")) {
    doc::ControlGallery gal;
    gal.list = true;
    if (auto v = gl->child_val("w:docPartGallery"))
      gal.gallery = std::string(*v);
    c.kind = gal;
  } else if (pr->child("w15:repeatingSection"))
    c.kind = doc::ControlRepeatingSection{};
  else if (pr->child("w15:repeatingSectionItem"))
    c.kind = doc::ControlRepeatingSectionItem{};
  if (const auto* rpr = pr->child("w:rPr"))
    c.runProps = read_rpr(r, *rpr);
  return c;
}

void read_inline_sdt(const Inline& in, const XmlElement& e, const RunContext& ctx, std::size_t depth) {
  auto& [r, state, b, rels] = in;
  const XmlElement* content = e.child("w:sdtContent");
  if (!content)
    return;
  doc::ContentControl control = read_sdt_pr(r, e.child("w:sdtPr"));
  if (const auto* end = e.child("w:sdtEndPr")) {
    std::string xml = end->to_xml();
    if (xml.size() <= 65536)
      control.endPrXml = std::move(xml);
  }
  const doc::CharProps start_props = read_run_rpr(r, content->find_descendant("w:rPr"), ctx);
  const std::size_t at = b.text.size();
  const bool placeholder = control.showingPlaceholder;
  b.push_object(doc::InlineObject(doc::ControlStart{std::move(control)}), start_props);
  const std::size_t index = b.objects.size() - 1;
  read_inline_children(in, *content, ctx, depth + 1);
  if (placeholder && index < b.objects.size())
    if (auto* s = b.objects[index].get_if<doc::ControlStart>()) {
      std::string t;
      for (std::size_t i = at + 3; i < b.text.size(); ++i)
        if (b.text.compare(i, 3, "\xEF\xBF\xBC") == 0)
          i += 2;
        else
          t += b.text[i];
      s->control->placeholderText = std::string(trim(cut_chars(t, 1024)));
    }
  const doc::CharProps end_props = b.runs.empty() ? start_props : b.runs.back().props;
  b.push_object(doc::InlineObject(doc::ControlEnd{}), end_props);
}

doc::Paragraph read_paragraph(DocxReader& r,
                              ParaReadState& state,
                              const XmlElement& e,
                              const Relationships& rels,
                              std::size_t depth) {
  ParaBuilder b;
  doc::Paragraph p;
  r.closed_move_from.reset();
  r.closed_move_to.reset();
  for (auto& o : state.pending)
    b.push_object(std::move(o), {});
  state.pending.clear();
  const XmlElement* move_from = nullptr;
  const XmlElement* move_to = nullptr;
  if (const XmlElement* ppr = e.child("w:pPr")) {
    p.props = read_ppr(r, *ppr, &p.mark);
    auto resolve_list = [&](doc::ParaProps& props) {
      if (!props.numbering || props.numbering->num != kNoList)
        return;
      const auto chain = r.document.styles->style_chain(props.style.value_or("Normal"));
      for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        if ((*it)->para.numbering && (*it)->para.numbering->num != kNoList) {
          props.numbering->num = (*it)->para.numbering->num;
          return;
        }
      props.numbering.reset();
    };
    resolve_list(p.props);
    if (const XmlElement* rpr = ppr->child("w:rPr")) {
      rpr->for_each_child([&](const XmlElement& c) {
        if (c.name == "w:ins")
          p.mark.ins = add_revision(r, doc::RevisionKind::Insert, c);
        else if (c.name == "w:del")
          p.mark.del = add_revision(r, doc::RevisionKind::Delete, c);
        else if (c.name == "w:moveFrom")
          move_from = &c;
        else if (c.name == "w:moveTo")
          move_to = &c;
      });
      if (auto change = read_rpr_change(r, *rpr))
        p.mark.fmtChange = std::move(*change);
    }
    if (const XmlElement* change = ppr->child("w:pPrChange")) {
      doc::PropChange<doc::ParaProps> pc;
      if (const XmlElement* old = change->child("w:pPr")) {
        pc.old = read_ppr(r, *old, nullptr);
        resolve_list(pc.old);
        pc.old = pc.old.clone_without_change();
      }
      pc.rev = add_revision(r, doc::RevisionKind::Format, *change);
      p.props.fmtChange = std::move(pc);
    }
    if (p.props.numbering)
      if (const XmlElement* num = ppr->child("w:numPr"))
        if (const XmlElement* nc = num->child("w:numberingChange"))
          p.props.numChange = doc::NumChange{add_revision(r, doc::RevisionKind::Format, *nc),
                                             cut_chars(nc->attr("w:original").value_or(""), 256)};
    if (const XmlElement* sect = ppr->child("w:sectPr"))
      p.section = read_section(r, *sect, rels);
  }
  if (depth < kMaxDepth) {
    const Inline in{r, state, b, rels};
    e.for_each_child([&](const XmlElement& c) { read_paragraph_content(in, c, RunContext{}, depth + 1); });
  }
  // Fields still collecting close at the paragraph end; their later content flows as text.
  for (auto& f : state.fields) {
    if (f.emitted || f.live)
      continue;
    f.emitted = true;
    b.push_object(doc::InlineObject(doc::Field{std::string(trim(f.instr)), "", f.locked, f.dirty, false,
                                               std::move(f.form)}),
                  f.props);
    for (auto& item : f.result) {
      if (item.object)
        b.push_object(std::move(*item.object), item.props);
      else if (item.text)
        b.add_text(*item.text, item.props);
    }
    f.result.clear();
  }
  if (move_from) {
    std::optional<std::string> name =
        !r.move_from_ranges.empty() ? std::optional(r.move_from_ranges.back().name) : r.closed_move_from;
    p.mark.del = add_revision(r, doc::RevisionKind::Delete, *move_from, name);
  }
  if (move_to) {
    std::optional<std::string> name =
        !r.move_to_ranges.empty() ? std::optional(r.move_to_ranges.back().name) : r.closed_move_to;
    p.mark.ins = add_revision(r, doc::RevisionKind::Insert, *move_to, name);
  }
  p.text = std::move(b.text);
  p.runs = std::move(b.runs);
  p.objects = std::move(b.objects);
  if (std::any_of(state.fields.begin(), state.fields.end(),
                  [](const FieldFrame& f) { return !f.separated; }) &&
      p.plain_text().empty())
    p.mark.hidden = true;
  p.normalize_runs();
  return p;
}

// Table cells and rows.
std::optional<doc::Table> read_table(DocxReader& r,
                                     ParaReadState& state,
                                     const XmlElement& e,
                                     const Relationships& rels,
                                     std::size_t depth);

void read_block_sdt(DocxReader& r,
                    ParaReadState& state,
                    const XmlElement& e,
                    const Relationships& rels,
                    doc::BlockList& blocks,
                    std::size_t depth) {
  const XmlElement* content = e.child("w:sdtContent");
  if (!content)
    return;
  doc::ContentControl control = read_sdt_pr(r, e.child("w:sdtPr"));
  control.block = true;
  const std::size_t first = blocks.size();
  read_blocks(r, state, *content, rels, blocks, depth + 1);
  if (blocks.size() == first)
    return;
  // The control's marks go at the start of its first paragraph and the end of its last.
  auto first_para = [&]() -> doc::Paragraph* { return blocks.block_mut(first).para(); };
  auto last_para = [&]() -> doc::Paragraph* { return blocks.block_mut(blocks.size() - 1).para(); };
  doc::Paragraph* head = first_para();
  doc::Paragraph* tail = last_para();
  if (head && tail) {
    // In place, so that the paragraph keeps its own and its mark's properties.
    const doc::CharProps props = head->runs.empty() ? doc::CharProps{} : head->runs.front().props;
    (void)head->insert_object(0, doc::InlineObject(doc::ControlStart{std::move(control)}), props);
    tail = last_para();
    push_inline_object(*tail, doc::InlineObject(doc::ControlEnd{}),
                       tail->runs.empty() ? doc::CharProps{} : tail->runs.back().props);
    tail->normalize_runs();
  } else if (doc::Table* t = blocks.block_mut(first).table()) {
    t->controls.open.push_back(std::move(control));
    if (doc::Table* last = blocks.block_mut(blocks.size() - 1).table())
      ++last->controls.close;
  }
}

void flatten_table(const XmlElement& e, doc::BlockList& blocks) {
  std::string text;
  e.deep_text(text);
  blocks.push_back(doc::make_block(doc::Paragraph::with_text(sanitize_text(text), {})));
}

}  // namespace

doc::RevId add_revision(DocxReader& r,
                        doc::RevisionKind kind,
                        const XmlElement& e,
                        std::optional<std::string> move_name) {
  std::string author = cut_chars(e.attr("w:author").value_or(""), 256);
  std::string date = cut_chars(e.attr("w:date").value_or(""), 64);
  auto key = std::make_tuple(kind, author, date, move_name);
  if (auto it = r.revision_index.find(key); it != r.revision_index.end())
    return it->second;
  const auto id = static_cast<doc::RevId>(r.document.revisions->size());
  r.document.revisions.mut().push_back(
      doc::Revision{kind, std::move(author), std::move(date), std::move(move_name)});
  r.revision_index.emplace(std::move(key), id);
  return id;
}

void read_blocks(DocxReader& r,
                 ParaReadState& state,
                 const XmlElement& element,
                 const Relationships& rels,
                 doc::BlockList& blocks,
                 std::size_t depth) {
  if (depth > kMaxDepth)
    return;
  for (const auto& node : element.children) {
    const XmlElement* c = node.element();
    if (!c)
      continue;
    const std::string_view n = c->name;
    if (n == "w:p") {
      doc::Paragraph p = read_paragraph(r, state, *c, rels, depth);
      // A drop cap is its own small paragraph in the file and a property of the next one here.
      if (!blocks.empty() && !p.props.dropCap) {
        const doc::Paragraph* prev = blocks.back()->para();
        if (prev && prev->props.dropCap && !prev->section && prev->text.size() <= 16) {
          doc::BlockRef handle = blocks.erase(blocks.size() - 1);
          doc::Paragraph joined = *handle->para();
          doc::ParaProps props = p.props;
          props.dropCap = joined.props.dropCap;
          props.dropCapMargin = joined.props.dropCapMargin;
          props.dropCapDistance = joined.props.dropCapDistance;
          const auto a = joined.runs.empty() ? std::nullopt : joined.runs.front().props.font;
          const auto bfont = p.runs.empty() ? std::nullopt : p.runs.front().props.font;
          if (a && bfont != a) {
            for (auto& run : joined.runs)
              run.props.font = bfont;
            props.dropCapFont = a;
          }
          joined.append(std::move(p));
          joined.props = std::move(props);
          blocks.push_back(doc::make_block(std::move(joined)));
          continue;
        }
      }
      blocks.push_back(doc::make_block(std::move(p)));
    } else if (n == "w:tbl") {
      if (depth > kMaxTableDepth)
        flatten_table(*c, blocks);
      else if (auto t = read_table(r, state, *c, rels, depth))
        blocks.push_back(doc::make_block(std::move(*t)));
    } else if (n == "w:sdt") {
      read_block_sdt(r, state, *c, rels, blocks, depth);
    } else if (n == "w:ins" || n == "w:moveTo" || n == "w:smartTag" || n == "w:customXml") {
      read_blocks(r, state, *c, rels, blocks, depth + 1);
    } else if (n == "mc:AlternateContent") {
      if (const XmlElement* branch = alternate_content_choice(*c))
        read_blocks(r, state, *branch, rels, blocks, depth + 1);
    } else if (n == "m:oMath" || n == "m:oMathPara") {
      XmlElement wrapper;
      wrapper.name = "w:p";
      wrapper.children.push_back(XmlNode{*c});
      blocks.push_back(doc::make_block(read_paragraph(r, state, wrapper, rels, depth)));
    } else if (n == "w:bookmarkStart" || n == "w:bookmarkEnd" || n == "w:commentRangeStart" ||
               n == "w:commentRangeEnd" || n == "w:permStart" || n == "w:permEnd") {
      note_bookmark(r, *c);
      if (auto o = read_range_mark(r, *c))
        state.pending.push_back(std::move(*o));
    } else if (n.starts_with("w:moveFromRange") || n.starts_with("w:moveToRange")) {
      read_move_range(r, *c);
    }
  }
}

namespace {

std::optional<doc::Table> read_table(DocxReader& r,
                                     ParaReadState& state,
                                     const XmlElement& e,
                                     const Relationships& rels,
                                     std::size_t depth) {
  doc::Table t;
  if (const auto* tpr = e.child("w:tblPr"))
    t.props = read_table_props(r, *tpr);
  else
    t.props = read_table_props(r, XmlElement{});
  if (const auto* grid = e.child("w:tblGrid"))
    grid->for_each_child([&](const XmlElement& g) {
      if (g.name == "w:gridCol" && t.grid.size() < doc::Table::kMaxColumns)
        t.grid.push_back(std::max(0.0f, parse_measure(g.attr("w:w").value_or("0"), 20).value_or(0)));
    });
  // Rows may stand inside revision and custom-markup wrappers.
  std::vector<const XmlElement*> rows;
  std::function<void(const XmlElement&, int)> collect = [&](const XmlElement& parent, int level) {
    parent.for_each_child([&](const XmlElement& c) {
      if (c.name == "w:tr")
        rows.push_back(&c);
      else if (level < 4 && (c.name == "w:customXml" || c.name == "w:sdt" || c.name == "w:sdtContent" ||
                             c.name == "w:ins"))
        collect(c, level + 1);
    });
  };
  collect(e, 0);
  for (const XmlElement* tr : rows) {
    if (t.rows.size() >= doc::Table::kMaxRows)
      break;
    doc::Row row;
    if (const auto* trpr = tr->child("w:trPr"))
      row.props = read_row_props(*trpr);
    if (const auto* ex = tr->child("w:tblPrEx"))
      row.props.exceptions = read_table_props(r, *ex);
    std::vector<const XmlElement*> cells;
    std::function<void(const XmlElement&, int)> collect_cells = [&](const XmlElement& parent, int level) {
      parent.for_each_child([&](const XmlElement& c) {
        if (c.name == "w:tc")
          cells.push_back(&c);
        else if (level < 4 && (c.name == "w:customXml" || c.name == "w:sdt" || c.name == "w:sdtContent"))
          collect_cells(c, level + 1);
      });
    };
    collect_cells(*tr, 0);
    for (const XmlElement* tc : cells) {
      if (row.cells.size() >= doc::Table::kMaxColumns)
        break;
      doc::Cell cell;
      bool continues_merge = false;
      if (const auto* tcpr = tc->child("w:tcPr"))
        std::tie(cell.props, continues_merge) = read_cell_props(r, *tcpr);
      // A cell that continues a horizontal merge widens the cell before it.
      if (continues_merge && !row.cells.empty()) {
        auto& before = row.cells.back().props.span;
        before = std::min<std::uint32_t>(before + cell.props.span, 63);
        continue;
      }
      cell.blocks = doc::BlockList();
      read_blocks(r, state, *tc, rels, cell.blocks, depth + 4);
      if (cell.blocks.empty() || cell.blocks.back()->is_table())
        cell.blocks.push_back(doc::make_block(doc::Paragraph()));
      row.cells.push_back(std::move(cell));
    }
    if (!row.cells.empty())
      t.rows.push_back(std::move(row));
  }
  if (t.rows.empty())
    return std::nullopt;
  return t;
}

}  // namespace

doc::BlockList read_story(DocxReader& r,
                          const XmlElement& element,
                          const Relationships& rels,
                          bool in_header,
                          std::uint32_t text_box_depth) {
  ParaReadState state;
  state.in_header = in_header;
  state.text_box_depth = text_box_depth;
  doc::BlockList blocks;
  blocks.clear();
  read_blocks(r, state, element, rels, blocks, 0);
  state.flush_pending(blocks);
  return blocks;
}

namespace {

bool holds_nothing(const doc::BlockList& blocks) {
  if (blocks.size() != 1)
    return blocks.empty();
  const doc::Paragraph* p = blocks[0]->para();
  return p && p->text.empty() && p->objects.empty();
}

// Other programs need a size, so a watermark without one is saved with the size the page gives
// it; that size is the page's again.
void forget_derived_watermark_size(doc::Document& d, const doc::SectionProps& s) {
  const auto& mark = d.settings->watermark;
  if (!mark || !mark->size)
    return;
  doc::Watermark unsized = *mark;
  unsized.size.reset();
  const auto [w, h] = unsized.text_size(s.pageW, s.pageH);
  if ((*mark->size)[0] == w && (*mark->size)[1] == h)
    d.settings.mut().watermark->size.reset();
}

}  // namespace

doc::SectionProps read_section(DocxReader& r, const XmlElement& sect_pr, const Relationships& rels) {
  doc::SectionProps s = read_sect_props(r, sect_pr);
  if (const XmlElement* change = sect_pr.child("w:sectPrChange")) {
    doc::PropChange<doc::SectionProps> pc;
    if (const XmlElement* old = change->child("w:sectPr"))
      pc.old = read_sect_props(r, *old);
    pc.rev = add_revision(r, doc::RevisionKind::Format, *change);
    s.fmtChange = std::move(pc);
  }
  sect_pr.for_each_child([&](const XmlElement& ref) {
    const bool header = ref.name == "w:headerReference";
    if (!header && ref.name != "w:footerReference")
      return;
    const auto id = ref.attr("r:id");
    const Relationship* rel = id ? rels.by_id(*id) : nullptr;
    if (!rel || rel->external)
      return;
    std::uint32_t story = 0;
    if (auto it = r.story_part_ids.find(rel->target); it != r.story_part_ids.end()) {
      story = it->second;
    } else {
      if (r.document.parts->size() > 49'999 || r.story_depth > 3)
        return;
      story =
          r.document.add_story(header ? doc::StoryKind::Header : doc::StoryKind::Footer, doc::BlockList());
      r.story_part_ids.emplace(rel->target, story);
      if (auto tree = r.package.xml_part(rel->target); tree && *tree) {
        const Relationships part_rels = read_rels(r.package, rel->target);
        ++r.story_depth;
        const bool had_watermark = r.document.settings->watermark.has_value();
        r.reading_header = header;
        r.watermark_seen = false;
        doc::BlockList blocks = read_story(r, **tree, part_rels, true);
        r.reading_header = false;
        --r.story_depth;
        if (r.watermark_seen && !had_watermark)
          forget_derived_watermark_size(r.document, s);
        auto& parts = r.document.parts.mut();
        if (r.watermark_seen && holds_nothing(blocks)) {
          // A header made only to carry the watermark is no header of the document.
          parts.erase(story);
          r.story_part_ids[rel->target] = 0;
          return;
        }
        if (auto p = parts.find(story); p != parts.end())
          p->second.blocks = std::move(blocks);
      }
    }
    if (story == 0)
      return;
    const std::string_view type = ref.attr("w:type").value_or("default");
    auto& set = header ? s.headers : s.footers;
    if (type == "even")
      set.even = story;
    else if (type == "first")
      set.first = story;
    else
      set.default_ = story;
  });
  return s;
}

}  // namespace scrivlane_docx
