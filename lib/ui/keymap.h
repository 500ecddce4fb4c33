#pragma once

// Actions, key contexts and key bindings. Bindings are added in batches, in
// order. A keystroke is matched by key and modifiers, or by the character it
// produced (so `ctrl-*` and `ctrl-shift-8` both match Ctrl+Shift+8 on a US
// layout), or for digits by position (so `ctrl-1` works where the digit row
// types letters). Among matches, the binding whose context matched deepest in
// the focus path comes first; among equals, the one added later.

#include <expected>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "lib/ui/input.h"

namespace ui {

class Action {
 public:
  virtual ~Action() = default;
  virtual std::string_view name() const = 0;
  virtual std::unique_ptr<Action> clone() const = 0;
  // Unit actions are equal by type; actions with data compare their data.
  virtual bool equals(const Action& other) const = 0;
  std::type_index type() const { return typeid(*this); }
};

using ActionBuilder =
    std::function<std::expected<std::unique_ptr<Action>, std::string>(std::string_view json)>;

struct ActionInfo {
  std::string name;
  ActionBuilder build;  // from the JSON text of its arguments
  std::optional<std::string> json_schema;
  std::vector<std::string> deprecated_aliases;
  std::optional<std::string> deprecation_message;
  std::string documentation;
};

// The process-wide registry; actions register before main.
class ActionRegistry {
 public:
  static ActionRegistry& global();
  void add(ActionInfo info);
  const ActionInfo* find(std::string_view name) const;  // also by deprecated alias
  std::expected<std::unique_ptr<Action>, std::string> build(std::string_view name,
                                                            std::string_view json = "null") const;
  std::vector<std::string> names() const;

 private:
  std::map<std::string, ActionInfo, std::less<>> by_name_;
  std::map<std::string, std::string, std::less<>> aliases_;
};

// A unit action (no data). Declare with UI_ACTION(ns_name, Type, "ns::Type").
template <class Self>
class UnitAction : public Action {
 public:
  std::unique_ptr<Action> clone() const override { return std::make_unique<Self>(); }
  bool equals(const Action& other) const override { return other.type() == typeid(Self); }
};

namespace detail {
struct ActionRegistration {
  explicit ActionRegistration(ActionInfo info) { ActionRegistry::global().add(std::move(info)); }
};
}  // namespace detail

#define UI_ACTION(Type, qualified_name)                                                                    \
  struct Type final : ::ui::UnitAction<Type> {                                                             \
    static constexpr std::string_view kName = qualified_name;                                              \
    std::string_view name() const override { return kName; }                                               \
  };                                                                                                       \
  inline const ::ui::detail::ActionRegistration Type##_registration{                                       \
      ::ui::ActionInfo{std::string(qualified_name),                                                        \
                       [](std::string_view) -> std::expected<std::unique_ptr<::ui::Action>, std::string> { \
                         return std::make_unique<Type>();                                                  \
                       },                                                                                  \
                       {},                                                                                 \
                       {},                                                                                 \
                       {},                                                                                 \
                       {}}};

// The identifiers an element declares on its dispatch node ("Editor", "menu").
struct KeyContext {
  std::vector<std::string> names;
  static std::optional<KeyContext> parse(std::string_view text, std::string* error = nullptr);
  bool contains(std::string_view name) const;
};

// Identifiers, `!`, `&&`, `||`, parentheses and the descendant form `a > b`.
class ContextPredicate {
 public:
  static std::optional<ContextPredicate> parse(std::string_view text, std::string* error = nullptr);
  // `stack` runs from the root to the context being tested.
  bool eval(const std::vector<const KeyContext*>& stack) const;

  struct Node;

 private:
  std::shared_ptr<const Node> root_;
};

struct KeyBinding {
  std::vector<Keystroke> keystrokes;
  std::shared_ptr<const Action> action;
  std::optional<ContextPredicate> predicate;
  std::string context_text;
  std::size_t order = 0;
};

// How a binding is written in a batch.
struct BindingSpec {
  std::string keystrokes;  // "ctrl-k ctrl-s"
  std::shared_ptr<const Action> action;
  std::string context;  // empty: anywhere
};

struct KeyMatch {
  const KeyBinding* binding = nullptr;
  // Index into the context path of the node whose context matched (-1: global).
  int depth = -1;
};

class Keymap {
 public:
  // Adds a batch in order; the first unparsable keystroke or context fails the
  // batch with "invalid key binding ..." / "invalid key context ...".
  std::expected<void, std::string> add_bindings(const std::vector<BindingSpec>& batch);
  const std::vector<KeyBinding>& bindings() const { return bindings_; }
  void clear() { bindings_.clear(); }

  // `contexts` is the context path from the root to the focused node. `typed`
  // is the pending sequence plus the new keystroke. Full matches come back in
  // precedence order; `pending` is set when a longer binding starts with `typed`.
  std::vector<KeyMatch> match(const std::vector<Keystroke>& typed,
                              const std::vector<KeyContext>& contexts,
                              bool* pending) const;
  // The bindings of `action` usable in `contexts`, highest precedence first.
  std::vector<const KeyBinding*> bindings_for_action(const Action& action,
                                                     const std::vector<KeyContext>& contexts) const;
  // The highest-precedence binding of `action` regardless of context.
  const KeyBinding* highest_binding_for_action(const Action& action) const;

  // Whether a typed keystroke satisfies one written in a binding.
  static bool keystroke_matches(const Keystroke& binding, const Keystroke& typed);

 private:
  int context_depth(const KeyBinding& b, const std::vector<KeyContext>& contexts) const;
  std::vector<KeyBinding> bindings_;
  std::size_t next_order_ = 0;
};

// "ctrl-shift-8" as shown to users ("Ctrl+Shift+8").
std::string keystroke_label(const Keystroke& k);

}  // namespace ui
