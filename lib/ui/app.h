#pragma once

// The app owns every piece of UI state as an entity on the UI thread. Handles
// are strong (`Entity<T>`, keeps the state alive) or weak (`WeakEntity<T>`).
// Notifications and events raised inside an update are queued as effects and
// delivered after the outermost update finishes, in the order raised; deferred
// steps join the same queue.

#include <cstdint>
#include <deque>
#include <expected>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "lib/base/check.h"
#include "lib/ui/task.h"

namespace ui {

class App;
class AsyncApp;
class Window;
template <class T>
class Entity;
template <class T>
class WeakEntity;
template <class T>
class Context;

// Failure texts of updates that may fail quietly.
inline constexpr std::string_view kEntityReleased = "entity released";
inline constexpr std::string_view kWindowNotFound = "window not found";
inline constexpr std::string_view kAppQuitting = "app is quitting";
inline constexpr std::string_view kAppReleased = "app was released";

template <class T>
using Expected = std::expected<T, std::string>;

using EntityId = std::uint64_t;

struct WindowHandle {
  std::uint64_t id = 0;
  bool operator==(const WindowHandle&) const = default;
};

namespace detail {

struct AppLink {
  App* app = nullptr;
};

struct CellBase {
  EntityId id = 0;
  const char* type_name = "";
  bool leased = false;
  std::weak_ptr<AppLink> app;
  virtual ~CellBase();
};

template <class T>
struct Cell final : CellBase {
  std::optional<T> value;
};

struct Handler {
  bool alive = true;
  std::type_index event = typeid(void);
  std::function<bool(App&)> on_notify;              // observers: false ends the observation
  std::function<void(const void*, App&)> on_event;  // subscribers
  std::function<void()> on_drop;                    // released together with the subscription
};

template <class T>
const char* type_name() {
  return typeid(T).name();
}

}  // namespace detail

// Ends an observation or subscription when dropped, unless detached (then it
// lasts as long as the entity it listens to).
class [[nodiscard]] Subscription {
 public:
  Subscription() = default;
  explicit Subscription(std::weak_ptr<detail::Handler> h) : h_(std::move(h)) {}
  Subscription(Subscription&& o) noexcept : h_(std::move(o.h_)) {}
  Subscription& operator=(Subscription&& o) noexcept {
    if (this != &o) {
      end();
      h_ = std::move(o.h_);
    }
    return *this;
  }
  ~Subscription() { end(); }
  void detach() { h_.reset(); }

 private:
  void end() {
    if (auto h = h_.lock())
      h->alive = false;
    h_.reset();
  }
  std::weak_ptr<detail::Handler> h_;
};

template <class T>
class WeakEntity {
 public:
  WeakEntity() = default;
  explicit WeakEntity(std::weak_ptr<detail::Cell<T>> cell, EntityId id) : cell_(std::move(cell)), id_(id) {}
  EntityId id() const { return id_; }
  std::optional<Entity<T>> upgrade() const;
  bool is_released() const { return cell_.expired(); }
  // Fails with "entity released" when the entity is gone (the caller drops the error).
  template <class F>
  auto update(App& app, F&& f) const -> Expected<std::invoke_result_t<F, T&, Context<T>&>>;
  template <class F>
  auto update(AsyncApp& app, F&& f) const -> Expected<std::invoke_result_t<F, T&, Context<T>&>>;
  template <class F>
  auto read_with(const App& app, F&& f) const -> Expected<std::invoke_result_t<F, const T&, const App&>>;
  bool operator==(const WeakEntity& o) const { return id_ == o.id_; }

