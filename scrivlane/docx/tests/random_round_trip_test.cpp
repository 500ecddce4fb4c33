// Thousands of seeded random documents, with every kind of block and inline content the package
// carries (formatting, links, revisions, fields, notes, comments, bookmarks, content controls,
// pictures, shapes with text boxes, groups, tables, sections with headers), saved and re-opened
// equal.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>

#include "round_trip.h"
#include "scrivlane/doc/math_linear.h"
#include "scrivlane/docx/reader.h"
#include "scrivlane/docx/writer.h"

namespace scrivlane_docx {
namespace {

namespace doc = scrivlane_doc;

constexpr std::string_view kMark = "\xEF\xBF\xBC";

// The revision table of every generated document: one entry of each kind, and a move.
const std::vector<doc::Revision> kRevisions = {
    {doc::RevisionKind::Insert, "Ada", "2024-01-02T03:04:05Z", std::nullopt},
    {doc::RevisionKind::Delete, "Bo", "", std::nullopt},
    {doc::RevisionKind::Format, "Ada", "2024-01-02T03:04:05Z", std::nullopt},
    {doc::RevisionKind::Insert, "Cy", "2024-05-06T07:08:09Z", std::string("move1")},
    {doc::RevisionKind::Delete, "Cy", "2024-05-06T07:08:09Z", std::string("move1")},
};
constexpr doc::RevId kIns = 0, kDel = 1, kFormat = 2, kMoveTo = 3, kMoveFrom = 4;

struct Gen {
  std::mt19937_64 rng;
  doc::Document d;
  std::vector<std::uint32_t> footnotes, endnotes;
  std::vector<std::uint32_t> comments;
  std::vector<std::string> open_bookmarks;
  int bookmark_count = 0;

  explicit Gen(std::uint64_t seed) : rng(seed) {}
  std::size_t below(std::size_t n) {
    return n == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, n - 1)(rng);
  }
  bool chance(int percent) { return below(100) < static_cast<std::size_t>(percent); }

  std::string text(std::size_t max) {
    static const char* pieces[] = {
        "a", "b", "c",  " ",      "xy",       "\xC3\xA9",     "\xE2\x82\xAC", "\xF0\x9F\x98\x80",
        ".", "Q", "\t", "<&>\"'", "\xC2\xAD", "\xE2\x80\x91", "\n",           "\f"};
    std::string out;
    for (std::size_t n = 1 + below(max); n > 0; --n)
      out += pieces[below(std::size(pieces))];
    return out;
  }

  doc::CharProps props() {
    doc::CharProps p;
    if (chance(30))
      p.bold = chance(70);
    if (chance(20))
      p.italic = true;
    if (chance(15))
      p.size = static_cast<float>(8 + below(20)) / 2 * 2 + (chance(50) ? 0.5f : 0.0f);
    if (chance(10))
      p.color = doc::DocColor(doc::Rgb{static_cast<std::uint8_t>(below(256)), 10, 200});
    if (chance(8))
      p.underline = chance(50) ? doc::Underline::Single : doc::Underline::Double;
    if (chance(8))
      p.font = chance(50) ? "Liberation Serif" : "DejaVu Sans";
    if (chance(5))
      p.highlight = doc::Highlight::Yellow;
    if (chance(5))
      p.vertAlign = doc::VertAlign::Subscript;
    if (chance(5))
      p.style = "Strong";
    if (chance(5))
      p.lang = "fr-FR";
    if (chance(8))
      p.link = chance(50) ? std::string("#mark") : std::string("https://example.com/a?b=1&c=2");
    if (chance(6)) {
      const int k = static_cast<int>(below(4));
      if (k == 0)
        p.ins = kIns;
      else if (k == 1)
        p.del = kDel;
      else if (k == 2)
        p.ins = kMoveTo;
      else
        p.del = kMoveFrom;
    }
    if (chance(4)) {
      doc::CharProps old;
      old.italic = true;
      p.fmtChange = doc::PropChange<doc::CharProps>{kFormat, old};
    }
    return p;
  }

