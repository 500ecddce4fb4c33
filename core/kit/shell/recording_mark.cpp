#include "core/kit/shell/recording_mark.h"

#include <memory>
#include <string>

#include "core/i18n/i18n.h"
#include "core/kit/shell/detail/look.h"
#include "core/kit/ui/labels.h"
#include "core/kit/ui/tip.h"

namespace core_shell::recorder {

ui::AnyElement recording_mark(ui::Rgba colour) {
  using detail::zoomed;
  colour.a = 1;
  auto dot = ui::div()
                 .flex_none()
                 .w(zoomed(8))
                 .h(zoomed(8))
                 .rounded(zoomed(999))
                 .bg(detail::colour_of(core_ui::looks::Token::Alert));
  auto label = core_ui::text::Label(std::make_shared<const std::string>(core_i18n::tr("Recording")));
  auto row = ui::div()
                 .id("recording-mark")
                 .flex_row()
                 .items_center()
                 .gap(zoomed(6))
                 .px(zoomed(8))
                 .text_color(colour)
                 .child(std::move(dot))
                 .child(label.render());
  return core_ui::tip::with_tip(std::move(row),
                                "Gobrin is recording what you do in this app. Stop it in Gobrin.");
}

}  // namespace core_shell::recorder
