#pragma once
// Comparing a document with its saved and re-opened copy: pictures by their bytes (the model's
// media map holds shared pointers, and a re-read names pictures in reading order), and the parts
// of the model the writer covers, one by one so a failure names the part that differs.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "scrivlane/doc/doc.h"

namespace scrivlane_docx::testing {

// The document with every media key replaced by a key made of the picture's bytes.
inline scrivlane_doc::Document media_by_content(scrivlane_doc::Document d) {
  std::map<std::string, std::string> rename;
  std::map<std::string, scrivlane_doc::Bytes> media;
  for (const auto& [key, bytes] : *d.media) {
    std::string content = bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
    rename[key] = "bytes:" + content;
    media["bytes:" + content] = bytes;
  }
  d.update_inline_objects([](const scrivlane_doc::InlineObject& o) { return o.is<scrivlane_doc::Image>(); },
                          [&](scrivlane_doc::InlineObject& o) {
                            auto& image = *o.get_if<scrivlane_doc::Image>();
                            if (auto it = rename.find(image.media); it != rename.end())
                              image.media = it->second;
                          });
  d.media = std::move(media);
  return d;
}

// Describes where two block lists first differ.
inline std::string first_difference(const scrivlane_doc::BlockList& a, const scrivlane_doc::BlockList& b) {
  if (a.size() != b.size())
    return "block count " + std::to_string(a.size()) + " vs " + std::to_string(b.size());
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (*a[i] == *b[i])
      continue;
    const auto* pa = a[i]->para();
    const auto* pb = b[i]->para();
    if (pa && pb) {
      std::string what = "paragraph " + std::to_string(i) + " '" + pa->text + "' vs '" + pb->text + "':";
      if (pa->text != pb->text)
        what += " text";
      if (pa->runs != pb->runs) {
        what += " runs(";
        for (const auto& r : pa->runs)
          what += std::to_string(r.len) + (r.props.link ? "L" : "") + (r.props.style ? *r.props.style : "") +
                  (r.props.vertAlign ? "^" : "") + " ";
        what += "vs ";
        for (const auto& r : pb->runs)
          what += std::to_string(r.len) + (r.props.link ? "L" : "") + (r.props.style ? *r.props.style : "") +
                  (r.props.vertAlign ? "^" : "") + " ";
        what += ")";
        for (std::size_t k = 0; k < std::min(pa->runs.size(), pb->runs.size()); ++k)
          scrivlane_doc::for_each_field<scrivlane_doc::CharProps>([&](auto field) {
            if (!(pa->runs[k].props.*field.member == pb->runs[k].props.*field.member))
              what += " run " + std::to_string(k) + " " + std::string(field.name);
          });
      }
      if (pa->props != pb->props)
        what += " props";
      if (pa->mark != pb->mark)
        what += " mark";
      if (pa->objects != pb->objects) {
        what += " objects";
        for (std::size_t k = 0; k < std::min(pa->objects.size(), pb->objects.size()); ++k)
          if (!(pa->objects[k] == pb->objects[k])) {
            what += " #" + std::to_string(k) + " kind " + std::to_string(pa->objects[k].index()) + "/" +
                    std::to_string(pb->objects[k].index());
            const auto* sa = pa->objects[k].template get_if<scrivlane_doc::Shape>();
            const auto* sb = pb->objects[k].template get_if<scrivlane_doc::Shape>();
            if (sa && sb) {
              const std::pair<const char*, bool> same[] = {
                  {"kind", sa->kind == sb->kind},
                  {"size", sa->w == sb->w && sa->h == sb->h},
                  {"fill", sa->fill == sb->fill},
                  {"stroke", sa->stroke == sb->stroke},
                  {"width", sa->stroke_width == sb->stroke_width},
                  {"float", sa->float_ == sb->float_},
                  {"story", sa->story == sb->story},
                  {"freeform", sa->freeform == sb->freeform},
                  {"effects", sa->effects == sb->effects},
                  {"extra", sa->extra == sb->extra},
              };
              for (const auto& [name, equal] : same)
                if (!equal)
                  what += std::string(" shape ") + name;
            }
          }
      }
      if (pa->section != pb->section)
        what += " section";
      return what;
    }
    const auto* ta = a[i]->table();
    const auto* tb = b[i]->table();
    if (ta && tb) {
      std::string what = "table " + std::to_string(i) + ":";
      if (ta->props != tb->props)
        what += " props";
      if (ta->grid != tb->grid)
        what += " grid";
      if (ta->controls != tb->controls)
        what += " controls";
      if (ta->rows.size() != tb->rows.size())
        return what + " rows";
      for (std::size_t r = 0; r < ta->rows.size(); ++r) {
        const auto& ra = ta->rows[r];
        const auto& rb = tb->rows[r];
        if (ra.props != rb.props)
          what += " row " + std::to_string(r) + " props";
        if (ra.cells.size() != rb.cells.size())
          return what + " row " + std::to_string(r) + " cells";
        for (std::size_t c = 0; c < ra.cells.size(); ++c) {
          if (ra.cells[c].props != rb.cells[c].props)
            what += " cell " + std::to_string(r) + "," + std::to_string(c) + " props";
          if (!(ra.cells[c].blocks == rb.cells[c].blocks))
            return what + " cell " + std::to_string(r) + "," + std::to_string(c) + ": " +
                   first_difference(ra.cells[c].blocks, rb.cells[c].blocks);
        }
      }
      return what;
    }
    return "block " + std::to_string(i) + " kind";
  }
  return "";
}

