#include "lib/widgets/window_root.h"

#include <algorithm>

#include <map>
#include <memory>

#include "lib/widgets/bindings.h"
#include "lib/widgets/button.h"
#include "lib/widgets/focus.h"
#include "lib/widgets/popover.h"
#include "lib/widgets/text_selection.h"
#include "lib/widgets/theme.h"

namespace widgets {
namespace {

struct OpenDialog {
  DialogSpec spec;
  std::optional<std::uint64_t> return_to;
  ui::FocusHandle focus;
};

// Each window's layers, kept by the app (a dialog may be opened before the root draws).
struct Layers {
  std::map<std::uint64_t, std::shared_ptr<OpenDialog>> dialogs;
  std::map<std::uint64_t, std::vector<Notification>> notes;
  // The number of each shown notification, parallel to `notes`, so that a
  // timer finds its own notification after others have gone.
  std::map<std::uint64_t, std::vector<std::uint64_t>> note_ids;
  std::uint64_t next_note = 1;
};
Layers& layers(ui::App& app) {
  return app.default_global<Layers>();
}

}  // namespace

void open_dialog(ui::Window& window, ui::App& app, DialogSpec spec) {
  auto d = std::make_shared<OpenDialog>();
  d->spec = std::move(spec);
  d->return_to = window.focused();
  remember_focusable(window, d->focus);
  d->focus.focus(window);
  layers(app).dialogs[window.handle().id] = std::move(d);
  window.refresh();
}

void close_dialog(ui::Window& window, ui::App& app) {
  auto& dialogs = layers(app).dialogs;
  auto it = dialogs.find(window.handle().id);
  if (it == dialogs.end())
    return;
  auto d = std::move(it->second);
  dialogs.erase(it);
  return_focus(window, d->return_to);
  if (d->spec.on_dismiss)
    d->spec.on_dismiss(window, app);
  window.refresh();
}

bool has_open_dialog(ui::Window& window, ui::App& app) {
  return layers(app).dialogs.contains(window.handle().id);
}

void push_notification(ui::Window& window, ui::App& app, Notification n) {
  Layers& l = layers(app);
  const std::uint64_t id = l.next_note++;
  const bool autohide = n.autohide;
  l.notes[window.handle().id].push_back(std::move(n));
  l.note_ids[window.handle().id].push_back(id);
  window.refresh();
  if (!autohide)
    return;
  app.dispatcher().post_after(kNotificationShown,
                              [cx = app.to_async(), handle = window.handle(), id]() mutable {
                                (void)cx.update_window(handle, [id](ui::Window& w, ui::App& a) {
                                  const auto& ids = layers(a).note_ids[w.handle().id];
                                  if (auto it = std::find(ids.begin(), ids.end(), id); it != ids.end())
                                    dismiss_notification(w, a, static_cast<std::size_t>(it - ids.begin()));
                                });
                              });
}

void dismiss_notification(ui::Window& window, ui::App& app, std::size_t index) {
  Layers& l = layers(app);
  auto& list = l.notes[window.handle().id];
  auto& ids = l.note_ids[window.handle().id];
  if (index < list.size()) {
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
    ids.erase(ids.begin() + static_cast<std::ptrdiff_t>(index));
  }
  window.refresh();
}

std::vector<Notification> notifications(ui::Window& window, ui::App& app) {
  auto& notes = layers(app).notes;
  auto it = notes.find(window.handle().id);
  return it == notes.end() ? std::vector<Notification>{} : it->second;
}

ui::AnyElement WindowRoot::render(ui::Window& window, ui::App& app) {
  const Theme& t = theme(app);
  auto root = ui::div()
                  .id("window-root")
                  .relative_pos()
                  .size_full()
                  .flex_col()
                  .font_family(t.font_family)
                  .text_size(t.font_size)
                  .text_color(t.color(ThemeColor::Foreground))
                  .on_action<focus::Next>([](const focus::Next&, ui::Window& w, ui::App&) { w.focus_next(); })
                  .on_action<focus::Prev>([](const focus::Prev&, ui::Window& w, ui::App&) { w.focus_prev(); })
                  .child(std::move(content_));
  root = handle_selection_actions(std::move(root));

  auto& l = layers(app);
  if (auto it = l.dialogs.find(window.handle().id); it != l.dialogs.end()) {
    const std::shared_ptr<OpenDialog> d = it->second;
    auto close = [](ui::Window& w, ui::App& a) {
      w.app().defer_in(w.handle(), [](ui::Window& w2, ui::App& a2) { close_dialog(w2, a2); });
      (void)a;
    };
    auto panel = floating_panel(app)
                     .id("dialog")
                     .w(d->spec.width)
                     .max_w(ui::relative(0.9f))
                     .p(20)
                     .gap(16)
                     .key_context("Dialog")
                     .role(ui::Role::Dialog)
                     .modal()
                     .accessible_name(d->spec.title)
                     .track_focus(d->focus)
                     .trap_focus()
                     .on_action<overlay::Cancel>(
                         [close](const overlay::Cancel&, ui::Window& w, ui::App& a) { close(w, a); })
                     .child(ui::div()
                                .flex_row()
                                .items_center()
                                .justify_between()
                                .child(ui::text(d->spec.title).font_weight(600).text_size(t.font_size + 2))
                                .child(button("dialog-close")
                                           .ghost()
                                           .size(ControlSize::Small)
                                           .icon(IconName::Close)
                                           .accessible_name("Close")
                                           .on_click([close](const ui::ClickEvent&, ui::Window& w,
                                                             ui::App& a) { close(w, a); })));
    if (d->spec.content)
      panel.child(d->spec.content(window, app));
    if (d->spec.footer)
      panel.child(ui::div().flex_row().justify_end().gap(8).child(d->spec.footer(window, app)));
    if (d->spec.close_on_outside_press) {
      panel.on_mouse_down_out([close](const ui::MouseDownEvent&, ui::Window& w, ui::App& a) { close(w, a); });
    }
    root.child(ui::deferred(ui::div()
                                .absolute()
                                .inset(0)
                                .flex_col()
                                .items_center()
                                .pt(ui::relative(0.12f))
                                .bg(t.color(ThemeColor::Overlay))
                                .block_mouse()
                                .child(std::move(panel)))
                   .priority(10));
  }
  if (auto it = l.notes.find(window.handle().id); it != l.notes.end() && !it->second.empty()) {
    auto list = ui::div()
                    .absolute()
                    .right(t.notification_margin)
                    .bottom(t.notification_margin)
                    .flex_col()
                    .gap(8)
                    .w(t.notification_width);
    for (std::size_t i = 0; i < it->second.size(); ++i) {
      const auto& n = it->second[i];
      list.child(
          floating_panel(app)
              .id(ui::ElementId("notification", static_cast<std::int64_t>(i)))
              .flex_row()
              .items_center()
              .gap(8)
              .px(12)
              .py(8)
              .when(n.error, [&](ui::Div& d) { d.border_color(t.color(ThemeColor::DangerBackground)); })
              .child(ui::div().flex_1().min_w(0).child(ui::text(n.text)))
              .child(button(ui::ElementId("dismiss", static_cast<std::int64_t>(i)))
                         .ghost()
                         .size(ControlSize::XSmall)
                         .icon(IconName::Close)
                         .accessible_name("Close")
                         .on_click([i](const ui::ClickEvent&, ui::Window& w, ui::App& a) {
                           w.app().defer_in(w.handle(), [i](ui::Window& w2, ui::App& a2) {
                             dismiss_notification(w2, a2, i);
                           });
                           (void)a;
                         })));
    }
    root.child(ui::deferred(std::move(list)).priority(5));
  }
  return root;
}

}  // namespace widgets
