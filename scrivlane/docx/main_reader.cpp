// The package entry and the main reader: the fixed order in which the parts of a package are read,
// and the readers of the document-level parts (styles, numbering, settings, theme, notes, comments,
// document properties, glossary, kept parts).

#include <fmt/format.h>

#include <algorithm>

#include "scrivlane/docx/bibliography.h"
#include "scrivlane/docx/custom_props.h"
#include "scrivlane/docx/debug_text.h"
#include "scrivlane/docx/encryption.h"
#include "scrivlane/docx/manifest.h"
#include "scrivlane/docx/omml.h"
#include "scrivlane/docx/read_state.h"
#include "scrivlane/docx/reader.h"
#include "scrivlane/docx/settings_merge.h"
#include "scrivlane/docx/toc_field.h"
#include "scrivlane/docx/vba_project.h"

namespace scrivlane_docx {
namespace {

constexpr std::string_view kTarget = "scrivlane_docx::read";
#define REL "http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
constexpr std::string_view kOfficeDocument = REL "officeDocument";
constexpr std::string_view kStyles = REL "styles";
constexpr std::string_view kNumbering = REL "numbering";
constexpr std::string_view kSettings = REL "settings";
constexpr std::string_view kFootnotes = REL "footnotes";
constexpr std::string_view kEndnotes = REL "endnotes";
constexpr std::string_view kComments = REL "comments";
constexpr std::string_view kTheme = REL "theme";
constexpr std::string_view kGlossary = REL "glossaryDocument";
constexpr std::string_view kCustomProps = REL "custom-properties";
constexpr std::string_view kCustomXml = REL "customXml";
constexpr std::string_view kFontTable = REL "fontTable";
constexpr std::string_view kCommentsExtended =
    "http://schemas.microsoft.com/office/2011/relationships/commentsExtended";
constexpr std::string_view kCoreProps =
    "http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties";
#undef REL
constexpr std::string_view kGlossaryTarget = "scrivlane_docx::read::glossary";
constexpr std::string_view kGlossaryContentType =
    "application/vnd.openxmlformats-officedocument.wordprocessingml.document.glossary+xml";

// Sets the reader's per-part id tables aside for the time a glossary is read, with empty ones in
// their place, and puts them back after.
class GlossaryScope {
 public:
  explicit GlossaryScope(DocxReader& r) : r_(r) { swap(); }
  ~GlossaryScope() { swap(); }
  GlossaryScope(const GlossaryScope&) = delete;
  GlossaryScope& operator=(const GlossaryScope&) = delete;