  doc::ParaProps para_props() {
    doc::ParaProps p;
    if (chance(20))
      p.style = chance(50) ? "Heading1" : "Normal";
    if (chance(15))
      p.align = static_cast<doc::Align>(below(5));
    if (chance(10))
      p.indentLeft = static_cast<float>(below(10) * 9);
    if (chance(10))
      p.indentFirst = chance(50) ? -18.0f : 18.0f;
    if (chance(10))
      p.spaceAfter = static_cast<float>(below(12));
    if (chance(8))
      p.lineSpacing = doc::LineSpacing{doc::LineRule::Multiple, 1.5f};
    if (chance(5))
      p.keepNext = true;
    if (chance(5))
      p.tabs = std::vector<doc::TabStop>{{72, doc::TabAlign::Right, doc::TabLeader::Dot}};
    if (chance(5))
      p.numbering = doc::NumRef{1, static_cast<std::uint8_t>(below(3))};
    if (chance(4)) {
      doc::ParaProps old;
      old.align = doc::Align::Center;
      p.fmtChange = doc::PropChange<doc::ParaProps>{kFormat, old};
    }
    return p;
  }

  static void push(doc::Paragraph& p, std::string_view s, const doc::CharProps& props) {
    if (s.empty())
      return;
    p.text += s;
    p.runs.push_back({s.size(), props});
  }
  static void push(doc::Paragraph& p, doc::InlineObject o, const doc::CharProps& props) {
    p.text += kMark;
    p.objects.push_back(std::move(o));
    p.runs.push_back({kMark.size(), props});
  }

  std::string media() {
    std::vector<std::uint8_t> bytes = {0x89, 'P', 'N', 'G', static_cast<std::uint8_t>(below(4))};
    return d.add_media(bytes, "png");
  }

  doc::Float placement(bool inline_only) {
    doc::Float f;
    if (inline_only || chance(50))
      return f;
    f.wrap = static_cast<doc::WrapType>(1 + below(6));
    // Each axis has its own references; a file can hold no other.
    using R = doc::RelFrom;
    static constexpr R kHorizontal[] = {R::Column,      R::Margin,       R::Page,          R::LeftMargin,
                                        R::RightMargin, R::InsideMargin, R::OutsideMargin, R::Character};
    static constexpr R kVertical[] = {R::Margin,       R::Page,         R::Paragraph,     R::TopMargin,
                                      R::BottomMargin, R::InsideMargin, R::OutsideMargin, R::Line};
    f.hRel = kHorizontal[below(std::size(kHorizontal))];
    f.vRel = kVertical[below(std::size(kVertical))];
    if (chance(50))
      f.hAlign = static_cast<doc::PosAlign>(below(5));
    else
      f.x = static_cast<float>(below(200));
    f.y = static_cast<float>(below(200));
    f.dist = 9;
    f.distTop = 4;
    return f;
  }

  doc::Image image(bool inline_only) {
    doc::Image i;
    i.media = media();
    i.w = static_cast<float>(10 + below(300));
    i.h = static_cast<float>(10 + below(300));
    i.float_ = placement(inline_only);
    if (chance(50)) {
      i.alt = "a picture";
      i.float_.alt.text = i.alt;
    }
    if (chance(30))
      i.float_.alt.title = "Title";
    if (chance(30))
      i.crop = {0.1f, 0.0f, 0.25f, 0.5f};
    return i;
  }

  doc::Shape shape(std::size_t depth, bool inline_only) {
    doc::Shape s;
    static constexpr doc::ShapeKind kKinds[] = {doc::ShapeKind::Rectangle, doc::ShapeKind::Ellipse,
                                                doc::ShapeKind::Diamond, doc::ShapeKind::Star,
                                                doc::ShapeKind::Arrow};
    s.kind = kKinds[below(std::size(kKinds))];
    s.w = static_cast<float>(20 + below(100));
    s.h = static_cast<float>(20 + below(100));
    if (chance(60))
      s.fill = doc::FillSolid{doc::Rgb{1, 2, static_cast<std::uint8_t>(below(256))}, 0};
    if (chance(60))
      s.stroke = doc::Rgb{200, 0, 0};
    s.stroke_width = static_cast<float>(below(4));
    s.float_ = placement(inline_only);
    if (depth == 0 && chance(40))
      s.story = d.add_story(doc::StoryKind::TextBox, blocks(1 + below(2), 2, false));
    // A package knows no rectangle holding text apart from a text box: the reader makes it one.
    if (s.story && s.kind == doc::ShapeKind::Rectangle)
      s.kind = doc::ShapeKind::TextBox;
    return s;
  }

