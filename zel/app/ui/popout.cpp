#include "zel/app/ui/popout.h"

#include <algorithm>
#include <charconv>
#include <memory>

#include "core/kit/ui/look_file.h"
#include "zel/app/ui/chat_view.h"
#include "zel/app/ui/compose.h"
#include "zel/app/ui/conversation.h"
#include "zel/app/ui/shortlist.h"
#include "zel/app/ui/view.h"

namespace zel_app::ui {

namespace {

using state::Zel;
using ::ui::AnyElement;
namespace c = zel_model::net::command;

constexpr ::ui::Size kPopChatSize{440, 640};
constexpr ::ui::Size kPopChatMinimum{320, 360};

std::string space_title(const Zel& zel, std::int64_t space) {
  const zel_model::Space* found = zel.find_space(space);
  return found ? found->name : std::string();
}

std::optional<std::int64_t> popped_thread(const Zel& zel, std::int64_t space) {
  auto found = zel.popped_out.find(space);
  return found == zel.popped_out.end() ? std::nullopt : found->second.thread;
}

// What the window's composer raises: typing tells the chat's thread (under the shared two-second limit);
// a sent text goes to the chat.
void on_pop_event(Zel& zel, std::int64_t space, const events::Pen& event, ::ui::Context<Zel>& cx) {
  if (std::holds_alternative<events::Typing>(event)) {
    const auto thread = popped_thread(zel, space);
    const auto now = zel.clock.unix_now();
    if (thread && (!zel.typing_sent_at || now - *zel.typing_sent_at >= 2)) {
      zel.typing_sent_at = now;
      (void)zel.command_sender.frames.send(R"({"t":"typing","thread":)" + std::to_string(*thread) + "}");
    }
    return;
  }
  const auto& sent = std::get<events::Sent>(event);
  std::vector<std::int64_t> mentions;
  for (const auto& [id, name] : sent.mentions) {
    std::int64_t value = 0;
    if (auto [end, error] = std::from_chars(id.data(), id.data() + id.size(), value);
        error == std::errc() && end == id.data() + id.size() && value > 0)
      mentions.push_back(value);
  }
  state::Outgoing out{zel.next_pending++, space, popped_thread(zel, space), sent.text};
  zel.send(
      c::SendChatMessage{space, sent.text, std::nullopt, "", std::nullopt, std::move(mentions), out.pending});
  zel.outbox.push_back(std::move(out));
  cx.notify();
}

AnyElement pop_chat_view(const ::ui::Entity<Zel>& root,
                         std::int64_t space,
                         const ::ui::Entity<compose::MessageBox>& composer,
                         ::ui::Window& window,
                         ::ui::App& app) {
  const Zel& zel = root.read(app);
  const Zoom z = app.default_global<Zoom>();
  const auto thread = popped_thread(zel, space);
  const bool focused = composer.read(app).focus.is_focused(window);
  return ::ui::div()
      .id("pop-chat")
      .size_full()
      .flex_col()
      .bg(tok(Token::Fill))
      .text_color(tok(Token::Text))
      .text_size(z.px(14))
      .child(::ui::div()
                 .id("pop-chat-header")
                 .flex_none()
                 .h(z.px(48))
                 .px(z.px(16))
                 .flex_row()
                 .items_center()
                 .border_b(1)
                 .border_color(tok(Token::Line))
                 .child(::ui::text(space_title(zel, space)).text_size(z.px(16)).font_weight(600).truncate()))
      .child(conversation_rows(root, ListKind::Popped, space, window, app))
      .child(::ui::div()
                 .flex_none()
                 .h(z.px(20))
                 .px(z.px(20))
                 .text_size(z.px(12))
                 .italic()
                 .text_color(tok(Token::TextMuted))
                 .child(typing_indicator(zel, thread.value_or(0))))
      .child(::ui::div().flex_none().px(z.px(12)).pb(z.px(12)).child(
          ::ui::div()
              .key_context("PopComposer")
              .max_h(z.px(168))
              .px(z.px(12))
              .py(z.px(6))
              .rounded(z.px(8))
              .bg(tok(Token::Raised))
              .border(1)
              .border_color(tok(focused ? Token::Faint : Token::Line))
              .child(compose::message_box_view(composer, z.px(14), window, app))));
}

}  // namespace

::ui::Bounds centred_bounds(::ui::Size want, ::ui::Bounds area) {
  const ::ui::Size size{std::min(want.width, area.size.width), std::min(want.height, area.size.height)};
  return ::ui::Bounds{{area.origin.x + (area.size.width - size.width) / 2,
                       area.origin.y + (area.size.height - size.height) / 2},
                      size};
}

void pop_out_chat(Zel& zel, std::int64_t space, ::ui::Context<Zel>& cx) {
  ::ui::App& app = cx.app();
  if (auto found = zel.popped_windows.find(space); found != zel.popped_windows.end()) {
    if (app.window(found->second)) {
      app.defer_in(found->second, [](::ui::Window& w, ::ui::App&) { w.activate(); });
      return;
    }
    zel.popped_windows.erase(found);
  }
  ::ui::Bounds area{{0, 0}, {1280, 800}};
  for (const auto& display : ::ui::displays()) {
    if (display.primary)
      area = display.work_area;
  }
  const ::ui::Bounds bounds = centred_bounds(kPopChatSize, area);
  app.defer([weak = cx.weak_entity(), space, bounds, title = space_title(zel, space)](::ui::App& app) {
    auto root = weak.upgrade();
    if (!root)
      return;
    auto composer = app.new_entity<compose::MessageBox>(
        [](::ui::Context<compose::MessageBox>&) { return compose::MessageBox("Write a message", 1); });
    composer.update(app, [&](compose::MessageBox& box, ::ui::Context<compose::MessageBox>&) {
      box.provider = [weak, &app](std::string_view trigger, std::string_view query) {
        auto root = weak.upgrade();
        if (!root || trigger != "/")
          return std::vector<compose::ShortlistEntry>{};
        return shortlist(root->read(app), true, trigger, query);
      };
    });
    auto events = std::make_shared<::ui::Subscription>(app.subscribe<events::Pen>(
        composer,
        [weak, space](const ::ui::Entity<compose::MessageBox>&, const events::Pen& event, ::ui::App& app) {
          (void)weak.update(app,
                            [&](Zel& zel, ::ui::Context<Zel>& cx) { on_pop_event(zel, space, event, cx); });
        }));
    ::ui::WindowOptions options;
    options.title = title;
    options.size = bounds.size;
    options.position = bounds.origin;
    options.min_size = kPopChatMinimum;
    const ::ui::WindowHandle handle = ::ui::open_window(
        app, options, [weak, space, composer, events](::ui::Window& w, ::ui::App& a) -> AnyElement {
          auto root = weak.upgrade();
          if (!root)
            return ::ui::div();
          return pop_chat_view(*root, space, composer, w, a);
        });
    (void)app.update_window(handle, [&](::ui::Window& w, ::ui::App& a) {
      core_ui::looks::apply_window_frame(w);
      // A closed window's chat is no longer kept up to date.
      w.on_closed([weak, space, handle = w.handle()](::ui::Window&, ::ui::App& app) {
        (void)weak.update(app, [&](Zel& zel, ::ui::Context<Zel>& cx) {
          if (auto found = zel.popped_windows.find(space);
              found != zel.popped_windows.end() && found->second == handle) {
            zel.popped_windows.erase(found);
            zel.popped_out.erase(space);
            cx.notify();
          }
        });
      });
      w.activate();
      composer.read(a).focus.focus(w);
    });
    (void)weak.update(app, [&](Zel& zel, ::ui::Context<Zel>& cx) {
      zel_model::Chat chat;
      chat.space = space;
      zel.popped_out[space] = std::move(chat);
      zel.popped_windows[space] = handle;
      zel.send(c::LoadSpaceChat{space, std::nullopt});
      cx.notify();
    });
  });
}

}  // namespace zel_app::ui