 private:
  std::weak_ptr<detail::Cell<T>> cell_;
  EntityId id_ = 0;
};

template <class T>
class Entity {
 public:
  explicit Entity(std::shared_ptr<detail::Cell<T>> cell) : cell_(std::move(cell)) {}
  EntityId id() const { return cell_->id; }
  WeakEntity<T> downgrade() const { return WeakEntity<T>(cell_, cell_->id); }
  const T& read(const App& app) const;
  // Runs `f` with exclusive access; effects it raises are delivered after the
  // outermost update ends. Updating the entity again from inside stops the program.
  template <class F>
  auto update(App& app, F&& f) const -> std::invoke_result_t<F, T&, Context<T>&>;
  template <class F>
  auto update(AsyncApp& app, F&& f) const -> Expected<std::invoke_result_t<F, T&, Context<T>&>>;
  bool operator==(const Entity& o) const { return id() == o.id(); }

 private:
  friend class App;
  std::shared_ptr<detail::Cell<T>> cell_;
};

class App {
 public:
  // An app driven by `dispatcher` (Qt's event loop, or a manual one in tests).
  explicit App(std::shared_ptr<Dispatcher> dispatcher);
  ~App();
  App(const App&) = delete;

  template <class T, class F>
  Entity<T> new_entity(F&& build);

  // --- effects
  void notify(EntityId id);
  template <class E>
  void emit(EntityId emitter, E event) {
    auto boxed = std::make_shared<E>(std::move(event));
    push_event(emitter, typeid(E), std::shared_ptr<const void>(boxed, boxed.get()));
  }
  // Runs `f` once the current update and the current event dispatch are over.
  void defer(std::function<void(App&)> f);
  // `f(window, app)` after the current update, skipped when the window is gone by then.
  void defer_in(WindowHandle handle, std::function<void(Window&, App&)> f) {
    defer([handle, f = std::move(f)](App& app) mutable { (void)app.update_window(handle, f); });
  }
  // Runs `f` as one update: effects raised inside wait until it returns.
  template <class F>
  decltype(auto) batch(F&& f) {
    begin_update();
    struct End {
      App* app;
      ~End() { app->end_update(); }
    } end{this};
    return f();
  }

  // `f(entity, app)` after each notify of `entity`; returning false ends it.
  template <class E, class F>
  Subscription observe(const Entity<E>& entity, F f) {
    WeakEntity<E> weak = entity.downgrade();
    return add_handler(
        entity.id(), typeid(void),
        [weak, f = std::move(f)](App& app) mutable -> bool {
          auto e = weak.upgrade();
          return e && f(*e, app);
        },
        nullptr);
  }
  // `f(entity, event, app)` for each event of type Ev emitted by `entity`.
  template <class Ev, class E, class F>
  Subscription subscribe(const Entity<E>& entity, F f) {
    WeakEntity<E> weak = entity.downgrade();
    return add_handler(entity.id(), typeid(Ev), nullptr,
                       [weak, f = std::move(f)](const void* ev, App& app) mutable {
                         if (auto e = weak.upgrade())
                           f(*e, *static_cast<const Ev*>(ev), app);
                       });
  }

  // --- globals
  template <class G>
  void set_global(G value) {
    globals_[typeid(G)] = std::make_shared<G>(std::move(value));
  }
  template <class G>
  bool has_global() const {
    return globals_.contains(typeid(G));
  }
  template <class G>
  const G& global() const {
    auto it = globals_.find(typeid(G));
    BASE_CHECK(it != globals_.end()) << "no global of type " << detail::type_name<G>();
    return *static_cast<const G*>(it->second.get());
  }
  template <class G>
  G& global_mut() {
    return const_cast<G&>(global<G>());
  }
  template <class G>
  G& default_global() {
    if (!has_global<G>())
      set_global(G{});
    return global_mut<G>();
  }
  template <class G>
  void remove_global() {
    globals_.erase(typeid(G));
  }

  // --- tasks
  Dispatcher& dispatcher() { return *dispatcher_; }
  BackgroundExecutor& background() { return *background_; }
  // Starts `f(AsyncApp)` (a coroutine returning Task<R>) on the UI thread at the next turn.
  template <class F>
  auto spawn(F f);
  template <class R>
  Task<R> spawn_task(Task<R> task) {
    scheduler_->start(task.core());
    return task;
  }
  AsyncApp to_async();
  Clock::time_point now() const { return dispatcher_->now(); }

