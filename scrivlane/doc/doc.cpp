#include "scrivlane/doc/doc.h"

#include <algorithm>
#include <limits>

#include "scrivlane/doc/fragment.h"
#include "scrivlane/doc/utf8.h"

namespace scrivlane_doc {
namespace {

bool needs_paragraph(const BlockList& list) {
  return list.empty() || list.back()->is_table();
}

}  // namespace

std::string_view story_kind_name(StoryKind k) {
  static constexpr std::string_view names[] = {"header",  "footer",  "footnote",
                                               "endnote", "comment", "textBox"};
  return names[static_cast<int>(k)];
}

Document::Document() : styles(StyleSheet::builtin()) {
  body.push_back(make_block(Paragraph()));
}

Document Document::from_text(std::string_view text) {
  Document doc;
  doc.body = BlockList(text_to_paragraphs(text));
  doc.ensure_paragraphs();
  return doc;
}

Document Document::from_blocks(const std::vector<Block>& blocks) {
  Document doc;
  std::vector<BlockRef> handles;
  for (const Block& b : blocks)
    handles.push_back(BlockRef::make(b));
  doc.body = BlockList(std::move(handles));
  return doc;
}

EditResult<std::uint32_t> Document::insert_story(StoryKind kind, BlockList blocks) {
  const auto& map = *parts;
  std::uint32_t id = 1;
  if (!map.empty()) {
    const std::uint32_t m = map.rbegin()->first;
    if (m != std::numeric_limits<std::uint32_t>::max()) {
      id = m + 1;
    } else {
      // The map is ordered, so its keys are the sorted ids.
      std::uint32_t c = 1;
      bool found = false;
      for (const auto& [taken, part] : map) {
        if (taken == 0)
          continue;
        if (c < taken) {
          found = true;
          break;
        }
        c = taken + 1;
        if (c == std::numeric_limits<std::uint32_t>::max())
          break;
      }
      if (!found)
        return std::unexpected(EditError::message("no free part id"));
      id = c;
    }
  }
  if (blocks.empty())
    blocks.push_back(make_block(Paragraph()));
  parts.mut().emplace(id, Part{kind, std::move(blocks), TextBody{}});
  return id;
}

std::uint32_t Document::add_story(StoryKind kind, BlockList blocks) {
  return insert_story(kind, std::move(blocks)).value_or(0);
}

std::string Document::add_media(std::vector<std::uint8_t> bytes, std::string_view ext) {
  for (const auto& [name, stored] : *media)
    if (stored && *stored == bytes)
      return name;
  std::size_t n = media->size() + 1;
  auto name_for = [&](std::size_t k) { return "image" + std::to_string(k) + "." + std::string(ext); };
  while (media->contains(name_for(n)))
    ++n;
  std::string name = name_for(n);
  media.mut().emplace(name, std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes)));
  return name;
}

void Document::set_custom_prop(std::string_view name, std::string_view value) {
  auto& props = customProps.mut();
  for (CustomProp& p : props)
    if (utf8::iequals_ascii(p.name, name)) {
      p.kind = "lpwstr";
      p.value = std::string(value);
      return;
    }
  props.push_back(CustomProp{std::string(name), "lpwstr", std::string(value)});
}

void Document::remove_custom_prop(std::string_view name) {
  std::erase_if(customProps.mut(), [&](const CustomProp& p) { return utf8::iequals_ascii(p.name, name); });
}

void Document::ensure_paragraphs() {
  if (needs_paragraph(body))
    body.push_back(make_block(Paragraph()));
  // Tables needing repair are found with one walk; only they are un-shared.
  std::vector<std::size_t> broken_tables;
  std::size_t index = 0;
  for (const BlockRef& b : body) {
    if (const Table* t = b->table()) {
      bool broken = false;
      for (const Row& row : t->rows)
        for (const Cell& cell : row.cells)
          broken = broken || needs_paragraph(cell.blocks);
      if (broken)
        broken_tables.push_back(index);
    }
    ++index;
  }
  for (std::size_t i : broken_tables) {
    Table& table = *body.block_mut(i).table();
    for (Row& row : table.rows)
      for (Cell& cell : row.cells)
        if (needs_paragraph(cell.blocks))
          cell.blocks.push_back(make_block(Paragraph()));
  }
  bool parts_broken = false;
  for (const auto& [id, part] : *parts)
    parts_broken = parts_broken || part.blocks.empty();
  if (parts_broken)
    for (auto& [id, part] : parts.mut())
      if (part.blocks.empty())
        part.blocks.push_back(make_block(Paragraph()));
}

void Document::normalize_all_runs() {
  auto normalize = [](BlockList& list) {
    for (std::size_t i = 0; i < list.size(); ++i)
      list.block_mut(i).for_each_paragraph_mut([](Paragraph& p) { p.normalize_runs(); });
  };
  normalize(body);
  for (auto& [id, part] : parts.mut())
    normalize(part.blocks);
}

const BlockList* Document::story_blocks(StoryRef story) const {
  if (story.is_body())
    return &body;
  auto it = parts->find(story.id);
  return it == parts->end() ? nullptr : &it->second.blocks;
}

EditResult<BlockList*> Document::story_blocks_mut(StoryRef story) {
  if (story.is_body())
    return &body;
  if (!parts->contains(story.id))
    return std::unexpected(EditError::missing_story(story));
  return &parts.mut().find(story.id)->second.blocks;
}

}  // namespace scrivlane_doc