// Expects the re-opened document to equal the original in everything the writer saves.
inline void expect_same_document(const scrivlane_doc::Document& original,
                                 const scrivlane_doc::Document& reopened) {
  // An equation keeps the markup it was read from; one made here gains it on reading.
  auto without_markup = [](scrivlane_doc::Document d) {
    d.update_inline_objects(
        [](const scrivlane_doc::InlineObject& o) { return o.is<scrivlane_doc::Equation>(); },
        [](scrivlane_doc::InlineObject& o) { o.get_if<scrivlane_doc::Equation>()->math.omml.clear(); });
    return d;
  };
  const auto a = without_markup(media_by_content(original));
  const auto b = without_markup(media_by_content(reopened));
  EXPECT_TRUE(a.body == b.body) << "body: " << first_difference(a.body, b.body);
  {
    const auto& x = *a.lastSection;
    const auto& y = *b.lastSection;
    const std::pair<const char*, bool> same[] = {
        {"start", x.start == y.start},
        {"pageW", x.pageW == y.pageW},
        {"pageH", x.pageH == y.pageH},
        {"landscape", x.landscape == y.landscape},
        {"marginTop", x.marginTop == y.marginTop},
        {"marginBottom", x.marginBottom == y.marginBottom},
        {"marginLeft", x.marginLeft == y.marginLeft},
        {"marginRight", x.marginRight == y.marginRight},
        {"header", x.header == y.header},
        {"footer", x.footer == y.footer},
        {"gutter", x.gutter == y.gutter},
        {"columns", x.columns == y.columns},
        {"headers", x.headers == y.headers},
        {"footers", x.footers == y.footers},
        {"titlePage", x.titlePage == y.titlePage},
        {"pageNumStart", x.pageNumStart == y.pageNumStart},
        {"pageNumFormat", x.pageNumFormat == y.pageNumFormat},
        {"pageNumSet", x.pageNumSet == y.pageNumSet},
        {"lineNumbers", x.lineNumbers == y.lineNumbers},
        {"valign", x.valign == y.valign},
        {"formProt", x.formProt == y.formProt},
        {"pageBorders", x.pageBorders == y.pageBorders},
        {"rtl", x.rtl == y.rtl},
        {"textDirection", x.textDirection == y.textDirection},
        {"textDirectionSet", x.textDirectionSet == y.textDirectionSet},
        {"fmtChange", x.fmtChange == y.fmtChange},
        {"docGrid", x.docGrid == y.docGrid},
        {"footnotePr", x.footnotePr == y.footnotePr},
        {"endnotePr", x.endnotePr == y.endnotePr},
    };
    std::string fields;
    for (const auto& [name, equal] : same)
      if (!equal)
        fields += std::string(" ") + name;
    EXPECT_TRUE(fields.empty()) << "last section:" << fields;
  }
  EXPECT_EQ(a.parts->size(), b.parts->size()) << "story parts";
  for (const auto& [id, part] : *a.parts) {
    auto other = b.parts->find(id);
    if (other == b.parts->end()) {
      ADD_FAILURE() << "story " << id << " missing";
      continue;
    }
    EXPECT_TRUE(part.kind == other->second.kind) << "story " << id << " kind";
    EXPECT_TRUE(part.blocks == other->second.blocks)
        << "story " << id << ": " << first_difference(part.blocks, other->second.blocks);
    EXPECT_TRUE(part.body == other->second.body) << "story " << id << " text body";
  }
  auto describe = [](const std::vector<scrivlane_doc::Revision>& list) {
    std::string out;
    for (const auto& r : list)
      out += std::to_string(static_cast<int>(r.kind)) + "/" + r.author + "/" + r.date + "/" +
             r.move_name.value_or("-") + " ";
    return out;
  };
  EXPECT_TRUE(*a.revisions == *b.revisions)
      << "revisions " << describe(*a.revisions) << "vs " << describe(*b.revisions);
  EXPECT_TRUE(*a.comments == *b.comments) << "comments";
  EXPECT_TRUE(*a.numbering == *b.numbering) << "numbering";
  EXPECT_TRUE(a.styles->defaultChr == b.styles->defaultChr) << "default run properties";
  EXPECT_TRUE(a.styles->defaultPara == b.styles->defaultPara) << "default paragraph properties";
  EXPECT_EQ(a.styles->styles.size(), b.styles->styles.size());
  for (std::size_t i = 0; i < std::min(a.styles->styles.size(), b.styles->styles.size()); ++i) {
    // A package has no built-in flag: readers tell built-in styles by their names.
    auto sa = a.styles->styles[i], sb = b.styles->styles[i];
    sa.builtin = sb.builtin = false;
    // Table-style regions are written, but the reader takes only the borders of a table style.
    if (sa.kind == scrivlane_doc::StyleKind::Table) {
      sa.table = scrivlane_doc::TableStyleParts{.borders = sa.table ? sa.table->borders : std::nullopt};
      sb.table = scrivlane_doc::TableStyleParts{.borders = sb.table ? sb.table->borders : std::nullopt};
    }
    EXPECT_TRUE(sa == sb) << "style " << sa.id;
  }
  EXPECT_TRUE(*a.footnoteSeparators == *b.footnoteSeparators) << "footnote separators";
  EXPECT_TRUE(*a.endnoteSeparators == *b.endnoteSeparators) << "endnote separators";
  // Keys are the bytes themselves now.
  std::vector<std::string> keys_a, keys_b;
  for (const auto& [key, bytes] : *a.media)
    keys_a.push_back(key);
  for (const auto& [key, bytes] : *b.media)
    keys_b.push_back(key);
  EXPECT_TRUE(keys_a == keys_b) << "media " << keys_a.size() << " vs " << keys_b.size();
  EXPECT_TRUE(*a.core == *b.core) << "core properties";
  EXPECT_EQ(a.glossary->size(), b.glossary->size()) << "building blocks";
  for (std::size_t i = 0; i < std::min(a.glossary->size(), b.glossary->size()); ++i)
    EXPECT_TRUE((*a.glossary)[i] == (*b.glossary)[i])
        << "building block " << (*a.glossary)[i].name << ": "
        << first_difference((*a.glossary)[i].blocks, (*b.glossary)[i].blocks);
  // Kept parts by content; the kept source settings are those of the file read, ours the second time,
  // and the glossary's fingerprint is made by each read (a model never read has none).
  auto kept = [](const scrivlane_doc::Document& d) {
    std::map<std::string, std::string> out;
    for (const auto& [name, bytes] : *d.passthrough)
      if (name != "scrivlane:settings.orig" && name != "scrivlane:glossary.read" && bytes)
        out[name] = std::string(bytes->begin(), bytes->end());
    return out;
  };
  const auto kept_a = kept(a), kept_b = kept(b);
  for (const auto& [name, bytes] : kept_a) {
    auto it = kept_b.find(name);
    EXPECT_TRUE(it != kept_b.end() && it->second == bytes) << "kept part " << name;
  }
  EXPECT_EQ(kept_a.size(), kept_b.size()) << "kept parts";
  {
    const auto& sa = *a.settings;
    const auto& sb = *b.settings;
    std::string what;
#define SCRIVLANE_SETTING(name) \
  if (!(sa.name == sb.name))    \
    what += " " #name;
    SCRIVLANE_SETTING(trackChanges)
    SCRIVLANE_SETTING(trackMoves)
    SCRIVLANE_SETTING(defaultTab)
    SCRIVLANE_SETTING(evenOddHeaders)
    SCRIVLANE_SETTING(mirrorMargins)
    SCRIVLANE_SETTING(autoHyphenation)
    SCRIVLANE_SETTING(hyphenationZone)
    SCRIVLANE_SETTING(hyphenateCaps)
    SCRIVLANE_SETTING(consecutiveHyphenLimit)
    SCRIVLANE_SETTING(pageColor)
    SCRIVLANE_SETTING(watermark)
    SCRIVLANE_SETTING(majorFont)
    SCRIVLANE_SETTING(minorFont)
    SCRIVLANE_SETTING(themeColors)
    SCRIVLANE_SETTING(themeName)
    SCRIVLANE_SETTING(footnoteFormat)
    SCRIVLANE_SETTING(endnoteFormat)
    SCRIVLANE_SETTING(protection)
    SCRIVLANE_SETTING(protectFormatting)
    SCRIVLANE_SETTING(protectHash)
    SCRIVLANE_SETTING(compatMode)
    SCRIVLANE_SETTING(linkStyles)
    SCRIVLANE_SETTING(zoom)
    SCRIVLANE_SETTING(removePersonalInfo)
    SCRIVLANE_SETTING(removeDateTime)
    SCRIVLANE_SETTING(attachedTemplate)
#undef SCRIVLANE_SETTING
    EXPECT_EQ(what, "") << "settings";
  }
  EXPECT_TRUE(*a.customProps == *b.customProps) << "custom properties";
}

}  // namespace scrivlane_docx::testing
