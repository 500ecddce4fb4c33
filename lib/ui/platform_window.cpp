#include <QAccessible>
#include <QBackingStore>
#include <QCursor>
#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <cmath>

#include "lib/ui/detail/accessibility.h"
#include "lib/ui/detail/painter.h"
#include "lib/ui/detail/platform.h"
#include "lib/ui/detail/qt_keys.h"

namespace ui {
namespace {

Modifiers modifiers_of(Qt::KeyboardModifiers m) {
  Modifiers out;
  out.control = m & Qt::ControlModifier;
  out.alt = m & Qt::AltModifier;
  out.shift = m & Qt::ShiftModifier;
  out.platform = m & Qt::MetaModifier;
  return out;
}

std::optional<MouseButton> button_of(Qt::MouseButton b) {
  switch (b) {
    case Qt::LeftButton:
      return MouseButton::Left;
    case Qt::RightButton:
      return MouseButton::Right;
    case Qt::MiddleButton:
      return MouseButton::Middle;
    case Qt::BackButton:
      return MouseButton::Back;
    case Qt::ForwardButton:
      return MouseButton::Forward;
    default:
      return std::nullopt;
  }
}

// The name a key has on a US layout at this physical position (X11 keycodes
// are evdev codes + 8), for the digit and punctuation rows.
std::optional<std::string> position_of(quint32 scan) {
  static const char* const row[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "-", "="};
  if (scan >= 10 && scan <= 21)
    return row[scan - 10];
  switch (scan) {
    case 34:
      return "[";
    case 35:
      return "]";
    case 47:
      return ";";
    case 48:
      return "'";
    case 49:
      return "`";
    case 51:
      return "\\";
    case 59:
      return ",";
    case 60:
      return ".";
    case 61:
      return "/";
    default:
      return std::nullopt;
  }
}

std::string key_name(int key, const QString& text) {
  switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return "enter";
    case Qt::Key_Escape:
      return "escape";
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      return "tab";
    case Qt::Key_Backspace:
      return "backspace";
    case Qt::Key_Delete:
      return "delete";
    case Qt::Key_Insert:
      return "insert";
    case Qt::Key_Home:
      return "home";
    case Qt::Key_End:
      return "end";
    case Qt::Key_PageUp:
      return "pageup";
    case Qt::Key_PageDown:
      return "pagedown";
    case Qt::Key_Left:
      return "left";
    case Qt::Key_Right:
      return "right";
    case Qt::Key_Up:
      return "up";
    case Qt::Key_Down:
      return "down";
    case Qt::Key_Space:
      return "space";
    default:
      break;
  }
  if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
    return "f" + std::to_string(key - Qt::Key_F1 + 1);
  if (key >= Qt::Key_A && key <= Qt::Key_Z)
    return std::string(1, static_cast<char>('a' + (key - Qt::Key_A)));
  if (key > 0 && key < 0x110000 && QChar::isPrint(static_cast<char32_t>(key))) {
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(&key), 1).toLower().toStdString();
  }
  return text.toLower().toStdString();
}

Keystroke keystroke_of(const QKeyEvent* e) {
  return detail::keystroke_from_qt(e->key(), e->text(), e->modifiers(), e->nativeScanCode());
}

Qt::CursorShape shape_of(CursorStyle s) {
  switch (s) {
    case CursorStyle::Arrow:
      return Qt::ArrowCursor;
    case CursorStyle::PointingHand:
      return Qt::PointingHandCursor;
    case CursorStyle::IBeam:
      return Qt::IBeamCursor;
    case CursorStyle::OpenHand:
      return Qt::OpenHandCursor;
    case CursorStyle::ClosedHand:
      return Qt::ClosedHandCursor;
    case CursorStyle::ResizeLeftRight:
      return Qt::SizeHorCursor;
    case CursorStyle::ResizeUpDown:
      return Qt::SizeVerCursor;
    case CursorStyle::ResizeDiagonalNwSe:
      return Qt::SizeFDiagCursor;
    case CursorStyle::ResizeDiagonalNeSw:
      return Qt::SizeBDiagCursor;
    case CursorStyle::Move:
      return Qt::SizeAllCursor;
    case CursorStyle::NotAllowed:
      return Qt::ForbiddenCursor;
  }
  return Qt::ArrowCursor;
}

