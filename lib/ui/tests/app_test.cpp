#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lib/ui/app.h"
#include "lib/ui/element.h"

namespace {

struct Counter {
  int value = 0;
};

struct Changed {
  int to = 0;
};
struct Other {};

struct Fixture : ::testing::Test {
  std::shared_ptr<ui::ManualDispatcher> dispatcher = std::make_shared<ui::ManualDispatcher>();
  ui::App app{dispatcher};
};

using Entities = Fixture;

TEST_F(Entities, ReadAndUpdateReturnValues) {
  auto counter = app.new_entity<Counter>([] { return Counter{3}; });
  EXPECT_EQ(counter.read(app).value, 3);
  int doubled = counter.update(app, [](Counter& c, ui::Context<Counter>&) { return c.value *= 2; });
  EXPECT_EQ(doubled, 6);
  EXPECT_EQ(counter.read(app).value, 6);
}

TEST_F(Entities, NotificationsAndEventsArriveAfterTheUpdateThatRaisedThem) {
  auto counter = app.new_entity<Counter>([] { return Counter{}; });
  std::vector<std::string> log;
  auto observed = app.observe(counter, [&](ui::Entity<Counter> e, ui::App& a) {
    log.push_back("notified " + std::to_string(e.read(a).value));
    return true;
  });
  auto subscribed = app.subscribe<Changed>(counter, [&](ui::Entity<Counter>, const Changed& ev, ui::App&) {
    log.push_back("changed " + std::to_string(ev.to));
  });
  counter.update(app, [&](Counter& c, ui::Context<Counter>& cx) {
    c.value = 1;
    cx.notify();
    cx.emit(Changed{1});
    cx.emit(Other{});
    cx.defer([&](Counter&, ui::Context<Counter>&) { log.push_back("deferred"); });
    log.push_back("update ends");
  });
  EXPECT_EQ(log, (std::vector<std::string>{"update ends", "notified 1", "changed 1", "deferred"}));
}

TEST_F(Entities, NestedUpdatesDeliverOnlyAfterTheOutermost) {
  auto a = app.new_entity<Counter>([] { return Counter{}; });
  auto b = app.new_entity<Counter>([] { return Counter{}; });
  std::vector<std::string> log;
  auto obs = app.observe(b, [&](ui::Entity<Counter>, ui::App&) {
    log.push_back("b notified");
    return true;
  });
  a.update(app, [&](Counter&, ui::Context<Counter>& cx) {
    b.update(cx, [&](Counter&, ui::Context<Counter>& bcx) { bcx.notify(); });
    log.push_back("a still updating");
  });
  EXPECT_EQ(log, (std::vector<std::string>{"a still updating", "b notified"}));
}

TEST_F(Entities, HandlersRaisingEffectsAreDeliveredInTurn) {
  auto a = app.new_entity<Counter>([] { return Counter{}; });
  auto b = app.new_entity<Counter>([] { return Counter{}; });
  std::vector<std::string> log;
  auto forward = app.subscribe<Changed>(a, [&](ui::Entity<Counter>, const Changed& ev, ui::App& ap) {
    log.push_back("a changed");
    b.update(ap, [&](Counter& c, ui::Context<Counter>& cx) {
      c.value = ev.to;
      cx.emit(Changed{ev.to + 1});
    });
    log.push_back("a handler done");
  });
  auto tail = app.subscribe<Changed>(b, [&](ui::Entity<Counter>, const Changed& ev, ui::App&) {
    log.push_back("b changed " + std::to_string(ev.to));
  });
  a.update(app, [](Counter&, ui::Context<Counter>& cx) { cx.emit(Changed{5}); });
  EXPECT_EQ(log, (std::vector<std::string>{"a changed", "a handler done", "b changed 6"}));
}

TEST_F(Entities, ObserverReturningFalseStops) {
  auto counter = app.new_entity<Counter>([] { return Counter{}; });
  int calls = 0;
  auto obs = app.observe(counter, [&](ui::Entity<Counter>, ui::App&) { return ++calls < 2; });
  for (int i = 0; i < 4; ++i)
    counter.update(app, [](Counter&, ui::Context<Counter>& cx) { cx.notify(); });
  EXPECT_EQ(calls, 2);
}

TEST_F(Entities, DroppingASubscriptionEndsItAndDetachingKeepsItWhileTheEmitterLives) {
  auto counter = app.new_entity<Counter>([] { return Counter{}; });
  int dropped_calls = 0;
  int detached_calls = 0;
  {
    auto sub = app.subscribe<Changed>(counter, [&](auto, const Changed&, ui::App&) { ++dropped_calls; });
    auto kept = app.subscribe<Changed>(counter, [&](auto, const Changed&, ui::App&) { ++detached_calls; });
    kept.detach();
  }
  counter.update(app, [](Counter&, ui::Context<Counter>& cx) { cx.emit(Changed{1}); });
  EXPECT_EQ(dropped_calls, 0);
  EXPECT_EQ(detached_calls, 1);
}

TEST_F(Entities, WeakHandlesReportReleasedEntities) {
  auto weak = [&] {
    auto counter = app.new_entity<Counter>([] { return Counter{}; });
    auto w = counter.downgrade();
    EXPECT_TRUE(w.update(app, [](Counter& c, ui::Context<Counter>&) { return ++c.value; }).has_value());
    return w;
  }();
  EXPECT_TRUE(weak.is_released());
  auto result = weak.update(app, [](Counter& c, ui::Context<Counter>&) { return c.value; });
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error(), "entity released");
  EXPECT_FALSE(weak.upgrade());
}

