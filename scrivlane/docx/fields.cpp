// Paragraph assembly and complex fields: where each piece of inline content goes while fields are
// open, and what a field becomes when it ends.

#include <algorithm>

#include "scrivlane/docx/read_state.h"

namespace scrivlane_docx {
namespace {

constexpr std::string_view kObjectChar = "\xEF\xBF\xBC";
constexpr std::size_t kMaxFields = 32;
constexpr std::size_t kMaxResultItems = 100'000;

bool is_live_kind(std::string_view instr) {
  const std::string_view t = trim(instr);
  auto upper_starts = [&](std::string_view word) {
    if (t.size() < word.size())
      return false;
    for (std::size_t i = 0; i < word.size(); ++i)
      if (std::toupper(static_cast<unsigned char>(t[i])) != word[i])
        return false;
    return true;
  };
  if (upper_starts("ADDIN"))
    return true;
  return upper_starts("TOC") && (t.size() == 3 || t[3] == ' ' || t[3] == '\t' || t[3] == '\\');
}

// The link of a HYPERLINK instruction: target, "#" and the \l anchor, or either alone.
std::optional<std::string> hyperlink_of(std::string_view instr) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < instr.size()) {
    while (i < instr.size() && (instr[i] == ' ' || instr[i] == '\t'))
      ++i;
    if (i >= instr.size())
      break;
    std::string w;
    if (instr[i] == '"') {
      ++i;
      while (i < instr.size() && instr[i] != '"')
        w += instr[i++];
      ++i;
    } else {
      while (i < instr.size() && instr[i] != ' ' && instr[i] != '\t')
        w += instr[i++];
    }
    words.push_back(std::move(w));
  }
  if (words.empty())
    return std::nullopt;
  std::string first = words[0];
  for (auto& c : first)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (first != "HYPERLINK")
    return std::nullopt;
  std::optional<std::string> target, anchor;
  for (std::size_t k = 1; k < words.size(); ++k) {
    if (words[k] == "\\l" && k + 1 < words.size())
      anchor = words[++k];
    else if (words[k].starts_with('\\')) {
      if ((words[k] == "\\o" || words[k] == "\\t") && k + 1 < words.size())
        ++k;
    } else if (!target)
      target = words[k];
  }
  if (target && anchor && !anchor->empty())
    return *target + "#" + *anchor;
  if (target)
    return target;
  if (anchor)
    return "#" + *anchor;
  return std::nullopt;
}

bool shows_text(const ResultItem& item) {
  if (item.text)
    return !item.text->empty();
  return item.object && (!item.object->plain_text().empty() || item.object->is<doc::PositionalTab>());
}

}  // namespace

void ParaBuilder::add_run(std::uint64_t len, const doc::CharProps& props) {
  if (!runs.empty() && runs.back().props == props) {
    runs.back().len += len;
    return;
  }
  runs.push_back({len, props});
}

void ParaBuilder::add_text(std::string_view s, const doc::CharProps& props) {
  if (s.empty())
    return;
  text += s;
  add_run(s.size(), props);
}

void ParaBuilder::push_object(doc::InlineObject object, const doc::CharProps& props) {
  text += kObjectChar;
  objects.push_back(std::move(object));
  add_run(3, props);
}

void push_run(doc::Paragraph& p, std::uint64_t len, const doc::CharProps& props) {
  if (!p.runs.empty() && p.runs.back().props == props) {
    p.runs.back().len += len;
    return;
  }
  p.runs.push_back({len, props});
}

void push_inline_object(doc::Paragraph& p, doc::InlineObject object, const doc::CharProps& props) {
  p.text += kObjectChar;
  p.objects.push_back(std::move(object));
  push_run(p, 3, props);
}

void ParaReadState::begin_field(doc::CharProps props,
                                std::string instr,
                                bool locked,
                                bool dirty,
                                std::string form) {
  if (fields.size() >= kMaxFields || ignored > 0) {
    ++ignored;
    return;
  }
  FieldFrame f;
  f.props = std::move(props);
  f.instr = std::move(instr);
  f.locked = locked;
  f.dirty = dirty;
  f.form = std::move(form);
  fields.push_back(std::move(f));
}

// Routes an item past the frames from index `below` (exclusive) downwards.
void ParaReadState::route(ParaBuilder& b, ResultItem item, std::size_t below) {
  for (std::size_t k = below; k-- > 0;) {
    FieldFrame& f = fields[k];
    if (f.live)
      continue;
    if (f.emitted)
      break;
    if (f.separated) {
      if (f.result.size() < kMaxResultItems)
        f.result.push_back(std::move(item));
      return;
    }
    return;  // inside an instruction: dropped
  }
  if (item.object)
    b.push_object(std::move(*item.object), item.props);
  else if (item.text)
    b.add_text(*item.text, item.props);
}

