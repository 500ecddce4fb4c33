#include <QAccessible>
#include <QAccessibleObject>
#include <QGuiApplication>
#include <QWindow>
#include <cmath>
#include <memory>
#include <unordered_map>

#include "lib/ui/detail/accessibility.h"
#include "lib/ui/window.h"

namespace ui::detail {
namespace {

constexpr std::uint32_t kNone = AccessibleTree::kNone;

class Bridge;

std::unordered_map<const QObject*, std::unique_ptr<Bridge>>& bridges() {
  static std::unordered_map<const QObject*, std::unique_ptr<Bridge>> all;
  return all;
}

void (*event_sink)(QAccessibleEvent*) = nullptr;

bool listening() {
  return event_sink || QAccessible::isActive();
}

void announce(QAccessibleEvent& event) {
  if (event_sink) {
    event_sink(&event);
  } else {
    QAccessible::updateAccessibility(&event);
  }
}

Bridge* bridge_of(const QObject* object) {
  auto it = bridges().find(object);
  return it == bridges().end() ? nullptr : it->second.get();
}

QAccessible::Role qt_role(Role role) {
  switch (role) {
    case Role::Button:
    case Role::Switch:
      return QAccessible::Button;  // a switch is a checkable button
    case Role::TabList:
      return QAccessible::PageTabList;
    case Role::Tab:
      return QAccessible::PageTab;
    case Role::Group:
      return QAccessible::Grouping;
    case Role::MenuItem:
      return QAccessible::MenuItem;
    case Role::CheckBox:
      return QAccessible::CheckBox;
    case Role::TextField:
      return QAccessible::EditableText;
    case Role::Slider:
      return QAccessible::Slider;
    case Role::List:
      return QAccessible::List;
    case Role::ListItem:
      return QAccessible::ListItem;
    case Role::Dialog:
      return QAccessible::Dialog;
    case Role::Menu:
      return QAccessible::PopupMenu;
  }
  return QAccessible::Client;
}

// The text assistive technology is given of a field: a masked one shows one bullet per
// character, as it is drawn.
QString exposed_text(const AccessibleText& t) {
  if (!t.masked)
    return QString::fromStdString(t.value);
  const QString text = QString::fromStdString(t.value);
  return QString(static_cast<qsizetype>(text.toUcs4().size()), QChar(0x2022));
}

// A byte offset into the field's UTF-8 text as an offset into the exposed text.
int exposed_offset(const AccessibleText& t, std::size_t byte) {
  byte = std::min(byte, t.value.size());
  // An offset inside a character counts from the character's start.
  while (byte > 0 && byte < t.value.size() && (static_cast<unsigned char>(t.value[byte]) & 0xC0) == 0x80)
    --byte;
  const std::string_view head = std::string_view(t.value).substr(0, byte);
  const QString text = QString::fromUtf8(head.data(), static_cast<qsizetype>(head.size()));
  return static_cast<int>(t.masked ? text.toUcs4().size() : text.size());
}

// Holds the window and the element's key, never the element: every look-up
// goes to the window's last frame, so a stale interface only stops being valid.
class ElementInterface final : public QAccessibleInterface,
                               public QAccessibleActionInterface,
                               public QAccessibleValueInterface,
                               public QAccessibleTextInterface {
 public:
  ElementInterface(QWindow* qwindow, std::uint64_t key) : qwindow_(qwindow), key_(key) {}

  bool isValid() const override { return node() != kNone; }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return qwindow_; }
  QAccessibleInterface* parent() const override;
  QAccessibleInterface* child(int index) const override;
  int childCount() const override;
  int indexOfChild(const QAccessibleInterface* child) const override;
  QAccessibleInterface* childAt(int x, int y) const override;
  QString text(QAccessible::Text t) const override;
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override;
  QAccessible::Role role() const override;
  QAccessible::State state() const override;
  void* interface_cast(QAccessible::InterfaceType type) override;

  QStringList actionNames() const override;
  void doAction(const QString& name) override;
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

  // A slider's number.
  QVariant currentValue() const override;
  void setCurrentValue(const QVariant& value) override;
  QVariant maximumValue() const override;
  QVariant minimumValue() const override;
  QVariant minimumStepSize() const override;