Qt::WindowFlags window_flags(const WindowOptions& o) {
  Qt::WindowFlags flags = Qt::Window;
  if (o.frameless)
    flags |= Qt::FramelessWindowHint;
  if (o.kind != WindowKind::Normal) {
    // A tool window has no taskbar entry; the hint keeps a click on it from
    // taking the focus.
    flags = Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus;
  }
  return flags;
}

class QtWindow final : public QWindow, public PlatformWindow {
 public:
  QtWindow(ui::Window& owner, const WindowOptions& o) : owner_(owner), store_(this) {
    setSurfaceType(QSurface::RasterSurface);
    setFlags(window_flags(o));
    if (o.parent) {
      // A parent closed meanwhile leaves the window on its own.
      if (auto* parent = owner.app().window(*o.parent); parent && parent->platform())
        setTransientParent(dynamic_cast<QWindow*>(parent->platform()));
    }
    setTitle(QString::fromStdString(o.title));
    if (o.min_size)
      setMinimumSize(QSize(static_cast<int>(o.min_size->width), static_cast<int>(o.min_size->height)));
    QRect geometry(0, 0, static_cast<int>(o.size.width), static_cast<int>(o.size.height));
    if (o.position) {
      geometry.moveTopLeft(QPoint(static_cast<int>(o.position->x), static_cast<int>(o.position->y)));
    } else if (auto* screen = QGuiApplication::primaryScreen()) {
      geometry.moveCenter(screen->availableGeometry().center());
    }
    setGeometry(geometry);
    apply_background(o.background);
    detail::attach_accessibility(*this, owner_);
    // Moving to a display of another scale changes the device pixels we draw.
    QObject::connect(this, &QWindow::screenChanged, this, [this](QScreen*) {
      owner_.set_viewport({static_cast<float>(width()), static_cast<float>(height())},
                          static_cast<float>(devicePixelRatio()));
    });
    // Held still this long, a touch or a pen press becomes a long press.
    hold_timer_.setSingleShot(true);
    hold_timer_.setInterval(500);
    QObject::connect(&hold_timer_, &QTimer::timeout, this, [this] {
      owner_.dispatch_long_press(
          LongPressEvent{{static_cast<float>(hold_at_.x()), static_cast<float>(hold_at_.y())},
                         LongPressEvent::Phase::Start});
      owner_.draw();
    });
    if (o.show)
      show();
    if (o.show && o.focus && o.kind == WindowKind::Normal)
      requestActivate();
  }