void ParaReadState::place_text(ParaBuilder& b, std::string_view text, const doc::CharProps& props) {
  if (text.empty())
    return;
  route(b, ResultItem{std::string(text), std::nullopt, props}, fields.size());
}

void ParaReadState::place_object(ParaBuilder& b, doc::InlineObject object, const doc::CharProps& props) {
  route(b, ResultItem{std::nullopt, std::move(object), props}, fields.size());
}

bool ParaReadState::inside_instruction() const {
  return std::any_of(fields.begin(), fields.end(),
                     [](const FieldFrame& f) { return !f.separated && !f.emitted && !f.live; });
}

void ParaReadState::separate_field(ParaBuilder& b) {
  if (ignored > 0 || fields.empty() || fields.back().live)
    return;
  FieldFrame& f = fields.back();
  f.separated = true;
  const bool below_ok = fields.size() < 2 || !fields[fields.size() - 2].in_instruction();
  if (!f.emitted && below_ok && is_live_kind(f.instr)) {
    f.live = true;
    doc::FieldStart start{std::string(trim(f.instr)), f.locked, f.dirty};
    route(b, ResultItem{std::nullopt, doc::InlineObject(std::move(start)), f.props}, fields.size() - 1);
  }
}

void ParaReadState::end_field(ParaBuilder& b) {
  if (ignored > 0) {
    --ignored;
    return;
  }
  if (fields.empty())
    return;
  const bool nested_in_instr = fields.size() >= 2 && fields[fields.size() - 2].in_instruction();
  FieldFrame f = std::move(fields.back());
  fields.pop_back();
  const std::size_t n = fields.size();
  if (f.live) {
    route(b, ResultItem{std::nullopt, doc::InlineObject(doc::FieldEnd{}), f.props}, n);
    return;
  }
  if (f.emitted)
    return;
  const std::string instr(trim(f.instr));
  if (!f.separated && !nested_in_instr && is_live_kind(f.instr)) {
    route(b, ResultItem{std::nullopt, doc::InlineObject(doc::FieldStart{instr, f.locked, f.dirty}), f.props},
          n);
    route(b, ResultItem{std::nullopt, doc::InlineObject(doc::FieldEnd{}), f.props}, n);
    return;
  }
  if (!nested_in_instr) {
    if (auto link = hyperlink_of(f.instr)) {
      for (auto& item : f.result) {
        if (!item.props.link)
          item.props.link = *link;
        route(b, std::move(item), n);
      }
      return;
    }
    const bool keep = std::any_of(f.result.begin(), f.result.end(), [&](const ResultItem& item) {
      if (item.props.ins != f.props.ins || item.props.del != f.props.del)
        return true;
      return item.object && (item.object->is<doc::Image>() || item.object->is<doc::GraphicObj>() ||
                             item.object->is<doc::Shape>() || item.object->is<doc::Group>());
    });
    if (keep) {
      route(b,
            ResultItem{std::nullopt, doc::InlineObject(doc::FieldStart{instr, f.locked, f.dirty}), f.props},
            n);
      for (auto& item : f.result)
        route(b, std::move(item), n);
      route(b, ResultItem{std::nullopt, doc::InlineObject(doc::FieldEnd{}), f.props}, n);
      return;
    }
  }
  doc::Field field;
  for (const auto& item : f.result)
    field.result += item.text ? *item.text : item.object->plain_text();
  field.instr = instr;
  field.form = std::move(f.form);
  field.locked = f.locked;
  field.dirty = f.dirty;
  doc::CharProps props = f.props;
  for (const auto& item : f.result)
    if (shows_text(item)) {
      props = item.props;
      break;
    }
  if (nested_in_instr) {
    fields.back().instr += field.result;
    return;
  }
  route(b, ResultItem{std::nullopt, doc::InlineObject(std::move(field)), props}, n);
}

void ParaReadState::flush_pending(doc::BlockList& blocks) {
  if (pending.empty())
    return;
  std::vector<doc::InlineObject> objects = std::move(pending);
  pending.clear();
  if (blocks.empty())
    return;
  // The last paragraph: the last block, or the end of the last cell of a trailing table.
  doc::Block* block = &blocks.block_mut(blocks.size() - 1);
  for (int depth = 0; block && block->is_table(); ++depth) {
    doc::Table* t = block->table();
    if (depth >= 24 || t->rows.empty() || t->rows.back().cells.empty() ||
        t->rows.back().cells.back().blocks.empty())
      return;
    auto& list = t->rows.back().cells.back().blocks;
    block = &list.block_mut(list.size() - 1);
  }
  doc::Paragraph* p = block->para();
  if (!p)
    return;
  for (auto& o : objects) {
    const doc::CharProps props = p->runs.empty() ? doc::CharProps{} : p->runs.back().props;
    p->text += kObjectChar;
    p->objects.push_back(std::move(o));
    p->runs.push_back({3, props});
  }
  p->normalize_runs();
}

}  // namespace scrivlane_docx
