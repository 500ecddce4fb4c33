#include "lib/ui/keymap.h"

#include <algorithm>
#include <cctype>

namespace ui {

// ---- keystrokes

namespace {

bool set_modifier(Modifiers& m, std::string_view name) {
  if (name == "ctrl" || name == "control" || name == "secondary")
    return m.control = true;
  if (name == "alt" || name == "option")
    return m.alt = true;
  if (name == "shift")
    return m.shift = true;
  if (name == "cmd" || name == "platform" || name == "super" || name == "win")
    return m.platform = true;
  if (name == "fn" || name == "function")
    return m.function = true;
  return false;
}

std::string lower(std::string_view s) {
  std::string out(s);
  for (auto& c : out)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::vector<std::string_view> split_spaces(std::string_view text) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ' ')
      ++i;
    std::size_t j = i;
    while (j < text.size() && text[j] != ' ')
      ++j;
    if (j > i)
      out.push_back(text.substr(i, j - i));
    i = j;
  }
  return out;
}

}  // namespace

std::optional<Keystroke> Keystroke::parse(std::string_view text, std::string* error) {
  Keystroke k;
  std::string_view rest = text;
  // Every "-" after a non-empty component separates; a trailing "-" is the minus key.
  for (;;) {
    const auto dash = rest.find('-');
    if (dash == std::string_view::npos || dash == 0)
      break;
    if (dash + 1 == rest.size())
      break;  // "shift-" is not a key
    const std::string name = lower(rest.substr(0, dash));
    if (!set_modifier(k.modifiers, name)) {
      if (error)
        *error = "unknown modifier `" + name + "` in `" + std::string(text) + "`";
      return std::nullopt;
    }
    rest = rest.substr(dash + 1);
  }
  if (rest.empty() || (rest.size() > 1 && rest.back() == '-')) {
    if (error)
      *error = "missing key in `" + std::string(text) + "`";
    return std::nullopt;
  }
  k.key = rest.size() == 1 ? std::string(rest) : lower(rest);
  return k;
}

std::string Keystroke::unparse() const {
  std::string out;
  if (modifiers.control)
    out += "ctrl-";
  if (modifiers.alt)
    out += "alt-";
  if (modifiers.shift)
    out += "shift-";
  if (modifiers.platform)
    out += "platform-";
  if (modifiers.function)
    out += "fn-";
  return out + key;
}

std::string keystroke_label(const Keystroke& k) {
  std::string out;
  if (k.modifiers.control)
    out += "Ctrl+";
  if (k.modifiers.alt)
    out += "Alt+";
  if (k.modifiers.shift)
    out += "Shift+";
  if (k.modifiers.platform)
    out += "Win+";
  if (k.modifiers.function)
    out += "Fn+";
  std::string key = k.key;
  if (key.size() == 1) {
    key[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(key[0])));
  } else if (!key.empty()) {
    key[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(key[0])));
  }
  return out + key;
}

bool Keymap::keystroke_matches(const Keystroke& b, const Keystroke& typed) {
  // By key and modifiers.
  if (b.key == typed.key && b.modifiers == typed.modifiers)
    return true;
  // By the produced character: the shift that produced a digit or a sign is
  // part of it (a shifted letter stays a letter with shift).
  if (typed.key_char && b.key == *typed.key_char) {
    if (b.modifiers == typed.modifiers)
      return true;
    Modifiers without_shift = typed.modifiers;
    without_shift.shift = false;
    const std::string& ch = *typed.key_char;
    const bool letter = ch.size() == 1 && std::isalpha(static_cast<unsigned char>(ch[0]));
    if (typed.modifiers.shift && !b.modifiers.shift && b.modifiers == without_shift && !letter)
      return true;
  }
  // Digits by position, for layouts whose digit row types other characters.
  if (typed.position && b.key == *typed.position && b.key.size() == 1 &&
      std::isdigit(static_cast<unsigned char>(b.key[0])) && typed.key != b.key &&
      b.modifiers == typed.modifiers) {
    return true;
  }
  return false;
}

// ---- contexts