 private:
  void swap() {
    std::swap(r_.comment_ids, saved_.comment_ids);
    std::swap(r_.ended_comments, saved_.ended_comments);
    std::swap(r_.move_from_ranges, saved_.move_from_ranges);
    std::swap(r_.move_to_ranges, saved_.move_to_ranges);
    std::swap(r_.closed_move_from, saved_.closed_move_from);
    std::swap(r_.closed_move_to, saved_.closed_move_to);
    std::swap(r_.move_names, saved_.move_names);
    std::swap(r_.perm_ids, saved_.perm_ids);
    std::swap(r_.bookmark_names, saved_.bookmark_names);
  }
  DocxReader& r_;
  struct Saved {
    decltype(DocxReader::comment_ids) comment_ids;
    decltype(DocxReader::ended_comments) ended_comments;
    decltype(DocxReader::move_from_ranges) move_from_ranges, move_to_ranges;
    decltype(DocxReader::closed_move_from) closed_move_from, closed_move_to;
    decltype(DocxReader::move_names) move_names;
    decltype(DocxReader::perm_ids) perm_ids;
    decltype(DocxReader::bookmark_names) bookmark_names;
  } saved_;
};

struct Located {
  XmlElement root;
  std::string part;
  Relationships rels;
};

// An optional part found by relationship type: absent or unreadable parts are skipped.
std::optional<Located> optional_part(DocxReader& r,
                                     const Relationships& from,
                                     std::string_view type,
                                     std::string_view label) {
  const Relationship* rel = from.by_type(type);
  if (!rel)
    return std::nullopt;
  auto tree = r.package.xml_part(rel->target);
  if (!tree)
    return std::nullopt;
  if (!*tree) {
    if (!label.empty())
      warn(kTarget, fmt::format("docx: ignoring unreadable {}: {}", label, tree->error().text()));
    return std::nullopt;
  }
  return Located{std::move(**tree), rel->target, read_rels(r.package, rel->target)};
}

// Each text box of a chain that starts at sequence 0 flows on into the next one.
void link_text_boxes(DocxReader& r) {
  auto links = std::move(r.text_box_links);
  std::ranges::stable_sort(
      links, [](const auto& a, const auto& b) { return std::pair(a[0], a[1]) < std::pair(b[0], b[1]); });
  const auto repeated =
      std::ranges::unique(links, [](const auto& a, const auto& b) { return a[0] == b[0] && a[1] == b[1]; });
  links.erase(repeated.begin(), repeated.end());
  constexpr std::size_t kMaxChain = 256;
  for (std::size_t start = 0; start < links.size();) {
    std::size_t end = start;
    while (end < links.size() && links[end][0] == links[start][0])
      ++end;
    if (links[start][1] == 0) {
      const std::size_t last = std::min(end, start + kMaxChain);
      auto& parts = r.document.parts.mut();
      for (std::size_t i = start; i + 1 < last; ++i)
        if (auto it = parts.find(links[i][2]); it != parts.end())
          it->second.body.next = links[i + 1][2];
    }
    start = end;
  }
}

void read_theme(DocxReader& r) {
  auto theme = optional_part(r, r.main_rels, kTheme, "");
  if (!theme)
    return;
  auto& settings = r.document.settings.mut();
  if (auto name = theme->root.attr("name"); name && !name->empty())
    settings.themeName = cut_chars(*name, 256);
  const XmlElement* elements = theme->root.child("a:themeElements");
  if (!elements)
    return;
  if (const XmlElement* scheme = elements->child("a:clrScheme")) {
    static constexpr std::string_view kSlots[] = {"a:dk1",     "a:lt1",     "a:dk2",     "a:lt2",
                                                  "a:accent1", "a:accent2", "a:accent3", "a:accent4",
                                                  "a:accent5", "a:accent6", "a:hlink",   "a:folHlink"};
    std::vector<doc::Rgb> colors = settings.themeColors;
    colors.resize(12);
    for (std::size_t i = 0; i < 12; ++i) {
      const XmlElement* slot = scheme->child(kSlots[i]);
      if (!slot)
        continue;
      std::optional<doc::Rgb> c;
      if (const auto* s = slot->child("a:srgbClr"))
        c = doc::parse_hex_colour(s->attr("val").value_or(""));
      else if (const auto* s = slot->child("a:sysClr"))
        c = doc::parse_hex_colour(s->attr("lastClr").value_or(""));
      if (c)
        colors[i] = *c;
    }
    settings.themeColors = colors;
  }
  r.theme.colors = settings.themeColors;
  if (const XmlElement* formats = elements->child("a:fmtScheme"))
    for (const auto& [list_name, list] : {std::pair{"a:fillStyleLst", &r.theme.fill_styles},
                                          std::pair{"a:bgFillStyleLst", &r.theme.background_fill_styles}})
      if (const XmlElement* styles = formats->child(list_name))
        styles->for_each_child([&](const XmlElement& fill) {
          if (list->size() < 1000)
            list->push_back(fill);
        });
  if (const XmlElement* fonts = elements->child("a:fontScheme")) {
    auto latin = [&](std::string_view which) -> std::optional<std::string> {
      const XmlElement* f = fonts->child(which);
      const XmlElement* l = f ? f->child("a:latin") : nullptr;
      const auto face = l ? l->attr("typeface") : std::nullopt;
      if (!face || face->empty())
        return std::nullopt;
      return cut_chars(*face, 64);
    };
    if (auto major = latin("a:majorFont"))
      settings.majorFont = r.theme.major_latin = *major;
    if (auto minor = latin("a:minorFont"))
      settings.minorFont = r.theme.minor_latin = *minor;
  }
}

// The first settings pass, before styles and stories: how the colour names of the document map onto
// the theme's colours.
void read_color_map(DocxReader& r) {
  auto part = optional_part(r, r.main_rels, kSettings, "");
  const XmlElement* mapping = part ? part->root.child("w:clrSchemeMapping") : nullptr;
  if (!mapping)
    return;
  static constexpr std::string_view kSlots[] = {
      "w:t1",      "w:bg1",     "w:t2",      "w:bg2",     "w:accent1",   "w:accent2",
      "w:accent3", "w:accent4", "w:accent5", "w:accent6", "w:hyperlink", "w:followedHyperlink"};
  static constexpr std::string_view kColors[] = {"dark1",   "light1",  "dark2",     "light2",
                                                 "accent1", "accent2", "accent3",   "accent4",
                                                 "accent5", "accent6", "hyperlink", "followedHyperlink"};
  std::array<std::uint8_t, 12> map{};
  for (std::uint8_t slot = 0; slot < 12; ++slot) {
    map[slot] = slot;
    if (const auto v = mapping->attr(kSlots[slot]))
      for (std::uint8_t c = 0; c < 12; ++c)
        if (*v == kColors[c])
          map[slot] = c;
  }
  r.color_map = map;
}

void read_settings(DocxReader& r) {
  auto part = optional_part(r, r.main_rels, kSettings, "settings");
  if (!part)
    return;
  // The source's settings are kept only when they hold some the model does not.
  if (auto bytes = r.package.part(part->part);
      bytes &&
      settings_has_unmodelled(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size())))
    r.document.passthrough.mut()["scrivlane:settings.orig"] =
        std::make_shared<const std::vector<std::uint8_t>>(bytes->begin(), bytes->end());
  auto& s = r.document.settings.mut();
  s.compatMode = 12;
  part->root.for_each_child([&](const XmlElement& c) {
    const std::string_view n = c.name;
    const auto val = c.attr("w:val");
    if (n == "w:defaultTabStop") {
      if (auto v = parse_measure(val.value_or(""), 20); v && *v > 0)
        s.defaultTab = std::min(*v, 1584.0f);
    } else if (n == "w:trackRevisions")
      s.trackChanges = toggle(&c);
    else if (n == "w:doNotTrackMoves")
      s.trackMoves = !toggle(&c);
    else if (n == "w:evenAndOddHeaders")
      s.evenOddHeaders = toggle(&c);
    else if (n == "w:mirrorMargins")
      s.mirrorMargins = toggle(&c);
    else if (n == "w:autoHyphenation")
      s.autoHyphenation = toggle(&c);
    else if (n == "w:doNotHyphenateCaps")
      s.hyphenateCaps = !toggle(&c);
    else if (n == "w:hyphenationZone") {
      if (auto v = parse_measure(val.value_or(""), 20); v && *v > 0)
        s.hyphenationZone = *v;
    } else if (n == "w:consecutiveHyphenLimit") {
      s.consecutiveHyphenLimit = static_cast<std::uint32_t>(
          std::clamp<std::int64_t>(parse_int(val.value_or("0")).value_or(0), 0, 32767));
    } else if (n == "w:zoom") {
      doc::Zoom z;
      if (auto p = c.attr("w:percent"))
        z.percent =
            static_cast<std::uint32_t>(std::clamp<std::int64_t>(parse_int(*p).value_or(100), 10, 500));
      const auto fit = c.attr("w:val");
      if (fit == "fullPage")
        z.fit = doc::ZoomFit::OnePage;
      else if (fit == "bestFit")
        z.fit = doc::ZoomFit::PageWidth;
      else if (fit == "textFit")
        z.fit = doc::ZoomFit::TextWidth;
      s.zoom = z;
    } else if (n == "w:documentProtection") {
      if (attr_flag(c, "w:enforcement"))
        s.protection = std::string(c.attr("w:edit").value_or("readOnly"));
      s.protectFormatting = attr_flag(c, "w:formatting");
      for (const auto& [an, av] : c.attrs)
        if (an != "w:edit" && an != "w:enforcement" && an != "w:formatting")
          s.protectHash.emplace_back(an, av);
    } else if (n == "w:compat") {
      c.for_each_child([&](const XmlElement& cs) {
        if (cs.name == "w:compatSetting" && cs.attr("w:name") == "compatibilityMode")
          if (auto v = parse_int(cs.attr("w:val").value_or("")))
            s.compatMode = static_cast<std::uint32_t>(std::clamp<std::int64_t>(*v, 11, 15));
      });
    } else if (n == "w:footnotePr" || n == "w:endnotePr") {
      if (auto f = c.child_val("w:numFmt"))
        (n == "w:footnotePr" ? s.footnoteFormat : s.endnoteFormat) = doc::parse_num_fmt(*f);
    } else if (n == "w:removePersonalInformation")
      s.removePersonalInfo = toggle(&c);
    else if (n == "w:removeDateAndTime")
      s.removeDateTime = toggle(&c);
    else if (n == "w:linkStyles")
      s.linkStyles = toggle(&c);
    else if (n == "m:mathPr")
      s.math = read_math_props(c);
    else if (n == "w:attachedTemplate") {
      if (auto id = c.attr("r:id"))
        if (const Relationship* rel = part->rels.by_id(*id))
          s.attachedTemplate = rel->target;
    }
  });
}

void read_numbering(DocxReader& r) {
  auto part = optional_part(r, r.main_rels, kNumbering, "numbering");
  if (!part)
    return;
  doc::Numbering numbering;
  part->root.for_each_child([&](const XmlElement& c) {
    if (c.name == "w:abstractNum") {
      if (numbering.abstracts.size() >= 4096)
        return;
      doc::AbstractNum a;
      a.id = static_cast<std::uint32_t>(std::clamp<std::int64_t>(
          parse_int(c.attr("w:abstractNumId").value_or("0")).value_or(0), 0, 4294967295));
      if (auto v = c.child_val("w:name"))
        a.name = cut_chars(*v, 256);
      if (auto v = c.child_val("w:nsid"))
        a.nsid = std::string(*v);
      if (auto v = c.child_val("w:tmpl"))
        a.tmpl = std::string(*v);
      if (auto v = c.child_val("w:multiLevelType"))
        a.multi_level_type = std::string(*v);
      a.levels.assign(9, doc::Level::standard());
      c.for_each_child([&](const XmlElement& lvl) {
        if (lvl.name != "w:lvl")
          return;
        const auto i = parse_int(lvl.attr("w:ilvl").value_or(""));
        if (!i || *i < 0 || *i > 8)
          return;
        a.levels[static_cast<std::size_t>(*i)] = read_level(r, lvl);
      });
      numbering.abstracts.push_back(std::move(a));
    } else if (c.name == "w:num") {
      if (numbering.nums.size() >= 4096)
        return;
      doc::Num n;
      n.id = static_cast<std::uint32_t>(
          std::clamp<std::int64_t>(parse_int(c.attr("w:numId").value_or("0")).value_or(0), 0, 4294967295));
      if (auto v = c.child_val("w:abstractNumId"))
        n.abstractId =
            static_cast<std::uint32_t>(std::clamp<std::int64_t>(parse_int(*v).value_or(0), 0, 4294967295));
      c.for_each_child([&](const XmlElement& o) {
        if (o.name != "w:lvlOverride")
          return;
        const auto i = parse_int(o.attr("w:ilvl").value_or(""));
        if (!i || *i < 0 || *i > 8)
          return;
        const auto level = static_cast<std::uint8_t>(*i);
        if (auto s = o.child_val("w:startOverride"))
          n.startOverrides.emplace_back(level, static_cast<std::uint32_t>(std::clamp<std::int64_t>(
                                                   parse_int(*s).value_or(1), 0, 32767)));
        if (const auto* lvl = o.child("w:lvl"))
          n.levelOverrides.emplace_back(level, read_level(r, *lvl));
      });
      numbering.nums.push_back(std::move(n));
    }
  });
  r.document.numbering = std::move(numbering);
}

void read_notes(DocxReader& r, bool footnotes) {
  auto part =
      optional_part(r, r.main_rels, footnotes ? kFootnotes : kEndnotes, footnotes ? "footnotes" : "endnotes");
  if (!part)
    return;
  const std::string_view element = footnotes ? "w:footnote" : "w:endnote";
  auto& ids = footnotes ? r.footnote_ids : r.endnote_ids;
  const auto kind = footnotes ? doc::NoteKind::Footnote : doc::NoteKind::Endnote;
  doc::NoteSeparators separators;
  for (const auto& node : part->root.children) {
    const XmlElement* note = node.element();
    if (!note || note->name != element)
      continue;
    const std::string_view type = note->attr("w:type").value_or("normal");
    if (type == "separator" || type == "continuationSeparator" || type == "continuationNotice") {
      r.keep_separators = true;
      doc::BlockList blocks = read_story(r, *note, part->rels, false);
      r.keep_separators = false;
      (type == "separator"               ? separators.separator
       : type == "continuationSeparator" ? separators.continuationSeparator
                                         : separators.continuationNotice) = std::move(blocks);
      continue;
    }
    const auto id = parse_int(note->attr("w:id").value_or(""));
    if (!id || r.document.parts->size() > 49'999)
      continue;
    const std::uint32_t story = r.document.add_story(
        footnotes ? doc::StoryKind::Footnote : doc::StoryKind::Endnote, doc::BlockList());
    if (story == 0)
      continue;
    r.note_kind = kind;
    r.note_id = story;
    doc::BlockList blocks = read_story(r, *note, part->rels, false);
    r.note_kind.reset();
    r.document.parts.mut()[story].blocks = std::move(blocks);
    ids.emplace(std::to_string(*id), story);
  }
  (footnotes ? r.document.footnoteSeparators : r.document.endnoteSeparators) = std::move(separators);
}

void read_comments(DocxReader& r) {
  auto part = optional_part(r, r.main_rels, kComments, "comments");
  if (!part)
    return;
  std::map<std::string, std::uint32_t> by_para_id;
  std::vector<const XmlElement*> comments;
  for (const auto& node : part->root.children)
    if (const XmlElement* c = node.element(); c && c->name == "w:comment")
      comments.push_back(c);
  // Ids first, so that a comment's text may refer to another comment.
  std::uint32_t next = 0;
  for (const XmlElement* c : comments) {
    const std::string id(c->attr("w:id").value_or(""));
    if (r.comment_ids.contains(id))
      continue;
    r.comment_ids.emplace(id, next++);
  }
  auto& map = r.document.comments.mut();
  for (const XmlElement* c : comments) {
    const std::uint32_t index = r.comment_ids.at(std::string(c->attr("w:id").value_or("")));
    if (map.contains(index))
      continue;
    doc::Comment comment;
    comment.author = cut_chars(c->attr("w:author").value_or(""), 256);
    comment.initials = cut_chars(c->attr("w:initials").value_or(""), 64);
    comment.date = cut_chars(c->attr("w:date").value_or(""), 64);
    comment.part = r.document.add_story(doc::StoryKind::Comment, read_story(r, *c, part->rels, false));
    for (const auto& node : c->children)
      if (const XmlElement* p = node.element(); p && p->name == "w:p")
        if (auto pid = p->attr("w14:paraId"))
          by_para_id[std::string(*pid)] = index;
    map.emplace(index, std::move(comment));
  }
  auto ext = optional_part(r, r.main_rels, kCommentsExtended, "");
  if (!ext)
    return;
  ext->root.for_each_child([&](const XmlElement& e) {
    if (e.local_name() != "commentEx")
      return;
    auto own = by_para_id.find(std::string(e.attr("w15:paraId").value_or("")));
    if (own == by_para_id.end())
      return;
    auto& comment = map[own->second];
    comment.resolved = attr_flag(e, "w15:done");
    if (auto parent = e.attr("w15:paraIdParent"))
      if (auto it = by_para_id.find(std::string(*parent));
          it != by_para_id.end() && it->second != own->second)
        comment.parent = it->second;
  });
}

void read_custom_xml_bibliography(DocxReader& r, const Relationships& package_rels) {
  constexpr std::size_t kCandidates = 64;
  std::vector<std::string> candidates;
  const auto add = [&](const std::string& name) {
    if (candidates.size() < kCandidates &&
        std::find(candidates.begin(), candidates.end(), name) == candidates.end())
      candidates.push_back(name);
  };
  for (const Relationships* rels : {&package_rels, static_cast<const Relationships*>(&r.main_rels)})
    for (const auto& rel : rels->list)
      if (rel_type_matches(rel.type, kCustomXml) && !rel.external)
        add(rel.target);
  for (int n = 1; n <= 16; ++n)
    if (const std::string name = fmt::format("customXml/item{}.xml", n); r.package.part(name))
      add(name);
  SourceKeys keys;
  auto& sources = r.document.sources.mut();
  for (const auto& name : candidates) {
    if (sources.size() >= kMaxBibliographySources)
      break;
    auto tree = r.package.xml_part(name);
    if (!tree)
      continue;
    if (!*tree) {
      warn(kTarget,
           fmt::format("docx: ignoring unreadable {}: {}", "customXml bibliography", tree->error().text()));
      continue;
    }
    if ((*tree)->local_name() != "Sources")
      continue;
    auto read = read_bibliography_sources(**tree, keys, kMaxBibliographySources - sources.size());
    auto& style = r.document.settings.mut().bibStyle;
    if (!style)
      style = std::move(read.style);
    std::move(read.sources.begin(), read.sources.end(), std::back_inserter(sources));
  }
}

void read_document_properties(DocxReader& r, const Relationships& package_rels) {
  for (const auto& rel : package_rels.list) {
    if (!rel_type_matches(rel.type, kCoreProps))
      continue;
    auto tree = r.package.xml_part(rel.target);
    if (!tree || !*tree)
      break;
    doc::CoreProps core;
    (*tree)->for_each_child([&](const XmlElement& e) {
      const std::string text = cut_chars(e.text(), 4096);
      const std::string_view n = e.name;
      if (n == "dc:title")
        core.title = text;
      else if (n == "dc:subject")
        core.subject = text;
      else if (n == "dc:creator")
        core.creator = text;
      else if (n == "cp:keywords")
        core.keywords = text;
      else if (n == "dc:description")
        core.description = text;
      else if (n == "cp:category")
        core.category = text;
      else if (n == "cp:lastModifiedBy")
        core.lastModifiedBy = text;
      else if (n == "dcterms:created")
        core.created = text;
      else if (n == "dcterms:modified")
        core.modified = text;
      else if (n == "cp:revision")
        core.revision =
            static_cast<std::uint32_t>(std::clamp<std::int64_t>(parse_int(text).value_or(0), 0, 4294967295));
    });
    r.document.core = std::move(core);
    break;
  }
  for (const auto& rel : package_rels.list) {
    if (!rel_type_matches(rel.type, kCustomProps))
      continue;
    auto tree = r.package.xml_part(rel.target);
    if (!tree || !*tree)
      break;
    r.document.customProps = read_custom_props(**tree);
    break;
  }
}

// The values of a container's children of one name that are among the allowed ones, each once,
// in the order first met.
std::vector<std::string> allowed_child_vals(const XmlElement* container,
                                            std::string_view child,
                                            std::initializer_list<std::string_view> allowed) {
  std::vector<std::string> out;
  if (!container)
    return out;
  container->for_each_child([&](const XmlElement& e) {
    const auto v = e.attr("w:val");
    if (e.name != child || !v || std::find(allowed.begin(), allowed.end(), *v) == allowed.end() ||
        std::find(out.begin(), out.end(), *v) != out.end())
      return;
    out.emplace_back(*v);
  });
  return out;
}

bool same_part_name(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           const auto lower = [](char c) {
             return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
           };
           return lower(x) == lower(y);
         });
}

