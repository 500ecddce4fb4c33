#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>
#include <atomic>
#include <thread>

#include "lib/ui/app.h"
#include "lib/ui/tests/gui.h"

using namespace std::chrono_literals;

namespace {

struct Tasks : ::testing::Test {
  std::shared_ptr<ui::ManualDispatcher> dispatcher = std::make_shared<ui::ManualDispatcher>();
  ui::App app{dispatcher};
};

ui::Task<int> add_later(int a, int b) {
  co_await ui::sleep(10ms);
  co_return a + b;
}

TEST_F(Tasks, SpawnedTasksStartOnTheNextTurnAndAwaitOthers) {
  std::vector<std::string> log;
  auto task = app.spawn([&](ui::AsyncApp) -> ui::Task<int> {
    log.push_back("started");
    auto sum = co_await add_later(2, 3);
    log.push_back("summed");
    co_return *sum * 10;
  });
  EXPECT_TRUE(log.empty());
  dispatcher->run_until_parked();
  EXPECT_EQ(log, std::vector<std::string>{"started"});
  dispatcher->advance_clock(9ms);
  EXPECT_FALSE(task.is_ready());
  dispatcher->advance_clock(1ms);
  ASSERT_TRUE(task.is_ready());
  EXPECT_EQ(task.take(), 50);
}

TEST_F(Tasks, TimersFireInDueOrder) {
  std::vector<int> fired;
  std::vector<ui::Task<void>> tasks;
  for (int ms : {30, 10, 20, 10}) {
    tasks.push_back(app.spawn([&fired, ms](ui::AsyncApp cx) -> ui::Task<void> {
      co_await cx.timer(std::chrono::milliseconds(ms));
      fired.push_back(ms);
    }));
  }
  dispatcher->advance_clock(25ms);
  EXPECT_EQ(fired, (std::vector<int>{10, 10, 20}));
  dispatcher->advance_clock(5ms);
  EXPECT_EQ(fired, (std::vector<int>{10, 10, 20, 30}));
}

TEST_F(Tasks, DroppingATaskCancelsItAndRunsItsCleanup) {
  bool finished = false;
  bool cleaned = false;
  {
    auto task = app.spawn([&](ui::AsyncApp) -> ui::Task<void> {
      struct Guard {
        bool* flag;
        ~Guard() { *flag = true; }
      } guard{&cleaned};
      co_await ui::sleep(1s);
      finished = true;
    });
    dispatcher->run_until_parked();
  }
  EXPECT_TRUE(cleaned);
  dispatcher->advance_clock(2s);
  EXPECT_FALSE(finished);
}

TEST_F(Tasks, DetachedTasksRunToTheEnd) {
  bool finished = false;
  app.spawn([&](ui::AsyncApp) -> ui::Task<void> {
       co_await ui::sleep(1s);
       finished = true;
     })
      .detach();
  dispatcher->advance_clock(1s);
  EXPECT_TRUE(finished);
}

TEST_F(Tasks, AwaitingCancelledWorkGivesCancelled) {
  auto [completer, pending] = ui::completer<int>();
  std::optional<ui::Result<int>> seen;
  auto waiter = app.spawn(
      [&, pending = std::move(pending)](ui::AsyncApp) mutable -> ui::Task<void> { seen = co_await pending; });
  dispatcher->run_until_parked();
  { auto dropped = std::move(completer); }
  dispatcher->run_until_parked();
  ASSERT_TRUE(seen);
  ASSERT_FALSE(*seen);
  EXPECT_EQ(seen->error().text(), "task was cancelled");
}

TEST_F(Tasks, TaskDroppedByItsOwnStepIsDestroyedAtItsNextSuspension) {
  struct Holder {
    ui::Task<void> task;
  };
  int steps = 0;
  auto holder = std::make_shared<Holder>();
  holder->task = app.spawn([&, holder](ui::AsyncApp) -> ui::Task<void> {
    ++steps;
    holder->task = {};  // drops ourselves while running
    co_await ui::sleep(1ms);
    ++steps;
  });
  dispatcher->advance_clock(5ms);
  EXPECT_EQ(steps, 1);
}

TEST_F(Tasks, EntityOwnedTaskEndsWithTheEntity) {
  struct Poller {
    int polls = 0;
    ui::Task<void> loop;
  };
  std::optional<ui::Entity<Poller>> poller = app.new_entity<Poller>([](ui::Context<Poller>& cx) {
    Poller p;
    p.loop = cx.spawn([](ui::WeakEntity<Poller> self, ui::AsyncApp cx) -> ui::Task<void> {
      for (;;) {
        co_await cx.timer(100ms);
        if (!self.update(cx, [](Poller& p, ui::Context<Poller>&) { ++p.polls; }))
          co_return;
      }
    });
    return p;
  });
  dispatcher->advance_clock(350ms);
  EXPECT_EQ(poller->read(app).polls, 3);
  poller.reset();
  dispatcher->advance_clock(1s);  // nothing left to resume
}

TEST_F(Tasks, BackgroundWorkIsAwaitedOnTheUiThread) {
  auto ui_thread = std::this_thread::get_id();
  std::optional<std::pair<int, bool>> seen;
  auto task = app.spawn([&](ui::AsyncApp cx) -> ui::Task<void> {
    auto job =
        cx.app()->background().spawn([ui_thread] { return std::this_thread::get_id() != ui_thread ? 7 : 0; });
    auto value = co_await job;
    seen = std::pair(*value, std::this_thread::get_id() == ui_thread);
  });
  ASSERT_TRUE(dispatcher->run_until([&] { return seen.has_value(); }, 10s));
  EXPECT_EQ(seen->first, 7);
  EXPECT_TRUE(seen->second);
}

TEST_F(Tasks, QueuedBackgroundJobsAreCancelledAtShutdown) {
  ui::BackgroundExecutor pool(1);
  std::atomic<bool> release{false};
  auto blocker = pool.spawn([&] {
    while (!release)
      std::this_thread::yield();
  });
  auto queued = pool.spawn([] { return 1; });
  std::thread stopper([&] { pool.shutdown(); });
  while (!queued.is_ready())
    std::this_thread::yield();
  release = true;
  stopper.join();
  EXPECT_TRUE(queued.is_cancelled());
  EXPECT_EQ(queued.take().error(), ui::Cancelled{});
  EXPECT_TRUE(blocker.is_ready());
}

TEST_F(Tasks, BackgroundJobSeesItsTaskDropped) {
  std::atomic<bool> saw_cancel{false};
  std::atomic<bool> started{false};
  {
    auto job = app.background().spawn([&](const ui::CancelToken& token) {
      started = true;
      while (!token.cancelled())
        std::this_thread::yield();
      saw_cancel = true;
    });
    while (!started)
      std::this_thread::yield();
  }
  while (!saw_cancel)
    std::this_thread::yield();
  SUCCEED();
}

TEST_F(Tasks, ChannelReceivesFromOtherThreadsInOrderAndEndsWithTheSenders) {
  auto [tx, rx] = ui::channel<int>();
  std::vector<int> got;
  bool ended = false;
  auto pump = app.spawn([&, rx = std::move(rx)](ui::AsyncApp) mutable -> ui::Task<void> {
    while (auto v = co_await rx.recv())
      got.push_back(*v);
    ended = true;
  });
  std::thread producer([tx = std::move(tx)] {
    for (int i = 0; i < 100; ++i)
      tx.send(i);
  });
  ASSERT_TRUE(dispatcher->run_until([&] { return ended; }, 10s));
  producer.join();
  ASSERT_EQ(got.size(), 100u);
  for (int i = 0; i < 100; ++i)
    EXPECT_EQ(got[i], i);
}

TEST_F(Tasks, WorkOfAnotherRuntimeIsAwaited) {
  auto [completer, result] = ui::completer<std::string>();
  std::optional<std::string> got;
  auto waiter = app.spawn(
      [&, result = std::move(result)](ui::AsyncApp) mutable -> ui::Task<void> { got = *co_await result; });
  // Another runtime's thread finishes the work.
  std::thread net([c = std::move(completer)]() mutable { c.complete("fetched"); });
  ASSERT_TRUE(dispatcher->run_until([&] { return got.has_value(); }, 10s));
  net.join();
  EXPECT_EQ(*got, "fetched");
}

TEST_F(Tasks, QuitWaitsForItsHooks) {
  bool hook_done = false;
  app.on_quit([&](ui::App&) -> ui::Task<void> {
    return [](bool* done) -> ui::Task<void> {
      co_await ui::sleep(50ms);
      *done = true;
    }(&hook_done);
  });
  app.quit();
  dispatcher->advance_clock(10ms);
  EXPECT_TRUE(app.is_quitting());
  EXPECT_FALSE(hook_done);
  dispatcher->advance_clock(50ms);
  EXPECT_TRUE(hook_done);
}

// The same wake-up through Qt's event loop: a thread's send must wake the idle loop.
TEST(QtLoop, OtherThreadsWakeTheEventLoop) {
  ui_test::gui_app();
  ui::App app(ui::qt_dispatcher());
  auto [tx, rx] = ui::channel<std::string>();
  std::vector<std::string> got;
  auto pump = app.spawn([&, rx = std::move(rx)](ui::AsyncApp cx) mutable -> ui::Task<void> {
    while (auto v = co_await rx.recv())
      got.push_back(*v);
    co_await cx.timer(5ms);
    cx.app()->dispatcher().quit();
  });
  std::thread producer([tx = std::move(tx)]() mutable {
    std::this_thread::sleep_for(20ms);  // the loop is idle by then
    tx.send("a");
    tx.send("b");
    tx = {};
  });
  bool timed_out = false;
  QTimer::singleShot(20000, [&] {
    timed_out = true;
    QCoreApplication::quit();
  });
  QCoreApplication::exec();
  producer.join();
  EXPECT_FALSE(timed_out);
  EXPECT_EQ(got, (std::vector<std::string>{"a", "b"}));
}

}  // namespace
