// Inline objects that are not drawings: fields, note references and marks, bookmarks, comment and
// permission ranges, equations, ruby, positional tabs and kept markup; and content-control starts.

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "scrivlane/doc/utf8.h"
#include "scrivlane/docx/omml.h"
#include "scrivlane/docx/story_xml.h"
#include "scrivlane/docx/toc_field.h"

namespace scrivlane_docx {

namespace doc = scrivlane_doc;

namespace {

// Field runs carry the formatting change of their text too, so that a reader keeps it.
void write_fld_char(StoryWriterContext& ctx,
                    XmlWriter& out,
                    const doc::CharProps& props,
                    const XmlWriter::Attrs& attrs) {
  out.start("w:r");
  write_run_props_with_change(ctx, out, props);
  out.empty("w:fldChar", attrs);
  out.end("w:r");
}

std::uint32_t note_number(StoryWriterContext& ctx, const doc::NoteRef& ref) {
  const auto& numbers = ref.kind == doc::NoteKind::Footnote ? ctx.footnote_numbers : ctx.endnote_numbers;
  auto it = numbers.find(ref.id);
  return it != numbers.end() ? it->second : 0;
}

void write_note_ref(StoryWriterContext& ctx, XmlWriter& out, const doc::NoteRef& ref, doc::CharProps props) {
  if (!props.style && !props.vertAlign)
    props.vertAlign = doc::VertAlign::Superscript;
  const bool own = ctx.note && ctx.note->first == ref.kind && ctx.note->second == ref.id;
  if (own) {
    auto mark = std::exchange(ctx.pending_note_mark, std::nullopt);
    if (!mark)
      return;
    open_revision_wrappers(ctx, out, props);
    out.start("w:r");
    write_run_props_with_change(ctx, out, props);
    if (!ref.custom.empty())
      out.text_element("w:t", {{"xml:space", "preserve"}}, ref.custom);
    else
      out.empty(*mark);
    out.end("w:r");
    close_revision_wrappers(ctx.doc, out, props);
    return;
  }
  const std::uint32_t number = note_number(ctx, ref);
  if (number == 0)
    return;  // a reference to a note the document does not hold
  open_revision_wrappers(ctx, out, props);
  out.start("w:r");
  write_run_props_with_change(ctx, out, props);
  XmlWriter::Attrs attrs;
  if (!ref.custom.empty())
    attrs.emplace_back("w:customMarkFollows", "1");
  attrs.emplace_back("w:id", std::to_string(number));
  out.empty(ref.kind == doc::NoteKind::Footnote ? "w:footnoteReference" : "w:endnoteReference", attrs);
  if (!ref.custom.empty())
    out.text_element("w:t", {{"xml:space", "preserve"}}, ref.custom);
  out.end("w:r");
  close_revision_wrappers(ctx.doc, out, props);
}

std::string comment_reference_style(const doc::Document& d) {
  for (const auto& s : d.styles->styles)
    if (s.kind == doc::StyleKind::Character && doc::utf8::iequals_ascii(s.name, "annotation reference"))
      return s.id;
  return "CommentReference";
}

std::string half_points(float v) {
  return fmt::format("{}", static_cast<long long>(std::llround(static_cast<double>(v) * 2.0)));
}

void write_ruby(StoryWriterContext& ctx, XmlWriter& out, const doc::Ruby& ruby, const doc::CharProps& props) {
  const float size = std::clamp(std::isfinite(ruby.size) ? ruby.size : 5.0f, 1.0f, 1584.0f);
  const float raise = std::clamp(std::isfinite(ruby.raise) ? ruby.raise : 0.0f, 0.0f, 1584.0f);
  float base = ruby.base_size;
  if (!(std::isfinite(base) && base > 0))
    base = props.size.value_or(10.5f);
  base = std::clamp(base, 1.0f, 1584.0f);
  static constexpr std::string_view kAligns[] = {"center", "distributeLetter", "distributeSpace", "left",
                                                 "right",  "rightVertical"};
  const bool deleted = writes_deleted_text(ctx.doc, props);
  open_revision_wrappers(ctx, out, props);
  out.start("w:r");
  write_run_props_with_change(ctx, out, props);
  out.start("w:ruby");
  out.start("w:rubyPr");
  out.val_element("w:rubyAlign", kAligns[static_cast<std::size_t>(ruby.align) % 6]);
  out.val_element("w:hps", half_points(size));
  out.val_element("w:hpsRaise", half_points(raise));
  out.val_element("w:hpsBaseText", half_points(base));
  out.val_element("w:lid", ruby.lang.empty() ? "ja-JP" : ruby.lang);
  out.end("w:rubyPr");
  doc::CharProps top = props;
  if (ruby.props)
    top.overlay(*ruby.props);
  top.size = size;
  out.start("w:rt");
  out.start("w:r");
  write_run_props_if_any(out, top);
  out.text_element(deleted ? "w:delText" : "w:t", {{"xml:space", "preserve"}}, ruby.ruby);
  out.end("w:r");
  out.end("w:rt");
  out.start("w:rubyBase");
  out.start("w:r");
  write_run_props_if_any(out, props);
  out.text_element(deleted ? "w:delText" : "w:t", {{"xml:space", "preserve"}}, ruby.base);
  out.end("w:r");
  out.end("w:rubyBase");
  out.end("w:ruby");
  out.end("w:r");
  close_revision_wrappers(ctx.doc, out, props);
}

void write_plain_run(StoryWriterContext& ctx,
                     XmlWriter& out,
                     const doc::CharProps& props,
                     std::string_view text) {
  open_revision_wrappers(ctx, out, props);
  out.start("w:r");
  write_run_props_with_change(ctx, out, props);
  write_run_text(out, writes_deleted_text(ctx.doc, props), text);
  out.end("w:r");
  close_revision_wrappers(ctx.doc, out, props);
}

// Kept equation and VML markup goes back where it stood: equations as paragraph content, VML
// inside a run.
void write_opaque(StoryWriterContext& ctx,
                  XmlWriter& out,
                  const doc::Opaque& o,
                  const doc::CharProps& props) {
  if (o.format == "docx" && valid_markup(o.xml)) {
    out.push_str(o.xml);
    return;
  }
  if ((o.format == "omml" || o.format == "omml-display") && o.xml.starts_with("<m:oMath") &&
      valid_markup(o.xml)) {
    if (o.format == "omml-display")
      out.start("m:oMathPara");
    out.push_str(o.xml);
    if (o.format == "omml-display")
      out.end("m:oMathPara");
    return;
  }
  if (o.format == "vml" && (o.xml.starts_with("<w:pict") || o.xml.starts_with("<w:object")) &&
      valid_markup(o.xml)) {
    // Kept VML comes without the relationships its ids named in the source: a picture fill or a
    // group's picture would point at nothing, or at a part of the new package that happens to take
    // the same id. Those references are left out.
    std::string markup;
    if (o.xml.find("r:") != std::string::npos || o.xml.find("o:relid") != std::string::npos)
      if (auto tree = parse_kept_markup(o.xml); tree && !relationship_ids(*tree).empty()) {
        drop_relationship_ids(*tree);
        markup = tree->to_xml();
      }
    open_revision_wrappers(ctx, out, props);
    out.start("w:r");
    write_run_props_with_change(ctx, out, props);
    out.push_str(markup.empty() ? std::string_view(o.xml) : std::string_view(markup));
    out.end("w:r");
    close_revision_wrappers(ctx.doc, out, props);
    return;
  }
  if (!o.text.empty())
    write_plain_run(ctx, out, props, o.text);
}

}  // namespace

void write_field_begin(StoryWriterContext& ctx,
                       XmlWriter& out,
                       std::string_view instr,
                       bool locked,
                       bool dirty,
                       std::string_view begin_content,
                       const doc::CharProps& props) {
  XmlWriter::Attrs begin = {{"w:fldCharType", "begin"}};
  if (locked)
    begin.emplace_back("w:fldLock", "1");
  if (dirty)
    begin.emplace_back("w:dirty", "true");
  out.start("w:r");
  write_run_props_with_change(ctx, out, props);
  if (begin_content.empty()) {
    out.empty("w:fldChar", begin);
  } else {
    out.start("w:fldChar", begin);
    out.push_str(begin_content);
    out.end("w:fldChar");
  }
  out.end("w:r");
  out.start("w:r");
  write_run_props_with_change(ctx, out, props);
  out.text_element(writes_deleted_text(ctx.doc, props) ? "w:delInstrText" : "w:instrText",
                   {{"xml:space", "preserve"}}, fmt::format(" {} ", instr));
  out.end("w:r");
  write_fld_char(ctx, out, props, {{"w:fldCharType", "separate"}});
}

void write_run_text(XmlWriter& out, bool deleted, std::string_view text) {
  const std::string_view element = deleted ? "w:delText" : "w:t";
  std::string pending;
  auto flush = [&] {
    if (pending.empty())
      return;
    out.text_element(element, {{"xml:space", "preserve"}}, pending);
    pending.clear();
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\t') {
      flush();
      out.empty("w:tab");
    } else if (c == '\n') {
      flush();
      out.empty("w:br");
    } else if (c == '\f') {
      flush();
      out.empty("w:br", {{"w:type", "page"}});
    } else if (c == '\v' || c == '\x0E') {
      flush();
      out.empty("w:br", {{"w:type", "column"}});
    } else if (text.substr(i, 2) == "\xC2\xAD") {
      flush();
      out.empty("w:softHyphen");
      ++i;
    } else if (text.substr(i, 3) == "\xE2\x80\x91") {
      flush();
      out.empty("w:noBreakHyphen");
      i += 2;
    } else if (text.substr(i, 3) == "\xEF\xBF\xBC") {
      i += 2;
    } else {
      pending.push_back(c);
    }
  }
  flush();
}