std::vector<doc::BuildingBlock> read_doc_parts(DocxReader& r,
                                               const XmlElement& root,
                                               const Relationships& rels) {
  constexpr std::size_t kMaxEntries = 10'000;
  constexpr std::size_t kMaxText = 1024;
  std::vector<doc::BuildingBlock> blocks;
  const XmlElement* parts = root.child("w:docParts");
  if (!parts)
    return blocks;
  bool full = false;
  parts->for_each_child([&](const XmlElement& dp) {
    if (full || dp.name != "w:docPart")
      return;
    if (blocks.size() >= kMaxEntries) {
      warn(kGlossaryTarget,
           fmt::format("docx: glossary has more than {} entries; the rest are dropped", kMaxEntries));
      full = true;
      return;
    }
    const XmlElement* pr = dp.child("w:docPartPr");
    const auto val = [&](const XmlElement* holder, std::string_view name) {
      const XmlElement* e = holder ? holder->child(name) : nullptr;
      return e ? cut_chars(e->attr("w:val").value_or(""), kMaxText) : std::string();
    };
    doc::BuildingBlock b;
    b.name = val(pr, "w:name");
    const XmlElement* body = dp.child("w:docPartBody");
    if (!body || b.name.empty())
      return;
    b.blocks = read_story(r, *body, rels, false);
    if (b.blocks.empty())
      return;
    const XmlElement* category = pr ? pr->child("w:category") : nullptr;
    b.gallery = val(category, "w:gallery");
    b.category = val(category, "w:name");
    b.description = val(pr, "w:description");
    b.guid = val(pr, "w:guid");
    b.style = val(pr, "w:style");
    b.types = allowed_child_vals(pr ? pr->child("w:types") : nullptr, "w:type",
                                 {"none", "normal", "autoExp", "toolbar", "speller", "formFld", "bbPlcHdr"});
    b.behaviors =
        allowed_child_vals(pr ? pr->child("w:behaviors") : nullptr, "w:behavior", {"content", "p", "pg"});
    blocks.push_back(std::move(b));
  });
  return blocks;
}