  // --- windows
  bool is_quitting() const { return quitting_; }
  // Runs `f(window, app)`; fails with "window not found" or "app is quitting".
  template <class F>
  auto update_window(WindowHandle handle, F&& f) -> Expected<std::invoke_result_t<F, Window&, App&>> {
    using R = std::invoke_result_t<F, Window&, App&>;
    Window* w = nullptr;
    if (auto error = find_window(handle, w); !error.empty())
      return std::unexpected(std::move(error));
    if constexpr (std::is_void_v<R>) {
      batch([&] { f(*w, *this); });
      return {};
    } else {
      return batch([&] { return f(*w, *this); });
    }
  }
  WindowHandle add_window(std::unique_ptr<Window> window);
  // Closes after the current update.
  void remove_window(WindowHandle handle);
  std::vector<WindowHandle> windows() const;
  Window* window(WindowHandle handle);
  // Every window draws again at its next frame.
  void refresh_windows();

  // --- life cycle
  // Quit hooks run when `quit` is called; the app leaves its loop once their tasks end.
  void on_quit(std::function<Task<void>(App&)> hook) { quit_hooks_.push_back(std::move(hook)); }
  // Scheduled after the current update.
  void quit();

  // Entities that changed since the windows last drew (for redraw scheduling).
  void begin_update() { ++update_depth_; }
  void end_update();
  int update_depth() const { return update_depth_; }

 private:
  template <class T>
  friend class Entity;
  template <class T>
  friend class WeakEntity;
  friend class AsyncApp;

  Subscription add_handler(EntityId id,
                           std::type_index event,
                           std::function<bool(App&)> on_notify,
                           std::function<void(const void*, App&)> on_event);
  void push_event(EntityId emitter, std::type_index type, std::shared_ptr<const void> event);
  void flush_effects();
  void entity_released(EntityId id);
  std::string find_window(WindowHandle handle, Window*& out);
  friend struct detail::CellBase;

  struct Effect {
    enum class Kind { Notify, Event, Defer } kind;
    EntityId id = 0;
    std::type_index type = typeid(void);
    std::shared_ptr<const void> event;
    std::function<void(App&)> fn;
  };

  std::shared_ptr<Dispatcher> dispatcher_;
  std::shared_ptr<detail::Scheduler> scheduler_;
  std::unique_ptr<BackgroundExecutor> background_;
  std::shared_ptr<detail::AppLink> link_;
  EntityId next_entity_ = 1;
  int update_depth_ = 0;
  bool flushing_ = false;
  std::deque<Effect> effects_;
  std::unordered_map<EntityId, std::vector<std::shared_ptr<detail::Handler>>> handlers_;
  std::unordered_map<std::type_index, std::shared_ptr<void>> globals_;
  std::map<std::uint64_t, std::unique_ptr<Window>> windows_;
  std::vector<std::unique_ptr<Window>> closing_;
  std::uint64_t next_window_ = 1;
  bool quitting_ = false;
  std::vector<std::function<Task<void>(App&)>> quit_hooks_;
};

// The app as async work holds it: every step may find it gone.
class AsyncApp {
 public:
  AsyncApp() = default;
  explicit AsyncApp(std::weak_ptr<detail::AppLink> link) : link_(std::move(link)) {}
  template <class F>
  auto update(F&& f) -> Expected<std::invoke_result_t<F, App&>> {
    auto link = link_.lock();
    if (!link || !link->app)
      return std::unexpected(std::string(kAppReleased));
    using R = std::invoke_result_t<F, App&>;
    if constexpr (std::is_void_v<R>) {
      link->app->batch([&] { f(*link->app); });
      return {};
    } else {
      return link->app->batch([&] { return f(*link->app); });
    }
  }
  template <class F>
  auto update_window(WindowHandle handle, F&& f) -> Expected<std::invoke_result_t<F, Window&, App&>> {
    auto link = link_.lock();
    if (!link || !link->app)
      return std::unexpected(std::string(kAppReleased));
    return link->app->update_window(handle, std::forward<F>(f));
  }
  App* app() const {
    auto link = link_.lock();
    return link ? link->app : nullptr;
  }
  Sleep timer(Duration d) const { return Sleep(d); }

