#include <QCoreApplication>
#include <QObject>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <unordered_map>

#include "lib/base/check.h"
#include "lib/ui/executor.h"

namespace ui {
namespace {

class QtDispatcher final : public Dispatcher {
 public:
  QtDispatcher() : context_(new QObject) {}
  ~QtDispatcher() override {
    for (auto& [id, timer] : timers_)
      delete timer;
    delete context_;
  }

  void post(std::function<void()> fn) override {
    // The context object lives on the UI thread, so the call is queued there
    // and wakes its event loop whichever thread posts.
    QPointer<QObject> context = context_;
    if (!context || !QCoreApplication::instance())
      return;
    QMetaObject::invokeMethod(context.data(), std::move(fn), Qt::QueuedConnection);
  }

  // The timer table has no lock: timers belong to the UI thread.
  std::uint64_t post_after(Duration after, std::function<void()> fn) override {
    BASE_DCHECK(on_ui_thread()) << "a timer posted from another thread";
    const auto id = next_++;
    auto* timer = new QTimer(context_);
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    QObject::connect(timer, &QTimer::timeout, context_, [this, id, fn = std::move(fn)] {
      auto it = timers_.find(id);
      if (it == timers_.end())
        return;
      it->second->deleteLater();
      timers_.erase(it);
      fn();
    });
    timers_.emplace(id, timer);
    timer->start(static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(after).count()));
    return id;
  }

  void cancel_timer(std::uint64_t id) override {
    BASE_DCHECK(on_ui_thread()) << "a timer cancelled from another thread";
    auto it = timers_.find(id);
    if (it == timers_.end())
      return;
    it->second->stop();
    it->second->deleteLater();
    timers_.erase(it);
  }

  Clock::time_point now() const override { return Clock::now(); }
  bool on_ui_thread() const override { return QThread::currentThread() == context_->thread(); }
  void quit() override { QCoreApplication::quit(); }

 private:
  QObject* context_;
  std::unordered_map<std::uint64_t, QTimer*> timers_;
  std::uint64_t next_ = 1;
};

}  // namespace

std::shared_ptr<Dispatcher> qt_dispatcher() {
  return std::make_shared<QtDispatcher>();
}

}  // namespace ui