// The glossary's building blocks, and the fingerprint a save compares them with to tell whether
// they changed; a glossary that cannot be read counts as an empty one.
void read_glossary(DocxReader& r) {
  const auto rel = std::find_if(
      r.main_rels.list.begin(), r.main_rels.list.end(),
      [](const Relationship& rel) { return !rel.external && rel_type_matches(rel.type, kGlossary); });
  if (rel == r.main_rels.list.end())
    return;
  std::vector<doc::BuildingBlock> blocks;
  const std::string target = rel->target;
  if (!same_part_name(target, r.main_part)) {
    if (!r.content_types)
      r.content_types = ContentTypes::read(r.package);
    const auto declared = r.content_types->content_type_of(target);
    auto tree = r.package.xml_part(target);
    if (tree && !*tree) {
      warn(kGlossaryTarget,
           fmt::format("docx: ignoring unreadable glossary {}: {}", target, tree->error().text()));
    } else if (tree && (*tree)->name == "w:glossaryDocument" &&
               (!declared || *declared == kGlossaryContentType)) {
      // References inside building blocks resolve against the glossary part, and what they
      // record of comments, moves, bookmarks and permissions stays out of the document's own.
      GlossaryScope scope(r);
      blocks = read_doc_parts(r, **tree, read_rels(r.package, target));
    }
  }
  const std::string fingerprint = glossary_fingerprint(blocks);
  r.document.glossary = std::move(blocks);
  r.document.passthrough.mut()["scrivlane:glossary.read"] =
      std::make_shared<const std::vector<std::uint8_t>>(fingerprint.begin(), fingerprint.end());
}

