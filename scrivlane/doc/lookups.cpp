#include "scrivlane/doc/lookups.h"

#include <algorithm>
#include <set>

namespace scrivlane_doc {

ChainIndents indents_after_numbering(const StyleSheet& sheet, std::string_view style) {
  const std::vector<const Style*> chain = sheet.style_chain(style);
  auto numbered = std::find_if(chain.rbegin(), chain.rend(),
                               [](const Style* s) { return s->para.numbering.has_value(); });
  ChainIndents out;
  if (numbered == chain.rend())
    return out;
  auto sets = [](const std::optional<float>& points, const std::optional<float>& chars) {
    return points.has_value() || (chars && *chars != 0);
  };
  for (auto it = chain.rbegin(); it != std::next(numbered); ++it) {
    const ParaProps& p = (*it)->para;
    out.left = out.left || sets(p.indentLeft, p.indentLeftChars);
    out.first = out.first || sets(p.indentFirst, p.indentFirstChars);
  }
  return out;
}

std::optional<FormFieldData> field_form_data(const InlineObject& object) {
  const auto* field = object.get_if<Field>();
  if (!field || field->form.empty())
    return std::nullopt;
  return FormFieldData::parse(field->form);
}

std::vector<std::pair<std::uint32_t, Part>> take_unreferenced_text_boxes(
    std::map<std::uint32_t, Part>& parts,
    std::span<const std::optional<std::uint32_t>> referenced) {
  std::set<std::uint32_t> wanted;
  for (const auto& id : referenced)
    if (id)
      wanted.insert(*id);
  std::vector<std::pair<std::uint32_t, Part>> taken;
  for (auto it = parts.begin(); it != parts.end();) {
    const std::uint32_t id = it->first;
    if (it->second.kind != StoryKind::TextBox || wanted.contains(id)) {
      ++it;
      continue;
    }
    taken.emplace_back(id, std::move(it->second));
    it = parts.erase(it);
  }
  return taken;
}

}  // namespace scrivlane_doc