  // A field's text, caret and selection, as it was drawn last. Assistive technology reads them;
  // caret, selection and text change through the keyboard, as for everyone.
  void selection(int index, int* start, int* end) const override;
  int selectionCount() const override;
  void addSelection(int, int) override {}
  void removeSelection(int) override {}
  void setSelection(int, int, int) override {}
  int cursorPosition() const override;
  void setCursorPosition(int) override {}
  QString text(int start, int end) const override;
  int characterCount() const override;
  QRect characterRect(int) const override { return {}; }
  int offsetAtPoint(const QPoint&) const override { return -1; }
  void scrollToSubstring(int, int) override {}
  QString attributes(int offset, int* start, int* end) const override;

  std::uint64_t key() const { return key_; }
  std::uint32_t node() const;
  // The node's record, when it is still drawn.
  const AccessibleNode* drawn() const;

 private:
  QWindow* qwindow_;
  std::uint64_t key_;
};

class Bridge final : public AccessibilityObserver {
 public:
  Bridge(QWindow& qwindow, Window& window) : qwindow_(qwindow), window_(window) {
    window_.set_accessibility_observer(this);
  }
  ~Bridge() override {
    window_.set_accessibility_observer(nullptr);
    for (const auto& [key, known] : interfaces_)
      QAccessible::deleteAccessibleInterface(known.id);
  }

  Window& window() const { return window_; }
  const AccessibleTree& tree() const { return window_.accessible_tree(); }
  QAccessibleInterface* root() const { return QAccessible::queryAccessibleInterface(&qwindow_); }

  // One interface per element for as long as it is drawn, so that assistive
  // technology keeps its handle from frame to frame.
  QAccessibleInterface* interface_for(std::uint32_t node) {
    if (node == kNone)
      return nullptr;
    const std::uint64_t key = tree()[node].key;
    if (auto it = interfaces_.find(key); it != interfaces_.end()) {
      if (auto* iface = QAccessible::accessibleInterface(it->second.id))
        return iface;
      interfaces_.erase(it);
    }
    auto* iface = new ElementInterface(&qwindow_, key);
    Known known{QAccessible::registerAccessibleInterface(iface), iface->state(),
                iface->text(QAccessible::Name)};
    remember_content(tree()[node], known);
    interfaces_.emplace(key, std::move(known));
    return iface;
  }

  QRect to_screen(const Bounds& b) const {
    const QPointF top_left = qwindow_.mapToGlobal(QPointF(b.left(), b.top()));
    return {QPoint(static_cast<int>(std::lround(top_left.x())), static_cast<int>(std::lround(top_left.y()))),
            QSize(static_cast<int>(std::lround(b.size.width)), static_cast<int>(std::lround(b.size.height)))};
  }
  Point from_screen(int x, int y) const {
    const QPointF p = qwindow_.mapFromGlobal(QPointF(x, y));
    return {static_cast<float>(p.x()), static_cast<float>(p.y())};
  }

  void frame_drawn(bool focus_moved) override {
    if (!interfaces_.empty())
      follow_known();
    if (!focus_moved || !listening())
      return;
    if (auto* focused = interface_for(window_.focused_accessible())) {
      QAccessibleEvent event(focused, QAccessible::Focus);
      announce(event);
    }
  }
  void window_closing() override { detach_accessibility(qwindow_); }

 private:
  // An interface handed out, with what assistive technology was last told of it.
  struct Known {
    QAccessible::Id id;
    QAccessible::State state;
    QString name;
    std::optional<double> value;
    QString text;
    int caret = 0;
    int anchor = 0;
  };

  // Only the elements assistive technology has asked about are followed: those
  // no longer drawn lose their interfaces, the others report changed states and names.
  void follow_known() {
    const bool tell = listening();
    for (auto it = interfaces_.begin(); it != interfaces_.end();) {
      auto* iface = QAccessible::accessibleInterface(it->second.id);
      if (!iface || tree().find(it->first) == kNone) {
        if (iface && tell) {
          QAccessibleEvent event(iface, QAccessible::ObjectDestroyed);
          announce(event);
        }
        QAccessible::deleteAccessibleInterface(it->second.id);
        it = interfaces_.erase(it);
        continue;
      }
      Known& known = it->second;
      const QAccessible::State now = iface->state();
      QAccessible::State changed;
      changed.checked = now.checked != known.state.checked;
      changed.selected = now.selected != known.state.selected;
      changed.disabled = now.disabled != known.state.disabled;
      known.state = now;
      if (tell && (changed.checked || changed.selected || changed.disabled)) {
        QAccessibleStateChangeEvent event(iface, changed);
        announce(event);
      }
      QString name = iface->text(QAccessible::Name);
      if (name != known.name) {
        known.name = std::move(name);
        if (tell) {
          QAccessibleEvent event(iface, QAccessible::NameChanged);
          announce(event);
        }
      }
      const Known before = known;
      remember_content(tree()[tree().find(it->first)], known);
      if (tell)
        tell_content_changes(iface, before, known);
      ++it;
    }
  }