// Custom XML parts travel through the document untouched, listed in the manifest with their
// content types and relationships so that a save can write them back.
void keep_custom_xml(DocxReader& r) {
  for (const auto& rel : r.main_rels.list)
    if (rel_type_matches(rel.type, kCustomXml) && !rel.external)
      carry_part_tree(r, rel.target);
}

void write_carried_manifest(DocxReader& r) {
  if (const std::string text = write_field_lines(r.carried_parts); !text.empty())
    r.document.passthrough.mut()[std::string(kEmbeddedPartsName)] =
        std::make_shared<const std::vector<std::uint8_t>>(text.begin(), text.end());
}

// Drawing-object ids matter only where a connector points to them; elsewhere they would pin ids a
// save should be free to choose.
void drop_unconnected_ids(DocxReader& r) {
  if (!r.has_object_ids)
    return;
  // Members of nested groups too, which a save flattens no differently.
  const auto stale = [&](const auto& self, const doc::InlineObject& o) -> bool {
    if (const auto* s = o.get_if<doc::Shape>())
      return s->extra.id != 0 && !r.connected_ids.contains(s->extra.id);
    const auto* g = o.get_if<doc::Group>();
    return g && std::any_of(g->children.begin(), g->children.end(),
                            [&](const doc::GroupChild& c) { return c.obj && self(self, *c.obj); });
  };
  const auto clear = [&](const auto& self, doc::InlineObject& o) -> void {
    if (auto* s = o.get_if<doc::Shape>(); s && !r.connected_ids.contains(s->extra.id))
      s->extra.id = 0;
    else if (auto* g = o.get_if<doc::Group>())
      for (auto& c : g->children)
        if (c.obj)
          self(self, *c.obj);
  };
  r.document.update_inline_objects([&](const doc::InlineObject& o) { return stale(stale, o); },
                                   [&](doc::InlineObject& o) { clear(clear, o); });
}