  doc::Group group(std::size_t depth) {
    doc::Group g;
    g.w = 200;
    g.h = 100;
    g.ch_w = 400;
    g.ch_h = 200;
    if (depth == 0)
      g.float_ = placement(false);
    for (std::size_t n = 1 + below(3); n > 0; --n) {
      doc::GroupChild c;
      c.x = static_cast<float>(below(100));
      c.y = static_cast<float>(below(100));
      if (depth < 2 && chance(20))
        c.obj = doc::InlineObject(group(depth + 1));
      else if (chance(50)) {
        // Members of a group have no frame of their own to carry alternative text.
        doc::Image i = image(true);
        i.alt.clear();
        i.float_ = {};
        c.obj = doc::InlineObject(std::move(i));
      } else
        c.obj = doc::InlineObject(shape(1, true));
      g.children.push_back(std::move(c));
    }
    return g;
  }

  doc::ContentControl control() {
    doc::ContentControl c;
    c.id = static_cast<std::int64_t>(below(100000));
    if (chance(50))
      c.tag = "tag";
    if (chance(50))
      c.title = "Title & more";
    switch (below(8)) {
      case 0:
        c.kind = doc::ControlText{chance(50)};
        break;
      case 1:
        c.kind = doc::ControlCheckBox{chance(50), "", "", "", ""};
        break;
      case 2:
        c.kind = doc::ControlComboBox{{{"One", "1"}, {"Two", "2"}}, ""};
        break;
      case 3:
        c.kind = doc::ControlDropDown{{{"A", "a"}}, "a"};
        break;
      case 4:
        c.kind = doc::ControlDate{"2024-01-01T00:00:00Z", "d.M.yyyy", "de-DE", "gregorian", "dateTime"};
        break;
      case 5:
        c.kind = doc::ControlGallery{false, "Quick Parts", "General", true};
        break;
      default:
        c.kind = doc::ControlRichText{};
        break;
    }
    if (chance(20))
      c.lock = doc::Lock::ContentLocked;
    return c;
  }

