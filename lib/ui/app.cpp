#include "lib/ui/app.h"

#include "lib/ui/window.h"

namespace ui {

detail::CellBase::~CellBase() {
  if (auto link = app.lock(); link && link->app)
    link->app->entity_released(id);
}

App::App(std::shared_ptr<Dispatcher> dispatcher)
    : dispatcher_(std::move(dispatcher)),
      scheduler_(std::make_shared<detail::Scheduler>(dispatcher_)),
      background_(std::make_unique<BackgroundExecutor>()),
      link_(std::make_shared<detail::AppLink>(detail::AppLink{this})) {}

App::~App() {
  quitting_ = true;
  scheduler_->shutdown();
  background_->shutdown();
  windows_.clear();
  closing_.clear();
  effects_.clear();
  handlers_.clear();
  globals_.clear();
  link_->app = nullptr;
}

AsyncApp App::to_async() {
  return AsyncApp(link_);
}

void App::notify(EntityId id) {
  if (!effects_.empty() && effects_.back().kind == Effect::Kind::Notify && effects_.back().id == id)
    return;
  effects_.push_back(Effect{Effect::Kind::Notify, id, typeid(void), nullptr, nullptr});
  if (update_depth_ == 0)
    flush_effects();
}

void App::push_event(EntityId emitter, std::type_index type, std::shared_ptr<const void> event) {
  effects_.push_back(Effect{Effect::Kind::Event, emitter, type, std::move(event), nullptr});
  if (update_depth_ == 0)
    flush_effects();
}

void App::defer(std::function<void(App&)> f) {
  effects_.push_back(Effect{Effect::Kind::Defer, 0, typeid(void), nullptr, std::move(f)});
  if (update_depth_ == 0)
    flush_effects();
}

void App::end_update() {
  if (--update_depth_ == 0)
    flush_effects();
}

Subscription App::add_handler(EntityId id,
                              std::type_index event,
                              std::function<bool(App&)> on_notify,
                              std::function<void(const void*, App&)> on_event) {
  auto h = std::make_shared<detail::Handler>();
  h->event = event;
  h->on_notify = std::move(on_notify);
  h->on_event = std::move(on_event);
  handlers_[id].push_back(h);
  return Subscription(h);
}

void App::flush_effects() {
  if (flushing_)
    return;
  flushing_ = true;
  // Handlers run as updates of their own; what they raise joins the end of the queue.
  ++update_depth_;
  while (!effects_.empty()) {
    Effect effect = std::move(effects_.front());
    effects_.pop_front();
    switch (effect.kind) {
      case Effect::Kind::Defer:
        effect.fn(*this);
        break;
      case Effect::Kind::Notify:
      case Effect::Kind::Event: {
        auto it = handlers_.find(effect.id);
        if (effect.kind == Effect::Kind::Notify)
          refresh_windows();
        if (it == handlers_.end())
          break;
        auto list = it->second;  // handlers may subscribe or unsubscribe while we deliver
        for (auto& h : list) {
          if (!h->alive)
            continue;
          if (effect.kind == Effect::Kind::Notify) {
            if (h->on_notify && !h->on_notify(*this))
              h->alive = false;
          } else if (h->on_event && h->event == effect.type) {
            h->on_event(effect.event.get(), *this);
          }
        }
        it = handlers_.find(effect.id);
        if (it != handlers_.end()) {
          std::erase_if(it->second, [](const auto& h) { return !h->alive; });
          if (it->second.empty())
            handlers_.erase(it);
        }
        break;
      }
    }
  }
  --update_depth_;
  flushing_ = false;
}

void App::entity_released(EntityId id) {
  // Detached subscriptions end with the entity they listen to.
  auto it = handlers_.find(id);
  if (it == handlers_.end())
    return;
  for (auto& h : it->second)
    h->alive = false;
  handlers_.erase(it);
}

WindowHandle App::add_window(std::unique_ptr<Window> window) {
  WindowHandle handle{next_window_++};
  window->set_handle(handle);
  windows_.emplace(handle.id, std::move(window));
  return handle;
}

void App::remove_window(WindowHandle handle) {
  defer([handle](App& app) {
    auto it = app.windows_.find(handle.id);
    if (it == app.windows_.end())
      return;
    it->second->notify_closed();
    // Gone for everyone at once, but destroyed on the next turn of the loop:
    // the window may be deep in handling the very event that closed it.
    app.closing_.push_back(std::move(it->second));
    app.windows_.erase(it);
    app.dispatcher_->post([link = std::weak_ptr<detail::AppLink>(app.link_)] {
      if (auto l = link.lock(); l && l->app)
        l->app->closing_.clear();
    });
  });
}

std::vector<WindowHandle> App::windows() const {
  std::vector<WindowHandle> out;
  for (const auto& [id, w] : windows_)
    out.push_back(WindowHandle{id});
  return out;
}

Window* App::window(WindowHandle handle) {
  auto it = windows_.find(handle.id);
  return it == windows_.end() ? nullptr : it->second.get();
}

void App::refresh_windows() {
  for (auto& [id, w] : windows_)
    w->refresh();
}

std::string App::find_window(WindowHandle handle, Window*& out) {
  if (quitting_)
    return std::string(kAppQuitting);
  out = window(handle);
  if (!out)
    return std::string(kWindowNotFound);
  return {};
}

void App::quit() {
  defer([](App& app) {
    if (app.quitting_)
      return;
    app.quitting_ = true;
    auto hooks = std::move(app.quit_hooks_);
    std::vector<Task<void>> waits;
    for (auto& hook : hooks)
      waits.push_back(app.spawn_task(hook(app)));
    // The hooks' captures live in the hooks, not in their tasks' frames: they are kept until every task
    // ended.
    app.spawn([waits = std::move(waits), hooks = std::move(hooks)](AsyncApp cx) mutable -> Task<void> {
         for (auto& w : waits)
           (void)co_await w;
         if (App* a = cx.app()) {
           // Windows still open at the end are closed too, and told so like any other close.
           for (auto& [id, w] : a->windows_)
             w->notify_closed();
           a->windows_.clear();
           a->dispatcher().quit();
         }
       })
        .detach();
  });
}

}  // namespace ui