std::optional<KeyContext> KeyContext::parse(std::string_view text, std::string* error) {
  KeyContext c;
  for (auto word : split_spaces(text)) {
    for (char ch : word) {
      if (!std::isalnum(static_cast<unsigned char>(ch)) && ch != '_' && ch != '-') {
        if (error)
          *error = "invalid key context `" + std::string(text) + "`";
        return std::nullopt;
      }
    }
    c.names.emplace_back(word);
  }
  if (c.names.empty()) {
    if (error)
      *error = "empty key context";
    return std::nullopt;
  }
  return c;
}

bool KeyContext::contains(std::string_view name) const {
  return std::find(names.begin(), names.end(), name) != names.end();
}

struct ContextPredicate::Node {
  enum class Op { Ident, Not, And, Or, Child } op;
  std::string ident;
  std::shared_ptr<const Node> a, b;

  // Tests the innermost context of stack[0..end).
  bool eval(const std::vector<const KeyContext*>& stack, std::size_t end) const {
    if (end == 0)
      return false;
    switch (op) {
      case Op::Ident:
        return stack[end - 1]->contains(ident);
      case Op::Not:
        return !a->eval(stack, end);
      case Op::And:
        return a->eval(stack, end) && b->eval(stack, end);
      case Op::Or:
        return a->eval(stack, end) || b->eval(stack, end);
      case Op::Child:
        if (!b->eval(stack, end))
          return false;
        for (std::size_t i = end - 1; i > 0; --i)
          if (a->eval(stack, i))
            return true;
        return false;
    }
    return false;
  }
};

namespace {

struct PredicateParser {
  std::string_view s;
  std::size_t i = 0;
  std::string error;

  void skip() {
    while (i < s.size() && s[i] == ' ')
      ++i;
  }
  bool eat(std::string_view tok) {
    skip();
    if (s.substr(i, tok.size()) == tok) {
      i += tok.size();
      return true;
    }
    return false;
  }
  using P = std::shared_ptr<const ContextPredicate::Node>;
  using Op = ContextPredicate::Node::Op;
  P make(Op op, P a, P b = nullptr, std::string ident = {}) {
    auto n = std::make_shared<ContextPredicate::Node>();
    n->op = op;
    n->a = std::move(a);
    n->b = std::move(b);
    n->ident = std::move(ident);
    return n;
  }
  P child() { return chain(&PredicateParser::orr, ">", Op::Child); }
  // A left-associative chain of `next` joined by `token`.
  P chain(P (PredicateParser::*next)(), std::string_view token, Op op) {
    P left = (this->*next)();
    while (left && eat(token)) {
      P right = (this->*next)();
      if (!right)
        return nullptr;
      left = make(op, left, right);
    }
    return left;
  }
  P orr() { return chain(&PredicateParser::andd, "||", Op::Or); }
  P andd() { return chain(&PredicateParser::unary, "&&", Op::And); }
  P unary() {
    if (eat("!")) {
      P inner = unary();
      return inner ? make(Op::Not, inner) : nullptr;
    }
    if (eat("(")) {
      P inner = child();
      if (!inner || !eat(")")) {
        error = "missing `)`";
        return nullptr;
      }
      return inner;
    }
    skip();
    std::size_t j = i;
    while (j < s.size() && (std::isalnum(static_cast<unsigned char>(s[j])) || s[j] == '_' || s[j] == '-'))
      ++j;
    if (j == i) {
      error = "expected a context name";
      return nullptr;
    }
    std::string ident(s.substr(i, j - i));
    i = j;
    return make(Op::Ident, nullptr, nullptr, std::move(ident));
  }
};

}  // namespace

std::optional<ContextPredicate> ContextPredicate::parse(std::string_view text, std::string* error) {
  PredicateParser p{text, 0, {}};
  auto root = p.child();
  p.skip();
  if (!root || p.i != text.size()) {
    if (error)
      *error = "invalid key context `" + std::string(text) + "`" + (p.error.empty() ? "" : ": " + p.error);
    return std::nullopt;
  }
  ContextPredicate out;
  out.root_ = std::move(root);
  return out;
}

bool ContextPredicate::eval(const std::vector<const KeyContext*>& stack) const {
  return root_ && root_->eval(stack, stack.size());
}

// ---- actions

ActionRegistry& ActionRegistry::global() {
  static ActionRegistry registry;
  return registry;
}

void ActionRegistry::add(ActionInfo info) {
  for (const auto& alias : info.deprecated_aliases)
    aliases_[alias] = info.name;
  by_name_[info.name] = std::move(info);
}