  // Inline content of a paragraph; `story` is false inside text boxes, notes and comments, which
  // hold no further stories here.
  void content(doc::Paragraph& p, bool story, std::size_t depth) {
    for (std::size_t n = below(6); n > 0; --n) {
      const doc::CharProps pr = props();
      switch (below(story ? 14 : 9)) {
        case 0:
        case 1:
        case 2:
          push(p, text(8), pr);
          break;
        case 3:
          push(p,
               doc::InlineObject(
                   doc::Field{"PAGE", std::to_string(below(99)), chance(20), chance(20), false, ""}),
               pr);
          break;
        case 4: {
          const std::string name = "bm" + std::to_string(bookmark_count++);
          push(p, doc::InlineObject(doc::BookmarkStart{name}), {});
          open_bookmarks.push_back(name);
          push(p, text(4), pr);
          break;
        }
        case 5:
          if (!open_bookmarks.empty()) {
            push(p, doc::InlineObject(doc::BookmarkEnd{open_bookmarks.back()}), {});
            open_bookmarks.pop_back();
          }
          break;
        case 6: {
          doc::CharProps plain;
          plain.bold = true;
          push(p, doc::InlineObject(doc::ControlStart{control()}), plain);
          push(p, text(5), plain);
          push(p, doc::InlineObject(doc::ControlEnd{}), plain);
          break;
        }
        case 7: {
          if (chance(50)) {
            push(p,
                 doc::InlineObject(
                     doc::Ruby{"base", "ruby", doc::RubyAlign::Left, 5, 4, 10.5f, "ja-JP", doc::CharProps{}}),
                 pr.clone_without_change());
            break;
          }
          doc::PositionalTab tab{static_cast<doc::HAlign>(below(3)),
                                 static_cast<doc::PTabRelativeTo>(below(2)),
                                 static_cast<doc::TabLeader>(below(5))};
          push(p, doc::InlineObject(tab), pr);
          break;
        }
        case 8: {
          if (chance(50)) {
            static constexpr std::string_view kLinear[] = {
                "a/b", "x^2+y_i", "\\sqrt(x)", "\\sum_(i=1)^n i", "(a+b)", "\\matrix(a&b@c&d)", "\\hat x"};
            doc::Equation eq;
            eq.math.nodes = doc::merge_math_runs(doc::parse_linear_math(kLinear[below(std::size(kLinear))]));
            eq.linear = doc::math_to_linear(eq.math.nodes);
            eq.display = chance(30);
            // An equation stands outside runs: only its colour travels with it.
            doc::CharProps colour;
            if (chance(30))
              colour.color = doc::DocColor(doc::Rgb{200, 0, 0});
            push(p, doc::InlineObject(std::move(eq)), colour);
            break;
          }
          doc::FieldStart start{"TOC \\o \"1-3\"", false, false};
          push(p, doc::InlineObject(start), {});
          push(p, text(4), {});
          push(p, doc::InlineObject(doc::FieldEnd{}), {});
          break;
        }
        case 9:
          push(p, doc::InlineObject(image(false)), pr.clone_without_change().without_link());
          break;
        case 10:
          push(p, doc::InlineObject(shape(0, false)), {});
          break;
        case 11:
          push(p, doc::InlineObject(group(0)), {});
          break;
        case 12:
          if (!footnotes.empty() || !endnotes.empty()) {
            const bool foot = endnotes.empty() || (!footnotes.empty() && chance(50));
            const auto& ids = foot ? footnotes : endnotes;
            doc::CharProps ref;
            ref.vertAlign = doc::VertAlign::Superscript;
            push(p,
                 doc::InlineObject(doc::NoteRef{foot ? doc::NoteKind::Footnote : doc::NoteKind::Endnote,
                                                ids[below(ids.size())], ""}),
                 ref);
          }
          break;
        case 13:
          if (!comments.empty()) {
            // A comment has one range.
            const auto id = comments.back();
            comments.pop_back();
            push(p, doc::InlineObject(doc::CommentStart{id}), {});
            push(p, text(4), pr);
            push(p, doc::InlineObject(doc::CommentEnd{id}), {});
          }
          break;
      }
    }
    (void)depth;
  }

  doc::Paragraph paragraph(bool story, std::size_t depth) {
    doc::Paragraph p;
    p.props = para_props();
    if (chance(10))
      p.mark.bold = true;
    if (chance(5))
      p.mark.ins = kIns;
    content(p, story, depth);
    p.normalize_runs();
    return p;
  }

  doc::Table table(bool story, std::size_t depth) {
    doc::Table t = doc::Table::with_size(1 + below(3), 1 + below(3), 300);
    if (chance(30))
      t.props.align = doc::Align::Center;
    if (chance(30))
      t.props.borders =
          doc::Borders{doc::Border{doc::BorderStyle::Single, 0.5f, doc::Rgb{0, 0, 0}, 0}, {}, {}, {}, {}, {}};
    for (auto& row : t.rows) {
      if (chance(20)) {
        row.props.height = 20;
        row.props.heightRule = doc::HeightRule::Exact;
      }
      row.props.header = chance(10);
      for (auto& cell : row.cells) {
        if (chance(20))
          cell.props.shading = doc::Rgb{0xEE, 0xEE, 0xEE};
        if (chance(20))
          cell.props.valign = doc::VAlignCell::Center;
        std::vector<doc::BlockRef> inner{doc::make_block(paragraph(story, depth + 1))};
        if (depth < 2 && chance(10)) {
          inner.push_back(doc::make_block(table(story, depth + 1)));
          inner.push_back(doc::make_block(paragraph(story, depth + 1)));
        }
        cell.blocks = doc::BlockList(std::move(inner));
      }
    }
    return t;
  }