  // ---- PlatformWindow
  ~QtWindow() override { detail::detach_accessibility(*this); }
  QAccessibleInterface* accessibleRoot() const override {
    return QAccessible::queryAccessibleInterface(const_cast<QtWindow*>(this));
  }
  void request_frame() override { requestUpdate(); }
  void present() override {
    if (!isExposed())
      return;
    const QSize size = this->size();
    const QRect all(QPoint(), size);
    if (store_.size() != size) {
      store_.resize(size);
      repaint_all_ = true;
    }
    // Only what changed since the last frame is painted again, unless the
    // backing store is new or was shown anew.
    std::vector<Bounds> damage = owner_.damage();
    if (repaint_all_)
      damage.assign(1, Bounds{{0, 0}, {static_cast<float>(size.width()), static_cast<float>(size.height())}});
    if (damage.empty())
      return;
    QRegion region;
    for (const auto& b : damage)
      region += QRectF(b.left(), b.top(), b.size.width, b.size.height).toAlignedRect();
    store_.beginPaint(region);
    QPaintDevice* device = store_.paintDevice();
    const QColor clear =
        background_ == WindowBackground::Opaque ? QColor(Qt::white) : QColor(Qt::transparent);
    if (device->devType() == QInternal::Image) {
      detail::raster(*static_cast<QImage*>(device), owner_.display_list(),
                     static_cast<float>(devicePixelRatio()), damage, clear.rgba());
    } else {
      QPainter p(device);
      p.setClipRegion(region);
      p.setCompositionMode(QPainter::CompositionMode_Source);
      p.fillRect(all, clear);
      p.setCompositionMode(QPainter::CompositionMode_SourceOver);
      p.setRenderHint(QPainter::Antialiasing);
      detail::paint_display_list(p, owner_.display_list());
    }
    store_.endPaint();
    store_.flush(repaint_all_ ? QRegion(all) : region);
    repaint_all_ = false;
  }
  void set_title(const std::string& t) override { setTitle(QString::fromStdString(t)); }
  void minimize() override { showMinimized(); }
  void zoom() override {
    // Our own maximise: frameless windows on X11 cannot count on the window manager.
    if (maximized_) {
      maximized_ = false;
      setGeometry(restore_);
    } else if (auto* s = screen()) {
      restore_ = geometry();
      maximized_ = true;
      setGeometry(s->availableGeometry());
    }
  }
  bool is_maximized() const override { return maximized_ || (windowStates() & Qt::WindowMaximized); }
  void toggle_fullscreen() override {
    if (windowStates() & Qt::WindowFullScreen) {
      showNormal();
    } else {
      showFullScreen();
    }
  }
  bool is_fullscreen() const override { return windowStates() & Qt::WindowFullScreen; }
  void activate() override {
    if (windowStates() & Qt::WindowMinimized)
      showNormal();
    raise();
    requestActivate();
  }
  Bounds bounds() const override {
    const QRect g = geometry();
    return {{static_cast<float>(g.x()), static_cast<float>(g.y())},
            {static_cast<float>(g.width()), static_cast<float>(g.height())}};
  }
  void set_background(WindowBackground bg) override { apply_background(bg); }
  void start_move() override {
    if (startSystemMove())
      return;
    manual_ = Manual{0, last_press_, geometry()};
    have_manual_ = true;
  }
  void start_resize(int edges) override {
    Qt::Edges qt_edges;
    if (edges & 1)
      qt_edges |= Qt::TopEdge;
    if (edges & 2)
      qt_edges |= Qt::RightEdge;
    if (edges & 4)
      qt_edges |= Qt::BottomEdge;
    if (edges & 8)
      qt_edges |= Qt::LeftEdge;
    if (startSystemResize(qt_edges))
      return;
    manual_ = Manual{edges, last_press_, geometry()};
    have_manual_ = true;
  }
  void set_cursor(CursorStyle style) override {
    if (style == cursor_)
      return;
    cursor_ = style;
    setCursor(QCursor(shape_of(style)));
  }
  void close() override {
    closed_by_program_ = true;
    QWindow::close();
  }
  void update_input_method() override {
    if (isActive())
      QGuiApplication::inputMethod()->update(Qt::ImQueryAll);
  }
  void reset_input_method() override {
    if (isActive())
      QGuiApplication::inputMethod()->reset();
  }
  // The taskbar flash: the desktop's urgency hint.
  void flash() override { alert(0); }
  double refresh_interval_ms() const override {
    const qreal hz = screen() ? screen()->refreshRate() : 60;
    return 1000.0 / (hz > 1 ? hz : 60);
  }

