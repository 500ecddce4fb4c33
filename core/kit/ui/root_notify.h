#pragma once

// The observer with which the looks root makes a whole window draw again when
// an entity of its own changes: it tells the window's root view, while that
// view exists, and ends itself once the observed entity is gone.

#include "lib/ui/app.h"

namespace core_ui::keys {

template <class E, class R>
ui::Subscription notify_root_on_change(const ui::Entity<E>& observed, ui::WeakEntity<R> root, ui::App& app) {
  return app.observe(observed, [root = std::move(root)](const ui::Entity<E>&, ui::App& a) {
    if (auto view = root.upgrade())
      a.notify(view->id());
    return true;
  });
}

}  // namespace core_ui::keys