 private:
  std::weak_ptr<detail::AppLink> link_;
};

// What an entity's update sees: the app plus its own handle.
template <class T>
class Context {
 public:
  Context(App& app, std::weak_ptr<detail::Cell<T>> cell, EntityId id)
      : app_(app), self_(std::move(cell), id) {}
  App& app() { return app_; }
  operator App&() { return app_; }
  App* operator->() { return &app_; }
  EntityId entity_id() const { return self_.id(); }
  WeakEntity<T> weak_entity() const { return self_; }
  Entity<T> entity() const { return *self_.upgrade(); }

  void notify() { app_.notify(self_.id()); }
  template <class E>
  void emit(E event) {
    app_.emit(self_.id(), std::move(event));
  }
  // `f(self, cx)` after the current update and event dispatch, if this entity still exists.
  template <class F>
  void defer(F f) {
    auto weak = self_;
    app_.defer([weak, f = std::move(f)](App& app) mutable { (void)weak.update(app, f); });
  }
  // `f(self, other, cx)` after each notify of `other` while this entity exists.
  template <class E, class F>
  Subscription observe(const Entity<E>& other, F f) {
    auto weak = self_;
    return app_.observe(other, [weak, f = std::move(f)](Entity<E> e, App& app) mutable -> bool {
      auto r = weak.update(app, [&](T& self, Context<T>& cx) { f(self, e, cx); });
      return r.has_value();
    });
  }
  // `f(self, emitter, event, cx)` for each Ev of `other` while this entity exists.
  template <class Ev, class E, class F>
  Subscription subscribe(const Entity<E>& other, F f) {
    auto weak = self_;
    return app_.subscribe<Ev>(other, [weak, f = std::move(f)](Entity<E> e, const Ev& ev, App& app) mutable {
      (void)weak.update(app, [&](T& self, Context<T>& cx) { f(self, e, ev, cx); });
    });
  }
  // The same, bound to a window: `f(self, other, event, window, cx)`, skipped
  // once the window is gone.
  template <class Ev, class E, class F>
  Subscription subscribe_in(const Entity<E>& other, WindowHandle window, F f) {
    auto weak = self_;
    return app_.subscribe<Ev>(
        other, [weak, window, f = std::move(f)](Entity<E> e, const Ev& ev, App& app) mutable {
          Window* w = app.window(window);
          if (!w)
            return;
          (void)weak.update(app, [&](T& self, Context<T>& cx) { f(self, e, ev, *w, cx); });
        });
  }
  // An element handler (on_click, on_hover, on_action...) that reaches this
  // entity: `f(self, event, window, cx)` runs in an update of it, and nothing
  // runs once it is gone. The handler holds a weak handle only, so a view
  // kept alive by its own drawn elements is never leaked.
  template <class F>
  auto listener(F f) {
    auto weak = self_;
    return [weak, f = std::move(f)]<class Ev>(const Ev& event, Window& window, App& app) mutable {
      (void)weak.update(app, [&](T& self, Context<T>& cx) { f(self, event, window, cx); });
    };
  }
  // Starts `f(weak_self, async_app)` on the UI thread.
  template <class F>
  auto spawn(F f) {
    auto weak = self_;
    return app_.spawn([weak, f = std::move(f)](AsyncApp cx) mutable { return f(weak, cx); });
  }

