#pragma once

// The UI kit's network runtime: a global of the application with two worker
// threads ("{app}-net-0", "{app}-net-1") on which network jobs run, so that the
// UI thread never waits for the network.

#include <memory>
#include <string>
#include <string_view>

#include "lib/ui/app.h"
#include "lib/ui/task.h"

namespace core_ui::runtime {

class Runtime {
 public:
  // Registers the runtime of the application; a second call does nothing.
  static void make(ui::App& app, std::string_view app_name) {
    if (app.has_global<Runtime>())
      return;
    Runtime runtime;
    runtime.pool_ = std::make_shared<ui::BackgroundExecutor>(2, std::string(app_name) + "-net");
    app.set_global(std::move(runtime));
  }
  // The registered runtime; the program stops when there is none.
  static Runtime& of(ui::App& app) { return app.global_mut<Runtime>(); }

  // Runs `f()` on a worker; the task gives its result, or Cancelled when dropped.
  template <class F>
  auto spawn(F f) {
    return pool_->spawn(std::move(f));
  }

 private:
  std::shared_ptr<ui::BackgroundExecutor> pool_;
};

}  // namespace core_ui::runtime