  doc::BlockList blocks(std::size_t n, std::size_t depth, bool story) {
    std::vector<doc::BlockRef> out;
    for (std::size_t i = 0; i < n; ++i) {
      if (story && chance(10)) {
        out.push_back(doc::make_block(table(story, depth)));
        continue;
      }
      doc::Paragraph p = paragraph(story, depth);
      if (story && depth == 0 && chance(5)) {
        // A section break with its own page setup.
        doc::SectionProps section;
        section.landscape = true;
        section.pageW = 792;
        section.pageH = 612;
        section.start = doc::SectionStart::Continuous;
        p.section = section;
      }
      if (story && depth == 0 && chance(5) && i + 1 < n) {
        // A block-level content control around this paragraph and the next.
        doc::ContentControl c = control();
        c.block = true;
        doc::Paragraph head;
        const doc::CharProps first = p.runs.empty() ? doc::CharProps{} : p.runs.front().props;
        push(head, doc::InlineObject(doc::ControlStart{std::move(c)}), first);
        head.append(std::move(p));
        head.normalize_runs();
        out.push_back(doc::make_block(std::move(head)));
        doc::Paragraph tail = paragraph(story, depth);
        const doc::CharProps last = tail.runs.empty() ? doc::CharProps{} : tail.runs.back().props;
        push(tail, doc::InlineObject(doc::ControlEnd{}), last);
        tail.normalize_runs();
        out.push_back(doc::make_block(std::move(tail)));
        ++i;
        continue;
      }
      out.push_back(doc::make_block(std::move(p)));
    }
    if (out.empty() || out.back()->is_table())
      out.push_back(doc::make_block(doc::Paragraph()));
    return doc::BlockList(std::move(out));
  }

  // A note or comment story: its own mark first, as the package holds it.
  doc::BlockList note_blocks(doc::NoteKind kind, std::uint32_t id) {
    doc::Paragraph p;
    doc::CharProps ref;
    ref.vertAlign = doc::VertAlign::Superscript;
    push(p, doc::InlineObject(doc::NoteRef{kind, id, ""}), ref);
    push(p, text(6), {});
    p.normalize_runs();
    return doc::BlockList({doc::make_block(std::move(p))});
  }