  static void remember_content(const AccessibleNode& n, Known& known) {
    if (n.info.value)
      known.value = n.info.value->current;
    if (const auto& t = n.info.text) {
      known.text = exposed_text(*t);
      known.caret = exposed_offset(*t, t->caret);
      known.anchor = exposed_offset(*t, t->anchor);
    }
  }
  static void tell_content_changes(QAccessibleInterface* iface, const Known& before, const Known& now) {
    if (now.value != before.value && now.value) {
      QAccessibleValueChangeEvent event(iface, *now.value);
      announce(event);
    }
    if (now.text != before.text) {
      QAccessibleTextUpdateEvent event(iface, 0, before.text, now.text);
      announce(event);
    }
    if (now.caret != before.caret) {
      QAccessibleTextCursorEvent event(iface, now.caret);
      announce(event);
    }
    if ((now.caret != now.anchor || before.caret != before.anchor) &&
        (now.caret != before.caret || now.anchor != before.anchor)) {
      QAccessibleTextSelectionEvent event(iface, std::min(now.caret, now.anchor),
                                          std::max(now.caret, now.anchor));
      announce(event);
    }
  }

  QWindow& qwindow_;
  Window& window_;
  std::unordered_map<std::uint64_t, Known> interfaces_;
};

// The window itself: the root of its elements.
class WindowInterface final : public QAccessibleObject {
 public:
  explicit WindowInterface(QWindow* qwindow) : QAccessibleObject(qwindow), qwindow_(qwindow) {}

  QWindow* window() const override { return qwindow_; }
  QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(qApp); }
  int childCount() const override {
    const Bridge* b = bridge_of(qwindow_);
    return b ? static_cast<int>(b->tree().child_count(kNone)) : 0;
  }
  QAccessibleInterface* child(int index) const override {
    Bridge* b = bridge_of(qwindow_);
    if (!b || index < 0)
      return nullptr;
    return b->interface_for(b->tree().child(kNone, static_cast<std::uint32_t>(index)));
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    const auto* e = dynamic_cast<const ElementInterface*>(child);
    const Bridge* b = bridge_of(qwindow_);
    if (!e || !b || e->window() != qwindow_)
      return -1;
    const std::uint32_t n = e->node();
    if (n == kNone || b->tree()[n].parent != kNone)
      return -1;
    return static_cast<int>(b->tree()[n].index_in_parent);
  }
  QAccessibleInterface* focusChild() const override {
    Bridge* b = bridge_of(qwindow_);
    return b ? b->interface_for(b->window().focused_accessible()) : nullptr;
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    Bridge* b = bridge_of(qwindow_);
    return b ? b->interface_for(b->tree().node_at(kNone, b->from_screen(x, y))) : nullptr;
  }
  QString text(QAccessible::Text t) const override {
    return t == QAccessible::Name ? qwindow_->title() : QString();
  }
  QRect rect() const override { return {qwindow_->mapToGlobal(QPoint(0, 0)), qwindow_->size()}; }
  QAccessible::Role role() const override { return QAccessible::Window; }
  QAccessible::State state() const override {
    QAccessible::State s;
    s.active = qwindow_->isActive();
    s.focused = s.active;
    s.invisible = !qwindow_->isVisible();
    return s;
  }

 private:
  QWindow* qwindow_;
};

QAccessibleInterface* window_factory(const QString&, QObject* object) {
  return bridge_of(object) ? new WindowInterface(static_cast<QWindow*>(object)) : nullptr;
}

std::uint32_t ElementInterface::node() const {
  const Bridge* b = bridge_of(qwindow_);
  return b ? b->tree().find(key_) : kNone;
}