std::string bookmark_id(StoryWriterContext& ctx, const std::string& name) {
  auto [it, fresh] = ctx.bookmark_ids.emplace(name, static_cast<std::uint32_t>(ctx.bookmark_ids.size()));
  return std::to_string(it->second);
}

void write_sdt_start(StoryWriterContext& ctx, XmlWriter& out, const doc::ContentControl& c) {
  (void)ctx;
  out.start("w:sdt");
  out.start("w:sdtPr");
  if (c.runProps)
    write_run_props_if_any(out, *c.runProps);
  if (!c.title.empty())
    out.val_element("w:alias", c.title);
  if (!c.tag.empty())
    out.val_element("w:tag", c.tag);
  if (c.id)
    out.val_element("w:id", std::to_string(*c.id));
  if (c.lock != doc::Lock::Unlocked)
    out.val_element("w:lock", c.lock == doc::Lock::SdtLocked       ? "sdtLocked"
                              : c.lock == doc::Lock::ContentLocked ? "contentLocked"
                                                                   : "sdtContentLocked");
  if (!c.placeholder.empty()) {
    out.start("w:placeholder");
    out.val_element("w:docPart", c.placeholder);
    out.end("w:placeholder");
  }
  if (c.temporary)
    out.empty("w:temporary");
  if (c.showingPlaceholder)
    out.empty("w:showingPlcHdr");
  auto list_items = [&](const std::vector<doc::ListItem>& items) {
    for (const auto& i : items)
      out.empty("w:listItem", {{"w:displayText", i.display}, {"w:value", i.value}});
  };
  auto last_value = [](const std::string& v) {
    return v.empty() ? XmlWriter::Attrs{} : XmlWriter::Attrs{{"w:lastValue", v}};
  };
  std::visit(
      [&](const auto& k) {
        using K = std::decay_t<decltype(k)>;
        if constexpr (std::is_same_v<K, doc::ControlText>) {
          out.empty("w:text", k.multiLine ? XmlWriter::Attrs{{"w:multiLine", "1"}} : XmlWriter::Attrs{});
        } else if constexpr (std::is_same_v<K, doc::ControlCheckBox>) {
          out.start("w14:checkbox");
          out.empty("w14:checked", {{"w14:val", k.checked ? "1" : "0"}});
          auto state = [&](std::string_view name, const std::string& ch, const std::string& font,
                           std::string_view fallback) {
            out.empty(name, {{"w14:val", ch.empty() ? std::string(fallback) : ch},
                             {"w14:font", font.empty() ? "MS Gothic" : font}});
          };
          state("w14:checkedState", k.checkedChar, k.checkedFont, "2612");
          state("w14:uncheckedState", k.uncheckedChar, k.uncheckedFont, "2610");
          out.end("w14:checkbox");
        } else if constexpr (std::is_same_v<K, doc::ControlComboBox>) {
          out.start("w:comboBox", last_value(k.lastValue));
          list_items(k.items);
          out.end("w:comboBox");
        } else if constexpr (std::is_same_v<K, doc::ControlDropDown>) {
          out.start("w:dropDownList", last_value(k.lastValue));
          list_items(k.items);
          out.end("w:dropDownList");
        } else if constexpr (std::is_same_v<K, doc::ControlDate>) {
          out.start("w:date",
                    k.fullDate.empty() ? XmlWriter::Attrs{} : XmlWriter::Attrs{{"w:fullDate", k.fullDate}});
          if (!k.format.empty())
            out.val_element("w:dateFormat", k.format);
          if (!k.lid.empty())
            out.val_element("w:lid", k.lid);
          if (!k.storeAs.empty())
            out.val_element("w:storeMappedDataAs", k.storeAs);
          if (!k.calendar.empty())
            out.val_element("w:calendar", k.calendar);
          out.end("w:date");
        } else if constexpr (std::is_same_v<K, doc::ControlPicture>) {
          out.empty("w:picture");
        } else if constexpr (std::is_same_v<K, doc::ControlGallery>) {
          out.start(k.list ? "w:docPartList" : "w:docPartObj");
          if (!k.gallery.empty())
            out.val_element("w:docPartGallery", k.gallery);
          if (!k.category.empty() && !k.list)
            out.val_element("w:docPartCategory", k.category);
          if (k.unique && !k.list)
            out.empty("w:docPartUnique");
          out.end(k.list ? "w:docPartList" : "w:docPartObj");
        } else if constexpr (std::is_same_v<K, doc::ControlRepeatingSection>) {
          out.start("w15:repeatingSection");
          if (!k.title.empty())
            out.val_element("w15:sectionTitle", k.title);
          if (k.noInsertDelete)
            out.empty("w15:doNotAllowInsertDeleteSection");
          out.end("w15:repeatingSection");
        } else if constexpr (std::is_same_v<K, doc::ControlRepeatingSectionItem>) {
          out.empty("w15:repeatingSectionItem");
        }
      },
      c.kind);
  for (const auto& extra : c.extra)
    if (valid_markup(extra))
      out.push_str(extra);
  out.end("w:sdtPr");
  if (valid_markup(c.endPrXml))
    out.push_str(c.endPrXml);
  out.start("w:sdtContent");
}

