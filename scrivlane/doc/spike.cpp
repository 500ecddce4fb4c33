#include "scrivlane/doc/spike.h"

#include <limits>
#include <map>

namespace scrivlane_doc {
namespace {

constexpr std::uint32_t kMaxId = std::numeric_limits<std::uint32_t>::max();

// Old story id -> new id, for the piece's stories that found a free id in the Spike. Ids are
// handed out after the Spike's highest id; at the top of the range no id is free, and a story of
// the Spike is never replaced.
std::map<std::uint32_t, std::uint32_t> renumbering(const Document& spike, const Fragment& piece) {
  std::map<std::uint32_t, std::uint32_t> out;
  std::uint64_t next =
      spike.parts->empty() ? 1 : static_cast<std::uint64_t>(spike.parts->rbegin()->first) + 1;
  for (const auto& entry : piece.stories) {
    if (next > kMaxId)
      break;
    out.emplace(entry.first, static_cast<std::uint32_t>(next++));
  }
  return out;
}

// Points the paragraph's text-box references at the renumbered stories. A reference to one of the
// piece's stories that found no id is cleared, so that it cannot name an unrelated story of the
// Spike; references to anything else stay.
void rewrite_refs(Paragraph& p, const std::map<std::uint32_t, std::uint32_t>& ids, const Fragment& piece) {
  bool changed = false;
  p.for_each_text_box_ref([&](std::optional<std::uint32_t>& ref) {
    if (auto it = ids.find(*ref); it != ids.end()) {
      if (it->second != *ref)
        changed = true;
      ref = it->second;
    } else if (piece.stories.contains(*ref)) {
      ref.reset();
      changed = true;
    }
  });
  if (changed)
    p.renew_stamp();
}

}  // namespace

void Spike::append(Document& spike, Fragment piece) {
  if (piece.blocks.empty())
    return;

  const Paragraph* last = piece.blocks.back().para();
  if (piece.blocks.size() == 1 || !last || !last->text.empty()) {
    Paragraph closing;
    if (last)
      closing.props = last->props;
    piece.blocks.emplace_back(std::move(closing));
  }

  const auto ids = renumbering(spike, piece);
  for (Block& b : piece.blocks)
    b.for_each_paragraph_mut([&](Paragraph& p) { rewrite_refs(p, ids, piece); });

  for (auto& [old_id, part] : piece.stories) {
    for (std::size_t i = 0; i < part.blocks.size(); ++i)
      part.blocks.block_mut(i).for_each_paragraph_mut([&](Paragraph& p) { rewrite_refs(p, ids, piece); });
    if (auto it = ids.find(old_id); it != ids.end())
      spike.parts.mut()[it->second] = std::move(part);
  }

  BlockList& body = spike.body;
  if (body.size() >= 2) {
    const Paragraph* tail = body.back()->para();
    if (tail && tail->text.empty())
      body.erase(body.size() - 1);
  }
  for (Block& b : piece.blocks)
    body.push_back(make_block(std::move(b)));
}

}  // namespace scrivlane_doc