const ActionInfo* ActionRegistry::find(std::string_view name) const {
  if (auto it = by_name_.find(name); it != by_name_.end())
    return &it->second;
  if (auto it = aliases_.find(name); it != aliases_.end())
    return find(it->second);
  return nullptr;
}

std::expected<std::unique_ptr<Action>, std::string> ActionRegistry::build(std::string_view name,
                                                                          std::string_view json) const {
  const ActionInfo* info = find(name);
  if (!info)
    return std::unexpected("no action named " + std::string(name));
  return info->build(json);
}

std::vector<std::string> ActionRegistry::names() const {
  std::vector<std::string> out;
  for (const auto& [name, info] : by_name_)
    out.push_back(name);
  return out;
}

// ---- keymap

std::expected<void, std::string> Keymap::add_bindings(const std::vector<BindingSpec>& batch) {
  std::vector<KeyBinding> parsed;
  for (const auto& spec : batch) {
    KeyBinding b;
    for (auto part : split_spaces(spec.keystrokes)) {
      std::string error;
      auto k = Keystroke::parse(part, &error);
      if (!k)
        return std::unexpected("invalid key binding `" + spec.keystrokes + "`: " + error);
      b.keystrokes.push_back(*k);
    }
    if (b.keystrokes.empty())
      return std::unexpected("invalid key binding `" + spec.keystrokes + "`: empty");
    if (!spec.context.empty()) {
      std::string error;
      b.predicate = ContextPredicate::parse(spec.context, &error);
      if (!b.predicate)
        return std::unexpected(error);
    }
    b.context_text = spec.context;
    b.action = spec.action;
    parsed.push_back(std::move(b));
  }
  for (auto& b : parsed) {
    b.order = next_order_++;
    bindings_.push_back(std::move(b));
  }
  return {};
}

int Keymap::context_depth(const KeyBinding& b, const std::vector<KeyContext>& contexts) const {
  if (!b.predicate)
    return -1;
  std::vector<const KeyContext*> stack;
  for (const auto& c : contexts)
    stack.push_back(&c);
  for (int d = static_cast<int>(contexts.size()); d > 0; --d) {
    stack.resize(static_cast<std::size_t>(d));
    if (b.predicate->eval(stack))
      return d - 1;
  }
  return -2;  // never matches here
}

std::vector<KeyMatch> Keymap::match(const std::vector<Keystroke>& typed,
                                    const std::vector<KeyContext>& contexts,
                                    bool* pending) const {
  std::vector<KeyMatch> out;
  if (pending)
    *pending = false;
  for (const auto& b : bindings_) {
    if (b.keystrokes.size() < typed.size())
      continue;
    bool prefix = true;
    for (std::size_t i = 0; i < typed.size() && prefix; ++i)
      prefix = keystroke_matches(b.keystrokes[i], typed[i]);
    if (!prefix)
      continue;
    const int depth = context_depth(b, contexts);
    if (depth == -2)
      continue;
    if (b.keystrokes.size() == typed.size()) {
      out.push_back(KeyMatch{&b, depth});
    } else if (pending) {
      *pending = true;
    }
  }
  std::stable_sort(out.begin(), out.end(), [](const KeyMatch& a, const KeyMatch& b) {
    if (a.depth != b.depth)
      return a.depth > b.depth;
    return a.binding->order > b.binding->order;
  });
  return out;
}

std::vector<const KeyBinding*> Keymap::bindings_for_action(const Action& action,
                                                           const std::vector<KeyContext>& contexts) const {
  std::vector<std::pair<int, const KeyBinding*>> found;
  for (const auto& b : bindings_) {
    if (!b.action || !b.action->equals(action))
      continue;
    const int depth = context_depth(b, contexts);
    if (depth != -2)
      found.emplace_back(depth, &b);
  }
  std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
    if (a.first != b.first)
      return a.first > b.first;
    return a.second->order > b.second->order;
  });
  std::vector<const KeyBinding*> out;
  for (auto& [d, b] : found)
    out.push_back(b);
  return out;
}

const KeyBinding* Keymap::highest_binding_for_action(const Action& action) const {
  for (auto it = bindings_.rbegin(); it != bindings_.rend(); ++it)
    if (it->action && it->action->equals(action))
      return &*it;
  return nullptr;
}

}  // namespace ui