 protected:
  bool event(QEvent* e) override {
    switch (e->type()) {
      case QEvent::UpdateRequest:
        owner_.draw();
        return true;
      case QEvent::Close:
        // Only the user's close is asked; ours goes through.
        if (!closed_by_program_ && !owner_.app().is_quitting() && !owner_.should_close()) {
          e->ignore();
          return true;
        }
        closing_ = true;
        if (!owner_.app().is_quitting())
          owner_.app().remove_window(owner_.handle());
        return QWindow::event(e);
      case QEvent::Leave:
        owner_.dispatch_mouse_exit();
        if (!closing_)
          owner_.draw();
        return QWindow::event(e);
      case QEvent::InputMethod:
        input_method_event(static_cast<QInputMethodEvent*>(e));
        return true;
      case QEvent::InputMethodQuery:
        input_method_query(static_cast<QInputMethodQueryEvent*>(e));
        return true;
      case QEvent::NativeGesture: {
        auto* g = static_cast<QNativeGestureEvent*>(e);
        if (g->gestureType() != Qt::ZoomNativeGesture)
          return QWindow::event(e);
        owner_.dispatch_pinch(
            PinchEvent{{static_cast<float>(g->position().x()), static_cast<float>(g->position().y())},
                       static_cast<float>(g->value()),
                       modifiers_of(g->modifiers())});
        owner_.draw();
        return true;
      }
      case QEvent::TouchBegin:
      case QEvent::TabletPress: {
        auto* pe = static_cast<QPointerEvent*>(e);
        if (pe->pointCount() == 0)
          return QWindow::event(e);
        hold_at_ = pe->point(0).position();
        hold_timer_.start();
        return QWindow::event(e);
      }
      case QEvent::TouchUpdate:
      case QEvent::TabletMove: {
        auto* pe = static_cast<QPointerEvent*>(e);
        if (pe->pointCount() > 0 && (pe->point(0).position() - hold_at_).manhattanLength() > 8)
          hold_timer_.stop();
        return QWindow::event(e);
      }
      case QEvent::TouchEnd:
      case QEvent::TouchCancel:
      case QEvent::TabletRelease:
        hold_timer_.stop();
        return QWindow::event(e);
      case QEvent::DragEnter:
      case QEvent::DragMove:
        static_cast<QDropEvent*>(e)->acceptProposedAction();
        return true;
      case QEvent::Drop: {
        auto* d = static_cast<QDropEvent*>(e);
        FileDropEvent drop;
        drop.position = {static_cast<float>(d->position().x()), static_cast<float>(d->position().y())};
        for (const QUrl& url : d->mimeData()->urls())
          if (url.isLocalFile())
            drop.paths.push_back(url.toLocalFile().toStdString());
        if (!drop.paths.empty())
          owner_.dispatch_file_drop(std::move(drop));
        d->acceptProposedAction();
        owner_.draw();
        return true;
      }
      default:
        return QWindow::event(e);
    }
  }
  void exposeEvent(QExposeEvent*) override {
    repaint_all_ = true;
    if (isExposed())
      owner_.draw(true);
  }
  void resizeEvent(QResizeEvent*) override {
    owner_.set_viewport({static_cast<float>(width()), static_cast<float>(height())},
                        static_cast<float>(devicePixelRatio()));
    if (isExposed())
      owner_.draw();
  }
  void focusInEvent(QFocusEvent*) override { owner_.set_active(true); }
  void focusOutEvent(QFocusEvent*) override { owner_.set_active(false); }