// The font table is kept with the font files it reaches; its roman fonts go to the settings.
void read_font_table(DocxReader& r) {
  const Relationship* rel = r.main_rels.by_type(kFontTable);
  if (!rel)
    return;
  carry_part_tree(r, rel->target);
  auto tree = r.package.xml_part(rel->target);
  if (!tree || !*tree)
    return;
  std::vector<std::string> roman;
  (*tree)->for_each_child([&](const XmlElement& font) {
    if (font.name != "w:font" || roman.size() >= 2'000)
      return;
    const XmlElement* family = font.child("w:family");
    const auto name = font.attr("w:name");
    if (family && family->attr("w:val") == "roman" && name && !name->empty() && name->size() <= 256)
      roman.emplace_back(*name);
  });
  r.document.settings.mut().romanFonts = std::move(roman);
}

}  // namespace

bool carry_part_tree(DocxReader& r, std::string_view name) {
  constexpr std::size_t kMaxDepth = 8;
  if (!r.content_types)
    r.content_types = ContentTypes::read(r.package);
  auto& kept = r.document.passthrough.mut();
  const auto carry = [&](const auto& self, const std::string& part, std::size_t depth) -> bool {
    if (r.carried_parts.contains(part))
      return true;
    const PartBytes bytes = r.package.part(part);
    if (!bytes || r.carried_parts.size() >= ManifestLimits::kParts)
      return false;
    if (!kept.contains(part))
      kept[part] = std::make_shared<const std::vector<std::uint8_t>>(bytes->begin(), bytes->end());
    Relationships rels = read_rels(r.package, part);
    if (rels.list.size() > ManifestLimits::kRelationships)
      rels.list.resize(ManifestLimits::kRelationships);
    r.carried_parts[part] = {r.content_types->content_type_of(part).value_or("application/xml"), rels};
    if (depth < kMaxDepth)
      for (const auto& rel : rels.list)
        if (!rel.external)
          self(self, rel.target, depth + 1);
    return true;
  };
  return carry(carry, std::string(name), 0);
}