QAccessibleInterface* ElementInterface::parent() const {
  Bridge* b = bridge_of(qwindow_);
  const std::uint32_t n = node();
  if (!b || n == kNone)
    return nullptr;
  const std::uint32_t p = b->tree()[n].parent;
  return p == kNone ? b->root() : b->interface_for(p);
}

QAccessibleInterface* ElementInterface::child(int index) const {
  Bridge* b = bridge_of(qwindow_);
  const std::uint32_t n = node();
  if (!b || n == kNone || index < 0)
    return nullptr;
  return b->interface_for(b->tree().child(n, static_cast<std::uint32_t>(index)));
}

int ElementInterface::childCount() const {
  const std::uint32_t n = node();
  return n == kNone ? 0 : static_cast<int>(bridge_of(qwindow_)->tree().child_count(n));
}

int ElementInterface::indexOfChild(const QAccessibleInterface* child) const {
  const auto* e = dynamic_cast<const ElementInterface*>(child);
  const std::uint32_t n = node();
  if (!e || n == kNone || e->qwindow_ != qwindow_)
    return -1;
  const std::uint32_t c = e->node();
  const AccessibleTree& tree = bridge_of(qwindow_)->tree();
  return c != kNone && tree[c].parent == n ? static_cast<int>(tree[c].index_in_parent) : -1;
}

QAccessibleInterface* ElementInterface::childAt(int x, int y) const {
  Bridge* b = bridge_of(qwindow_);
  const std::uint32_t n = node();
  return n == kNone ? nullptr : b->interface_for(b->tree().node_at(n, b->from_screen(x, y)));
}

const AccessibleNode* ElementInterface::drawn() const {
  const std::uint32_t n = node();
  return n == kNone ? nullptr : &bridge_of(qwindow_)->tree()[n];
}

QString ElementInterface::text(QAccessible::Text t) const {
  const AccessibleNode* e = drawn();
  if (!e)
    return {};
  if (t == QAccessible::Name)
    return QString::fromStdString(e->info.name);
  if (t == QAccessible::Value) {
    if (e->info.text)
      return exposed_text(*e->info.text);
    if (e->info.value)
      return QString::number(e->info.value->current);
  }
  return {};
}

void* ElementInterface::interface_cast(QAccessible::InterfaceType type) {
  const AccessibleNode* e = drawn();
  switch (type) {
    case QAccessible::ActionInterface:
      return static_cast<QAccessibleActionInterface*>(this);
    case QAccessible::ValueInterface:
      return e && e->info.value ? static_cast<QAccessibleValueInterface*>(this) : nullptr;
    case QAccessible::TextInterface:
      return e && e->info.text ? static_cast<QAccessibleTextInterface*>(this) : nullptr;
    default:
      return nullptr;
  }
}

QVariant ElementInterface::currentValue() const {
  const AccessibleNode* e = drawn();
  return e && e->info.value ? QVariant(e->info.value->current) : QVariant();
}

QVariant ElementInterface::maximumValue() const {
  const AccessibleNode* e = drawn();
  return e && e->info.value ? QVariant(e->info.value->maximum) : QVariant();
}

QVariant ElementInterface::minimumValue() const {
  const AccessibleNode* e = drawn();
  return e && e->info.value ? QVariant(e->info.value->minimum) : QVariant();
}

QVariant ElementInterface::minimumStepSize() const {
  const AccessibleNode* e = drawn();
  return e && e->info.value ? QVariant(e->info.value->step) : QVariant();
}

void ElementInterface::setCurrentValue(const QVariant& value) {
  const std::uint32_t n = node();
  bool ok = false;
  const double v = value.toDouble(&ok);
  if (n == kNone || !ok || !std::isfinite(v))
    return;
  bridge_of(qwindow_)->window().set_accessible_value(n, v);
}

void ElementInterface::selection(int index, int* start, int* end) const {
  *start = *end = 0;
  const AccessibleNode* e = drawn();
  if (index != 0 || !e || !e->info.text)
    return;
  const int caret = exposed_offset(*e->info.text, e->info.text->caret);
  const int anchor = exposed_offset(*e->info.text, e->info.text->anchor);
  *start = std::min(caret, anchor);
  *end = std::max(caret, anchor);
}