void write_inline_object(StoryWriterContext& ctx,
                         XmlWriter& out,
                         const doc::InlineObject& object,
                         const doc::CharProps& props,
                         Relationships& rels,
                         std::size_t depth) {
  std::visit(
      [&](const auto& o) {
        using T = std::decay_t<decltype(o)>;
        if constexpr (std::is_same_v<T, doc::Image> || std::is_same_v<T, doc::GraphicObj> ||
                      std::is_same_v<T, doc::Shape> || std::is_same_v<T, doc::Group>) {
          write_drawing_run(ctx, out, object, props, rels, depth);
        } else if constexpr (std::is_same_v<T, doc::Field>) {
          // The field of a table of contents is written around its entries instead.
          if (ctx.toc_opened && is_toc_instruction(o.instr)) {
            ctx.toc_opened = false;
            ctx.pending_toc = StoryWriterContext::TocField{o.instr, o.locked, o.dirty, props};
            return;
          }
          open_revision_wrappers(ctx, out, props);
          write_field_begin(ctx, out, o.instr, o.locked, o.dirty, valid_markup(o.form) ? o.form : "", props);
          if (!o.result.empty()) {
            out.start("w:r");
            write_run_props_with_change(ctx, out, props);
            write_run_text(out, writes_deleted_text(ctx.doc, props), o.result);
            out.end("w:r");
          }
          write_fld_char(ctx, out, props, {{"w:fldCharType", "end"}});
          close_revision_wrappers(ctx.doc, out, props);
        } else if constexpr (std::is_same_v<T, doc::FieldStart>) {
          open_revision_wrappers(ctx, out, props);
          write_field_begin(ctx, out, o.instr, o.locked, o.dirty, "", props);
          close_revision_wrappers(ctx.doc, out, props);
        } else if constexpr (std::is_same_v<T, doc::FieldEnd>) {
          open_revision_wrappers(ctx, out, props);
          write_fld_char(ctx, out, props, {{"w:fldCharType", "end"}});
          close_revision_wrappers(ctx.doc, out, props);
        } else if constexpr (std::is_same_v<T, doc::ControlStart> || std::is_same_v<T, doc::ControlEnd>) {
          // Placed by the story and paragraph writers.
        } else if constexpr (std::is_same_v<T, doc::NoteRef>) {
          write_note_ref(ctx, out, o, props);
        } else if constexpr (std::is_same_v<T, doc::BookmarkStart>) {
          out.empty("w:bookmarkStart", {{"w:id", bookmark_id(ctx, o.name)}, {"w:name", o.name}});
        } else if constexpr (std::is_same_v<T, doc::BookmarkEnd>) {
          out.empty("w:bookmarkEnd", {{"w:id", bookmark_id(ctx, o.name)}});
        } else if constexpr (std::is_same_v<T, doc::CommentStart>) {
          if (ctx.doc.comments->contains(o.id))
            out.empty("w:commentRangeStart", {{"w:id", std::to_string(o.id)}});
        } else if constexpr (std::is_same_v<T, doc::CommentEnd>) {
          if (!ctx.doc.comments->contains(o.id))
            return;
          const std::string id = std::to_string(o.id);
          out.empty("w:commentRangeEnd", {{"w:id", id}});
          out.start("w:r");
          out.start("w:rPr");
          out.val_element("w:rStyle", comment_reference_style(ctx.doc));
          out.end("w:rPr");
          out.empty("w:commentReference", {{"w:id", id}});
          out.end("w:r");
        } else if constexpr (std::is_same_v<T, doc::PermStart>) {
          XmlWriter::Attrs attrs = {{"w:id", std::to_string(o.id)}};
          if (!o.group.empty())
            attrs.emplace_back("w:edGrp", o.group);
          if (!o.editor.empty())
            attrs.emplace_back("w:ed", o.editor);
          out.empty("w:permStart", attrs);
        } else if constexpr (std::is_same_v<T, doc::PermEnd>) {
          out.empty("w:permEnd", {{"w:id", std::to_string(o.id)}});
        } else if constexpr (std::is_same_v<T, doc::Equation>) {
          std::optional<doc::Rgb> colour;
          if (props.color)
            if (const auto* rgb = std::get_if<doc::Rgb>(&*props.color))
              colour = *rgb;
          write_math(out, o.linear, o.display, o.math, colour);
        } else if constexpr (std::is_same_v<T, doc::Ruby>) {
          write_ruby(ctx, out, o, props);
        } else if constexpr (std::is_same_v<T, doc::PositionalTab>) {
          static constexpr std::string_view kAligns[] = {"left", "center", "right"};
          static constexpr std::string_view kLeaders[] = {"none", "dot", "hyphen", "underscore", "middleDot"};
          open_revision_wrappers(ctx, out, props);
          out.start("w:r");
          write_run_props_with_change(ctx, out, props);
          out.empty("w:ptab",
                    {{"w:relativeTo", o.relative_to == doc::PTabRelativeTo::Indent ? "indent" : "margin"},
                     {"w:alignment", std::string(kAligns[static_cast<std::size_t>(o.align) % 3])},
                     {"w:leader", std::string(kLeaders[static_cast<std::size_t>(o.leader) % 5])}});
          out.end("w:r");
          close_revision_wrappers(ctx.doc, out, props);
        } else if constexpr (std::is_same_v<T, doc::Opaque>) {
          write_opaque(ctx, out, o, props);
        }
      },
      object.as_variant());
}

}  // namespace scrivlane_docx
