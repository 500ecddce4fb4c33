#include "zel/app/ui/main_view.h"

#include "core/kit/shell/recording_mark.h"
#include "zel/app/ui/pane.h"
#include "zel/app/ui/view.h"

namespace zel_app::ui {

::ui::AnyElement main_window_view(const ::ui::Entity<state::Zel>& root,
                                  ::ui::Window& window,
                                  ::ui::App& app) {
  const bool recording = root.read(app).recorder_on;
  auto view = ::ui::div().size_full().relative_pos().child(main_pane(root, window, app));
  if (recording) {
    // Over the pane's top edge, where the title would be, so it is seen without moving the pane.
    const Zoom& z = app.default_global<Zoom>();
    view.child(::ui::div()
                   .absolute()
                   .top(z.px(6))
                   .right(z.px(12))
                   .py(z.px(2))
                   .rounded(z.px(6))
                   .bg(tok(Token::Fill))
                   .child(core_shell::recorder::recording_mark(tok(Token::Text))));
  }
  return view;
}

}  // namespace zel_app::ui
