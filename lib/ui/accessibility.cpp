#include "lib/ui/accessibility.h"

namespace ui {

void AccessibleTree::clear() {
  nodes_.clear();
  open_.clear();
  root_count_ = 0;
  if (indexed_)
    by_key_.clear();
  indexed_ = false;
}

void AccessibleTree::begin(Accessible info,
                           std::optional<std::uint64_t> id_key,
                           Bounds bounds,
                           std::optional<std::uint64_t> focus,
                           std::function<void(Window&, App&)> press) {
  const std::uint32_t parent = open_.empty() ? kNone : open_.back();
  std::uint32_t& siblings = parent == kNone ? root_count_ : nodes_[parent].child_count;
  AccessibleNode n;
  n.index_in_parent = siblings++;
  // Without an id of its own, a node is known by its place: the parent's key,
  // its index there and its role.
  if (id_key) {
    n.key = *id_key;
  } else {
    const std::uint64_t base = parent == kNone ? 0x6a09e667f3bcc909ULL : nodes_[parent].key;
    n.key = (base ^ (std::uint64_t{n.index_in_parent} << 8 | static_cast<std::uint64_t>(info.role))) *
            0x100000001b3ULL;
  }
  // Containers and fields are not named by what they show: a dialog would read out its whole
  // content as its name, a field its own text.
  const bool by_content = info.role == Role::Button || info.role == Role::Switch || info.role == Role::Tab ||
                          info.role == Role::MenuItem || info.role == Role::CheckBox ||
                          info.role == Role::ListItem;
  n.named_by_content = info.name.empty() && by_content;
  n.info = std::move(info);
  n.bounds = bounds;
  n.focus = focus;
  n.parent = parent;
  n.press = std::move(press);
  nodes_.push_back(std::move(n));
  open_.push_back(static_cast<std::uint32_t>(nodes_.size() - 1));
}

void AccessibleTree::end() {
  nodes_[open_.back()].end = static_cast<std::uint32_t>(nodes_.size());
  open_.pop_back();
}

void AccessibleTree::add_text(std::string_view text) {
  if (!collecting_text() || text.empty())
    return;
  std::string& name = nodes_[open_.back()].info.name;
  if (!name.empty())
    name += ' ';
  name += text;
}

std::uint32_t AccessibleTree::child_count(std::uint32_t parent) const {
  return parent == kNone ? root_count_ : nodes_[parent].child_count;
}

std::uint32_t AccessibleTree::child(std::uint32_t parent, std::uint32_t index) const {
  if (index >= child_count(parent))
    return kNone;
  std::uint32_t at = parent == kNone ? 0 : parent + 1;
  for (std::uint32_t i = 0; i < index; ++i)
    at = nodes_[at].end;
  return at;
}

std::uint32_t AccessibleTree::find(std::uint64_t key) const {
  if (!indexed_) {
    by_key_.reserve(nodes_.size());
    for (std::uint32_t i = 0; i < nodes_.size(); ++i)
      by_key_.emplace(nodes_[i].key, i);  // the first of equal keys
    indexed_ = true;
  }
  auto it = by_key_.find(key);
  return it == by_key_.end() ? kNone : it->second;
}

std::uint32_t AccessibleTree::node_at(std::uint32_t parent, Point p) const {
  // Later siblings are painted over earlier ones.
  for (std::uint32_t i = child_count(parent); i-- > 0;) {
    const std::uint32_t c = child(parent, i);
    if (!nodes_[c].bounds.contains(p))
      continue;
    const std::uint32_t deeper = node_at(c, p);
    return deeper == kNone ? c : deeper;
  }
  return kNone;
}

}  // namespace ui