  void mousePressEvent(QMouseEvent* e) override {
    auto b = button_of(e->button());
    if (!b)
      return;
    // Moves and resizes we do ourselves start from here.
    last_press_ = e->position().toPoint();
    const Point p{static_cast<float>(e->position().x()), static_cast<float>(e->position().y())};
    owner_.dispatch_mouse_down(
        MouseDownEvent{*b, p, modifiers_of(e->modifiers()), owner_.click_count_for(p, *b)});
    owner_.draw();
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    if (have_manual_) {
      have_manual_ = false;
    }
    auto b = button_of(e->button());
    if (!b)
      return;
    const Point p{static_cast<float>(e->position().x()), static_cast<float>(e->position().y())};
    owner_.dispatch_mouse_up(MouseUpEvent{*b, p, modifiers_of(e->modifiers()), 1});
    if (!closing_)
      owner_.draw();
  }
  void mouseDoubleClickEvent(QMouseEvent*) override {}  // counted ourselves
  void mouseMoveEvent(QMouseEvent* e) override {
    if (have_manual_ && (e->buttons() & Qt::LeftButton)) {
      move_manually(e->position().toPoint());
      return;
    }
    MouseMoveEvent m;
    m.position = {static_cast<float>(e->position().x()), static_cast<float>(e->position().y())};
    if (e->buttons() & Qt::LeftButton)
      m.pressed_button = MouseButton::Left;
    else if (e->buttons() & Qt::RightButton)
      m.pressed_button = MouseButton::Right;
    m.modifiers = modifiers_of(e->modifiers());
    owner_.dispatch_mouse_move(m);
    owner_.draw();
  }
  void wheelEvent(QWheelEvent* e) override {
    ScrollWheelEvent w;
    w.position = {static_cast<float>(e->position().x()), static_cast<float>(e->position().y())};
    w.modifiers = modifiers_of(e->modifiers());
    if (!e->pixelDelta().isNull()) {
      w.delta = {static_cast<float>(e->pixelDelta().x()), static_cast<float>(e->pixelDelta().y())};
      w.precise = true;
    } else {
      w.delta = {e->angleDelta().x() / 120.f * 3, e->angleDelta().y() / 120.f * 3};
      w.precise = false;
    }
    owner_.dispatch_scroll_wheel(w);
    owner_.draw();
  }
  void keyPressEvent(QKeyEvent* e) override {
    if (e->key() == Qt::Key_Shift || e->key() == Qt::Key_Control || e->key() == Qt::Key_Alt ||
        e->key() == Qt::Key_Meta || e->key() == Qt::Key_AltGr) {
      return;
    }
    owner_.dispatch_key_down(KeyDownEvent{keystroke_of(e), e->isAutoRepeat()});
    owner_.draw();
  }
  void keyReleaseEvent(QKeyEvent* e) override { owner_.dispatch_key_up(KeyUpEvent{keystroke_of(e)}); }
  void input_method_event(QInputMethodEvent* e) {
    InputHandler* h = owner_.focused_input_handler();
    if (!h)
      return;
    owner_.app().batch([&] {
      if (!e->commitString().isEmpty() || e->preeditString().isEmpty()) {
        std::optional<Utf16Range> target = h->marked_text_range();
        // Without a composition, the input method may replace text around the cursor (a correction).
        if (!target && (e->replacementLength() > 0 || e->replacementStart() != 0)) {
          const auto sel = h->selected_text_range().value_or(Utf16Range{});
          const auto start = static_cast<std::size_t>(
              std::max<qint64>(0, static_cast<qint64>(sel.end) + e->replacementStart()));
          target = Utf16Range{start, start + static_cast<std::size_t>(std::max(0, e->replacementLength()))};
        }
        if (!e->commitString().isEmpty())
          h->replace_text_in_range(target, e->commitString().toStdString());
        else if (target)
          h->replace_text_in_range(target, "");
      }
      if (!e->preeditString().isEmpty()) {
        std::optional<Utf16Range> caret;
        for (const auto& a : e->attributes())
          if (a.type == QInputMethodEvent::Cursor)
            caret = Utf16Range{static_cast<std::size_t>(a.start), static_cast<std::size_t>(a.start)};
        h->replace_and_mark_text_in_range(h->marked_text_range(), e->preeditString().toStdString(), caret);
      }
    });
    owner_.refresh();
    owner_.draw();
  }

 private:
  void input_method_query(QInputMethodQueryEvent* q) {
    InputHandler* h = owner_.focused_input_handler();
    const auto queries = q->queries();
    if (queries & Qt::ImEnabled)
      q->setValue(Qt::ImEnabled, h != nullptr);
    if (!h)
      return;
    const auto sel = h->selected_text_range().value_or(Utf16Range{});
    if (queries & Qt::ImCursorRectangle) {
      if (auto b = h->bounds_for_range(Utf16Range{sel.end, sel.end}))
        q->setValue(Qt::ImCursorRectangle,
                    QRectF(b->left(), b->top(), std::max(1.f, b->size.width), b->size.height));
    }
    // Cursor and anchor count from the start of the surrounding text sent, not of the whole text.
    const SurroundingText around = surrounding_text(sel);
    if (queries & Qt::ImCursorPosition)
      q->setValue(Qt::ImCursorPosition, static_cast<int>(around.cursor));
    if (queries & Qt::ImAnchorPosition)
      q->setValue(Qt::ImAnchorPosition, static_cast<int>(around.anchor));
    if (queries & Qt::ImSurroundingText) {
      q->setValue(Qt::ImSurroundingText, QString::fromStdString(h->text_for_range(around.range)));
    }
  }