void read_styles(DocxReader& r, const XmlElement& root) {
  fill_style_id_map(r, root);
  doc::StyleSheet sheet = doc::StyleSheet::empty();
  if (const XmlElement* defaults = root.child("w:docDefaults")) {
    if (const XmlElement* rd = defaults->child("w:rPrDefault"))
      if (const XmlElement* rpr = rd->child("w:rPr"))
        sheet.defaultChr = read_rpr(r, *rpr);
    if (const XmlElement* pd = defaults->child("w:pPrDefault"))
      if (const XmlElement* ppr = pd->child("w:pPr"))
        sheet.defaultPara = read_ppr(r, *ppr, nullptr);
  }
  root.for_each_child([&](const XmlElement& e) {
    if (e.name != "w:style" || sheet.styles.size() >= 8192)
      return;
    doc::Style s;
    const std::string_view written = e.attr("w:styleId").value_or("");
    if (written.empty())
      return;
    s.id = map_style_id(r, written);
    if (s.id.empty())
      return;
    const auto type = e.attr("w:type").value_or("paragraph");
    s.kind = type == "character"   ? doc::StyleKind::Character
             : type == "table"     ? doc::StyleKind::Table
             : type == "numbering" ? doc::StyleKind::Numbering
                                   : doc::StyleKind::Paragraph;
    s.name = cut_chars(e.child_val("w:name").value_or(s.id), 256);
    if (auto v = e.child_val("w:basedOn"))
      s.basedOn = map_style_id(r, *v);
    if (auto v = e.child_val("w:next"))
      s.next = map_style_id(r, *v);
    if (auto v = e.child_val("w:link"))
      s.linked = map_style_id(r, *v);
    if (auto v = e.child_val("w:uiPriority"))
      s.priority = static_cast<std::uint32_t>(std::clamp<std::int64_t>(parse_int(*v).value_or(99), 0, 99));
    s.quick = toggle(e.child("w:qFormat"));
    s.hidden = toggle(e.child("w:semiHidden")) || toggle(e.child("w:hidden"));
    s.locked = toggle(e.child("w:locked"));
    // The engine's own default style of each kind is the default already.
    static constexpr std::string_view kDefaultIds[] = {"Normal", "DefaultParagraphFont", "TableNormal",
                                                       "NoList"};
    const auto def = e.attr("w:default");
    s.default_ = (def == "1" || def == "true") && s.id != kDefaultIds[static_cast<std::size_t>(s.kind)];
    if (const XmlElement* ppr = e.child("w:pPr"))
      s.para = read_ppr(r, *ppr, nullptr);
    if (const XmlElement* rpr = e.child("w:rPr"))
      s.chr = read_rpr(r, *rpr);
    if (s.kind == doc::StyleKind::Table)
      if (auto parts = read_table_style(r, e, s))
        s.table = std::move(*parts);
    // A repeated id: the later definition wins, at the earlier place.
    for (auto& held : sheet.styles)
      if (held.id == s.id) {
        held = std::move(s);
        return;
      }
    sheet.styles.push_back(std::move(s));
  });
  if (const XmlElement* latent = root.child("w:latentStyles"))
    sheet.latentStyles = latent->to_xml();
  r.document.styles = std::move(sheet);
}