 private:
  App& app_;
  WeakEntity<T> self_;
};

// ---- implementation

template <class T>
std::optional<Entity<T>> WeakEntity<T>::upgrade() const {
  auto c = cell_.lock();
  if (!c || !c->value)
    return std::nullopt;
  return Entity<T>(std::move(c));
}

template <class T>
const T& Entity<T>::read(const App&) const {
  // A re-entrant read or update is a programming error, never undefined behaviour.
  BASE_CHECK(!cell_->leased) << "cannot read " << cell_->type_name << " while it is being updated";
  BASE_CHECK(cell_->value) << "cannot read " << cell_->type_name << " while it is being built";
  return *cell_->value;
}

template <class T>
template <class F>
auto Entity<T>::update(App& app, F&& f) const -> std::invoke_result_t<F, T&, Context<T>&> {
  auto cell = cell_;  // keeps the state alive even if `f` drops the last other handle
  BASE_CHECK(!cell->leased) << "cannot update " << cell->type_name << " while it is already being updated";
  BASE_CHECK(cell->value) << "cannot update " << cell->type_name << " while it is being built";
  app.begin_update();
  cell->leased = true;
  struct Release {
    App& app;
    detail::Cell<T>& cell;
    ~Release() {
      cell.leased = false;
      app.end_update();
    }
  } release{app, *cell};
  Context<T> cx(app, cell, cell->id);
  return f(*cell->value, cx);
}

template <class T>
template <class F>
auto Entity<T>::update(AsyncApp& async, F&& f) const -> Expected<std::invoke_result_t<F, T&, Context<T>&>> {
  App* app = async.app();
  if (!app)
    return std::unexpected(std::string(kAppReleased));
  if constexpr (std::is_void_v<std::invoke_result_t<F, T&, Context<T>&>>) {
    update(*app, std::forward<F>(f));
    return {};
  } else {
    return update(*app, std::forward<F>(f));
  }
}

template <class T>
template <class F>
auto WeakEntity<T>::update(App& app, F&& f) const -> Expected<std::invoke_result_t<F, T&, Context<T>&>> {
  auto e = upgrade();
  if (!e)
    return std::unexpected(std::string(kEntityReleased));
  if constexpr (std::is_void_v<std::invoke_result_t<F, T&, Context<T>&>>) {
    e->update(app, std::forward<F>(f));
    return {};
  } else {
    return e->update(app, std::forward<F>(f));
  }
}

template <class T>
template <class F>
auto WeakEntity<T>::update(AsyncApp& async, F&& f) const
    -> Expected<std::invoke_result_t<F, T&, Context<T>&>> {
  App* app = async.app();
  if (!app)
    return std::unexpected(std::string(kAppReleased));
  return update(*app, std::forward<F>(f));
}

template <class T>
template <class F>
auto WeakEntity<T>::read_with(const App& app, F&& f) const
    -> Expected<std::invoke_result_t<F, const T&, const App&>> {
  auto e = upgrade();
  if (!e)
    return std::unexpected(std::string(kEntityReleased));
  return f(e->read(app), app);
}

template <class T, class F>
Entity<T> App::new_entity(F&& build) {
  auto cell = std::make_shared<detail::Cell<T>>();
  cell->id = next_entity_++;
  cell->type_name = detail::type_name<T>();
  cell->app = link_;
  batch([&] {
    Context<T> cx(*this, cell, cell->id);
    if constexpr (std::is_invocable_v<F, Context<T>&>) {
      cell->value.emplace(build(cx));
    } else {
      cell->value.emplace(build());
    }
  });
  return Entity<T>(std::move(cell));
}

template <class F>
auto App::spawn(F f) {
  using TaskType = std::invoke_result_t<F&, AsyncApp>;
  // The callable is a parameter of this coroutine, so its captures live in the
  // frame for as long as the task runs.
  auto run = [](F f, AsyncApp cx) -> TaskType { co_return *(co_await f(cx)); };
  if constexpr (std::is_same_v<TaskType, Task<void>>) {
    auto run_void = [](F f, AsyncApp cx) -> Task<void> { co_await f(cx); };
    Task<void> task = run_void(std::move(f), to_async());
    scheduler_->start(task.core());
    return task;
  } else {
    TaskType task = run(std::move(f), to_async());
    scheduler_->start(task.core());
    return task;
  }
}

}  // namespace ui