struct Listener {
  int seen = 0;
  ui::Subscription sub;
};

TEST_F(Entities, ConstructionCanSubscribeAndEntityListenersEndWithTheirOwner) {
  auto source = app.new_entity<Counter>([] { return Counter{}; });
  auto listener =
      std::make_unique<ui::Entity<Listener>>(app.new_entity<Listener>([&](ui::Context<Listener>& cx) {
        Listener l;
        l.sub = cx.subscribe<Changed>(source, [](Listener& self, ui::Entity<Counter>, const Changed& ev,
                                                 ui::Context<Listener>&) { self.seen += ev.to; });
        return l;
      }));
  source.update(app, [](Counter&, ui::Context<Counter>& cx) { cx.emit(Changed{2}); });
  EXPECT_EQ(listener->read(app).seen, 2);
  auto weak = listener->downgrade();
  listener.reset();
  EXPECT_TRUE(weak.is_released());
  source.update(app, [](Counter&, ui::Context<Counter>& cx) { cx.emit(Changed{2}); });  // no one left to tell
}

TEST_F(Entities, WindowBoundStepsAreSkippedOnceTheWindowIsGone) {
  ui::WindowOptions headless;
  headless.headless = true;
  auto handle = ui::open_window(app, headless, [](ui::Window&, ui::App&) { return ui::AnyElement(); });
  auto source = app.new_entity<Counter>([] { return Counter{}; });
  std::vector<std::string> log;
  auto listener = app.new_entity<Listener>([&](ui::Context<Listener>& cx) {
    Listener l;
    l.sub = cx.subscribe_in<Changed>(
        source, handle, [&](Listener&, auto, const Changed& ev, ui::Window& w, auto&) {
          log.push_back("event " + std::to_string(ev.to) + " in window " + std::to_string(w.handle().id));
        });
    return l;
  });
  app.defer_in(handle, [&](ui::Window&, ui::App&) { log.push_back("deferred"); });
  source.update(app, [](Counter&, ui::Context<Counter>& cx) { cx.emit(Changed{1}); });
  app.remove_window(handle);
  app.defer_in(handle, [&](ui::Window&, ui::App&) { log.push_back("too late"); });
  source.update(app, [](Counter&, ui::Context<Counter>& cx) { cx.emit(Changed{2}); });
  EXPECT_EQ(log, (std::vector<std::string>{"deferred", "event 1 in window " + std::to_string(handle.id)}));
}

TEST_F(Entities, DeferRunsAfterTheCurrentBatch) {
  std::vector<int> order;
  app.batch([&] {
    app.defer([&](ui::App&) { order.push_back(2); });
    order.push_back(1);
  });
  order.push_back(3);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST_F(Entities, GlobalsSetGetAndDefault) {
  struct Theme {
    int size = 14;
  };
  EXPECT_FALSE(app.has_global<Theme>());
  EXPECT_EQ(app.default_global<Theme>().size, 14);
  app.global_mut<Theme>().size = 16;
  EXPECT_EQ(app.global<Theme>().size, 16);
  app.set_global(Theme{20});
  EXPECT_EQ(app.global<Theme>().size, 20);
}

TEST_F(Entities, WindowUpdatesFailQuietly) {
  auto missing = app.update_window(ui::WindowHandle{42}, [](ui::Window&, ui::App&) { return 1; });
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error(), "window not found");

  ui::WindowOptions headless;
  headless.headless = true;
  auto handle = ui::open_window(app, headless, [](ui::Window&, ui::App&) { return ui::AnyElement(); });
  EXPECT_EQ(*app.update_window(handle, [](ui::Window& w, ui::App&) { return w.handle().id; }), handle.id);
  app.remove_window(handle);
  EXPECT_EQ(app.update_window(handle, [](ui::Window&, ui::App&) {}).error(), "window not found");

  auto again = ui::open_window(app, headless, [](ui::Window&, ui::App&) { return ui::AnyElement(); });
  app.quit();
  EXPECT_EQ(app.update_window(again, [](ui::Window&, ui::App&) {}).error(), "app is quitting");
}

TEST_F(Entities, AQuitHooksCapturesLiveUntilItsTaskHasRun) {
  auto kept = std::make_shared<int>(7);
  std::weak_ptr<int> watch = kept;
  std::optional<bool> alive;
  app.on_quit([kept = std::move(kept), &watch, &alive](ui::App&) -> ui::Task<void> {
    alive = !watch.expired();
    co_return;
  });
  app.quit();
  dispatcher->run_until_parked();
  EXPECT_EQ(alive, true);
}

using EntitiesDeathTest = Fixture;

TEST_F(EntitiesDeathTest, ReentrantUpdateIsReported) {
  auto counter = app.new_entity<Counter>([] { return Counter{}; });
  EXPECT_DEATH(counter.update(app,
                              [&](Counter&, ui::Context<Counter>& cx) {
                                counter.update(cx, [](Counter&, ui::Context<Counter>&) {});
                              }),
               "while it is already being updated");
  EXPECT_DEATH(counter.update(app, [&](Counter&, ui::Context<Counter>& cx) { (void)counter.read(cx); }),
               "while it is being updated");
}

TEST_F(EntitiesDeathTest, MissingGlobalIsReported) {
  struct Absent {};
  EXPECT_DEATH((void)app.global<Absent>(), "no global of type");
}

}  // namespace