DocxResult<scrivlane_doc::Document> read_docx_main(const Package& package) {
  const Relationships package_rels = read_rels(package, "");
  std::string main = "word/document.xml";
  if (const Relationship* rel = package_rels.by_type(kOfficeDocument))
    main = rel->target;
  const PartBytes bytes = package.part(main);
  if (!bytes)
    return std::unexpected(DocxError::missing_part(main));
  auto root = parse_xml_tree(*bytes, {}, true);
  if (!root)
    return std::unexpected(root.error());
  if (root->name != "w:document")
    return std::unexpected(DocxError::not_word(fmt::format("root element is {}", root->name)));

  DocxReader r(package);
  r.main_part = main;
  r.main_rels = read_rels(package, main);
  r.document.body.clear();
  r.theme.colors = r.document.settings->themeColors;

  read_font_table(r);
  read_theme(r);
  read_color_map(r);
  if (auto styles = optional_part(r, r.main_rels, kStyles, "styles"))
    read_styles(r, styles->root);
  read_numbering(r);
  read_settings(r);
  if (!r.main_rels.by_type(kSettings))
    r.document.settings.mut().compatMode = 12;
  read_notes(r, true);
  read_notes(r, false);
  read_comments(r);
  read_custom_xml_bibliography(r, package_rels);

  if (const XmlElement* background = root->child("w:background"))
    if (auto c = background->attr("w:color"); c && *c != "auto")
      r.document.settings.mut().pageColor = doc::parse_hex_colour(*c);
  if (const XmlElement* body = root->child("w:body")) {
    r.document.body = read_story(r, *body, r.main_rels, false);
    fix_up_toc(r.document);
    const XmlElement* last = nullptr;
    for (const auto& node : body->children)
      if (const XmlElement* e = node.element(); e && e->name == "w:sectPr")
        last = e;
    if (last)
      r.document.lastSection = read_section(r, *last, r.main_rels);
  }
  read_document_properties(r, package_rels);
  read_vba_project(r);
  read_glossary(r);
  keep_custom_xml(r);
  write_carried_manifest(r);
  link_text_boxes(r);
  drop_unconnected_ids(r);
  r.document.ensure_paragraphs();
  return std::move(r.document);
}

DocxResult<scrivlane_doc::Document> read_docx_package(std::string_view bytes) {
  if (is_encrypted_package(bytes))
    return read_docx_package_with_password(bytes, std::nullopt);
  auto package = Package::from_zip(bytes);
  if (!package)
    return std::unexpected(package.error());
  return read_docx_main(*package);
}

}  // namespace scrivlane_docx