  // Window-local positions keep this right however late the pointer events
  // arrive: a move puts the pressed point back under the pointer, a resize puts
  // the dragged edge there.
  void move_manually(QPoint local) {
    QRect g = geometry();
    const QPoint d = local - manual_.press;
    if (manual_.edges == 0) {
      g.moveTopLeft(g.topLeft() + d);
    } else {
      const QSize min = minimumSize().expandedTo(QSize(1, 1));
      if (manual_.edges & 2)
        g.setWidth(std::max(min.width(), local.x() + manual_.start.width() - manual_.press.x()));
      if (manual_.edges & 4)
        g.setHeight(std::max(min.height(), local.y() + manual_.start.height() - manual_.press.y()));
      if (manual_.edges & 8)
        g.setLeft(std::min(g.right() - min.width() + 1, g.left() + d.x()));
      if (manual_.edges & 1)
        g.setTop(std::min(g.bottom() - min.height() + 1, g.top() + d.y()));
    }
    if (g != geometry())
      setGeometry(g);
  }

  void apply_background(WindowBackground bg) {
    background_ = bg;
    // The surface keeps an alpha channel from the start, so that switching
    // between opaque and see-through works on an open window.
    if (!isVisible()) {
      QSurfaceFormat f = format();
      f.setAlphaBufferSize(8);
      setFormat(f);
    }
    requestUpdate();
  }

  ui::Window& owner_;
  QBackingStore store_;
  WindowBackground background_ = WindowBackground::Opaque;
  CursorStyle cursor_ = CursorStyle::Arrow;
  bool maximized_ = false;
  bool closing_ = false;
  bool closed_by_program_ = false;
  bool repaint_all_ = true;
  QRect restore_;
  struct Manual {
    int edges = 0;
    QPoint press;
    QRect start;
  } manual_;
  bool have_manual_ = false;
  QPoint last_press_;
  QTimer hold_timer_;
  QPointF hold_at_;
};

}  // namespace

namespace detail {

Keystroke keystroke_from_qt(int key, const QString& text, Qt::KeyboardModifiers mods, quint32 scan) {
  Keystroke k;
  k.modifiers = modifiers_of(mods);
  k.key = key_name(key, text);
  k.position = position_of(scan);
  if (!text.isEmpty() && text.at(0).isPrint()) {
    k.key_char = text.toStdString();
  } else if (k.key.size() >= 1 && QString::fromStdString(k.key).size() == 1 && k.key != " ") {
    k.key_char = k.key;
  }
  // Shifted punctuation is bound by its unshifted key: the character keeps what was typed.
  if (k.modifiers.shift && k.position && k.key != *k.position && k.key.size() <= 4 &&
      QString::fromStdString(k.key).size() == 1 && !QString::fromStdString(k.key).at(0).isLetter()) {
    k.key_char = k.key;
    k.key = *k.position;
  }
  if (k.key == "space")
    k.key_char = " ";
  return k;
}

}  // namespace detail

std::unique_ptr<PlatformWindow> make_platform_window(ui::Window& window, const WindowOptions& options) {
  if (!QGuiApplication::instance() || QGuiApplication::platformName() == "offscreen") {
    return nullptr;  // offscreen: drawn into images only
  }
  return std::make_unique<QtWindow>(window, options);
}

std::vector<DisplayInfo> displays() {
  std::vector<DisplayInfo> out;
  if (!QGuiApplication::instance())
    return out;
  const auto* primary = QGuiApplication::primaryScreen();
  std::uint32_t id = 0;
  for (const auto* s : QGuiApplication::screens()) {
    const QRect g = s->geometry(), a = s->availableGeometry();
    out.push_back(DisplayInfo{id++,
                              {{static_cast<float>(g.x()), static_cast<float>(g.y())},
                               {static_cast<float>(g.width()), static_cast<float>(g.height())}},
                              {{static_cast<float>(a.x()), static_cast<float>(a.y())},
                               {static_cast<float>(a.width()), static_cast<float>(a.height())}},
                              s == primary});
  }
  return out;
}

}  // namespace ui