  // Stories are added in the order the reader meets them: notes, comments, then the body with
  // its text boxes, and the headers of the last section.
  doc::Document document() {
    d.revisions = kRevisions;
    // A saved package always states its zoom.
    d.settings.mut().zoom = doc::Zoom{static_cast<std::uint32_t>(50 + below(100)), std::nullopt};
    d.settings.mut().trackChanges = chance(50);
    d.settings.mut().evenOddHeaders = chance(20);
    auto& numbering = d.numbering.mut();
    (void)numbering.add_list(std::nullopt, doc::level_presets(doc::ListKind{}));
    for (std::size_t n = below(3); n > 0; --n) {
      const auto id = d.add_story(doc::StoryKind::Footnote, {});
      d.parts.mut()[id].blocks = note_blocks(doc::NoteKind::Footnote, id);
      footnotes.push_back(id);
    }
    for (std::size_t n = below(2); n > 0; --n) {
      const auto id = d.add_story(doc::StoryKind::Endnote, {});
      d.parts.mut()[id].blocks = note_blocks(doc::NoteKind::Endnote, id);
      endnotes.push_back(id);
    }
    for (std::size_t n = below(3); n > 0; --n) {
      const auto index = static_cast<std::uint32_t>(comments.size());
      const auto part = d.add_story(doc::StoryKind::Comment, blocks(1, 0, false));
      // Replies name an earlier comment; any comment may be resolved.
      const auto parent = index > 0 && chance(50) ? std::optional<std::uint32_t>(below(index)) : std::nullopt;
      d.comments.mut()[index] =
          doc::Comment{"Ema", "EL", "2024-02-03T04:05:06Z", parent, chance(30), part, {}, {}};
      comments.push_back(index);
    }
    d.body = blocks(1 + below(12), 0, true);
    while (!open_bookmarks.empty()) {
      // Bookmarks still open close in a last paragraph of their own.
      doc::Paragraph p;
      push(p, "end", {});
      for (; !open_bookmarks.empty(); open_bookmarks.pop_back())
        push(p, doc::InlineObject(doc::BookmarkEnd{open_bookmarks.back()}), {});
      p.normalize_runs();
      d.body.push_back(doc::make_block(std::move(p)));
    }
    if (chance(20)) {
      doc::BuildingBlock b;
      b.name = "Signature & date";
      b.gallery = "autoTxt";
      b.category = "General";
      b.description = "A closing";
      b.guid = "{0F1E2D3C-0000-4000-8000-000000000001}";
      b.types = {"normal"};
      b.behaviors = {"content"};
      doc::Paragraph p;
      push(p, text(6), props().clone_without_change());
      p.normalize_runs();
      b.blocks = doc::BlockList({doc::make_block(std::move(p))});
      d.glossary = std::vector<doc::BuildingBlock>{std::move(b)};
    }
    if (chance(50)) {
      auto& section = d.lastSection.mut();
      section.headers.default_ = d.add_story(doc::StoryKind::Header, blocks(1, 0, false));
      if (chance(50))
        section.footers.default_ = d.add_story(doc::StoryKind::Footer, blocks(1, 0, false));
      section.landscape = chance(30);
    }
    return std::move(d);
  }
};

// Calls f on every revision reference of the document's stories.
void for_each_revision_ref(doc::Document& d, const std::function<void(doc::RevId&)>& f) {
  auto fix_char = [&](doc::CharProps& p) {
    if (p.ins)
      f(*p.ins);
    if (p.del)
      f(*p.del);
    if (p.fmtChange)
      f(p.fmtChange->rev);
  };
  std::function<void(doc::BlockList&)> walk = [&](doc::BlockList& list) {
    for (std::size_t i = 0; i < list.size(); ++i) {
      doc::Block& b = list.block_mut(i);
      if (doc::Paragraph* p = b.para()) {
        for (auto& run : p->runs)
          fix_char(run.props);
        fix_char(p->mark);
        if (p->props.fmtChange)
          f(p->props.fmtChange->rev);
        continue;
      }
      for (auto& row : b.table()->rows)
        for (auto& cell : row.cells)
          walk(cell.blocks);
    }
  };
  walk(d.body);
  for (auto& [id, part] : d.parts.mut())
    walk(part.blocks);
}

// The revisions in use, ordered by their content, so tables built in another order compare.
void revisions_by_content(doc::Document& d) {
  const auto table = *d.revisions;
  std::vector<doc::Revision> used;
  for_each_revision_ref(d, [&](doc::RevId& rev) {
    if (rev < table.size() && std::find(used.begin(), used.end(), table[rev]) == used.end())
      used.push_back(table[rev]);
  });
  auto key = [](const doc::Revision& r) { return std::tie(r.kind, r.author, r.date, r.move_name); };
  std::sort(used.begin(), used.end(), [&](const auto& a, const auto& b) { return key(a) < key(b); });
  for_each_revision_ref(d, [&](doc::RevId& rev) {
    if (rev < table.size())
      rev = static_cast<doc::RevId>(std::find(used.begin(), used.end(), table[rev]) - used.begin());
  });
  d.revisions = std::move(used);
}

TEST(RandomRoundTrip, GeneratedDocumentsReopenEqual) {
  for (std::uint64_t seed = 1; seed <= 2000; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    doc::Document original = Gen(seed).document();
    auto saved = write_docx_package(original, PackageKind::Document);
    ASSERT_TRUE(saved) << saved.error().text();
    auto reopened = read_docx_package(*saved);
    ASSERT_TRUE(reopened) << reopened.error().text();
    revisions_by_content(original);
    revisions_by_content(*reopened);
    testing::expect_same_document(original, *reopened);
    if (::testing::Test::HasFailure())
      return;
  }
}

}  // namespace
}  // namespace scrivlane_docx