int ElementInterface::selectionCount() const {
  const AccessibleNode* e = drawn();
  return e && e->info.text && e->info.text->caret != e->info.text->anchor ? 1 : 0;
}

int ElementInterface::cursorPosition() const {
  const AccessibleNode* e = drawn();
  return e && e->info.text ? exposed_offset(*e->info.text, e->info.text->caret) : 0;
}

QString ElementInterface::text(int start, int end) const {
  const AccessibleNode* e = drawn();
  if (!e || !e->info.text)
    return {};
  const QString all = exposed_text(*e->info.text);
  start = std::clamp(start, 0, static_cast<int>(all.size()));
  end = end < 0 ? static_cast<int>(all.size()) : std::clamp(end, start, static_cast<int>(all.size()));
  return all.mid(start, end - start);
}

int ElementInterface::characterCount() const {
  const AccessibleNode* e = drawn();
  return e && e->info.text ? static_cast<int>(exposed_text(*e->info.text).size()) : 0;
}

QString ElementInterface::attributes(int offset, int* start, int* end) const {
  // One run without attributes covers the whole text.
  *start = 0;
  *end = characterCount();
  (void)offset;
  return {};
}

QRect ElementInterface::rect() const {
  const std::uint32_t n = node();
  if (n == kNone)
    return {};
  const Bridge* b = bridge_of(qwindow_);
  return b->to_screen(b->tree()[n].bounds);
}

QAccessible::Role ElementInterface::role() const {
  const std::uint32_t n = node();
  return n == kNone ? QAccessible::NoRole : qt_role(bridge_of(qwindow_)->tree()[n].info.role);
}

QAccessible::State ElementInterface::state() const {
  QAccessible::State s;
  const std::uint32_t n = node();
  if (n == kNone) {
    s.invalid = true;
    return s;
  }
  const Bridge* b = bridge_of(qwindow_);
  const AccessibleNode& e = b->tree()[n];
  s.disabled = e.info.disabled;
  s.focusable = e.focus.has_value();
  s.focused = e.focus && b->window().focused() == e.focus;
  if (e.info.role == Role::Switch || e.info.toggled) {
    s.checkable = true;
    s.checked = e.info.toggled.value_or(false);
  }
  if (e.info.role == Role::CheckBox) {
    s.checkable = true;
    s.checked = e.info.toggled.value_or(false);
  }
  if (e.info.role == Role::Tab || e.info.role == Role::MenuItem || e.info.role == Role::ListItem)
    s.selectable = true;
  s.selected = e.info.selected;
  if (const auto& t = e.info.text) {
    s.editable = !t->read_only;
    s.readOnly = t->read_only;
    s.multiLine = t->multi_line;
    s.passwordEdit = t->masked;
    s.selectableText = !t->masked;
  }
  s.modal = e.info.modal;
  return s;
}

QStringList ElementInterface::actionNames() const {
  const std::uint32_t n = node();
  if (n == kNone)
    return {};
  const AccessibleNode& e = bridge_of(qwindow_)->tree()[n];
  if (e.info.disabled || !e.press)
    return {};
  return {QAccessibleActionInterface::pressAction()};
}

void ElementInterface::doAction(const QString& name) {
  const std::uint32_t n = node();
  if (n == kNone || name != QAccessibleActionInterface::pressAction())
    return;
  bridge_of(qwindow_)->window().press_accessible(n);
}

}  // namespace

void attach_accessibility(QWindow& qwindow, Window& window) {
  static const bool installed = [] {
    QAccessible::installFactory(window_factory);
    return true;
  }();
  (void)installed;
  detach_accessibility(qwindow);
  bridges().emplace(&qwindow, std::make_unique<Bridge>(qwindow, window));
  // A window that goes first takes its elements with it.
  QObject::connect(&qwindow, &QObject::destroyed,
                   [object = static_cast<const QObject*>(&qwindow)] { bridges().erase(object); });
}

void set_accessible_event_sink(void (*sink)(QAccessibleEvent*)) {
  event_sink = sink;
}

void detach_accessibility(QWindow& qwindow) {
  auto it = bridges().find(&qwindow);
  if (it == bridges().end())
    return;
  auto bridge = std::move(it->second);  // erased first: look-ups during teardown find nothing
  bridges().erase(it);
}

}  // namespace ui::detail
