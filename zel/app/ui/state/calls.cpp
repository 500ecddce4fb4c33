// The root state's side of a running call: its session's reports, the call's tick, and the
// incoming call's ring with the answers given on its toast.
#include <algorithm>

#include "core/i18n/i18n.h"
#include "zel/app/ui/state/tasks.h"
#include "zel/app/ui/state/zel.h"

namespace zel_app::ui::state {

namespace {

using namespace std::chrono_literals;
namespace c = zel_model::net::command;
namespace seam = calls::seam;

constexpr auto kMutedNotice = 6s;
constexpr auto kMicOffNotice = 5s;
constexpr auto kMicOffAgainAfter = 30s;
constexpr auto kSessionNotice = 8s;
constexpr auto kReactionShown = 3s;
constexpr auto kAnswerDelay = 250ms;
constexpr int kSoundJoined = 2;
constexpr int kSoundLeft = 3;

// Participants other than the user; before the welcome every entry counts.
std::size_t others_of(const calls::CallHandle* call) {
  if (!call)
    return 0;
  return static_cast<std::size_t>(
      std::count_if(call->participants.begin(), call->participants.end(),
                    [&](const calls::PeerInfo& p) { return !call->joined || p.id != call->own_id; }));
}

const zel_model::Msg* find_call_message(const std::vector<zel_model::Msg>& messages, std::int64_t call) {
  for (const auto& m : messages) {
    if (m.call && m.call->id == call)
      return &m;
    if (const auto* inner = find_call_message(m.tail, call))
      return inner;
  }
  return nullptr;
}

// Whoever posted the call's message, among the loaded messages.
std::optional<std::int64_t> organiser_of(const Zel& zel, std::int64_t call) {
  std::vector<const zel_model::Conversation*> loaded;
  if (zel.open_thread)
    loaded.push_back(&*zel.open_thread);
  if (zel.side_thread)
    loaded.push_back(&*zel.side_thread);
  if (zel.post_thread.conversation)
    loaded.push_back(&*zel.post_thread.conversation);
  for (const auto& [thread, replies] : zel.replies_by_thread)
    for (const auto& conversation : replies)
      loaded.push_back(&conversation);
  for (const auto* conversation : loaded) {
    if (const auto* message = find_call_message(conversation->messages, call))
      return message->author.id;
  }
  return std::nullopt;
}

std::string text_of(const char* english) {
  return std::string(core_i18n::tr(english));
}

}  // namespace

void Zel::join_call(std::int64_t call_id, bool video, bool host, ::ui::Context<Zel>& cx) {
  ++call_session_id;
  auto started = call_services.start(call_id, video);
  call = std::move(started.handle);
  call_server_id = call_id;
  meeting_host = host;
  most_others = 0;
  current_call = CurrentCall{call_id, host, host};
  if (started.events)
    start_call_tasks(std::move(started.events), call_session_id, cx);
  cx.notify();
}

void Zel::leave_call(::ui::Context<Zel>& cx) {
  if (call)
    call->hang_up();
  call.reset();
  current_call.reset();
  call_server_id.reset();
  call_enlarged = false;
  call_panel = CallPanel::None;
  spotlight.reset();
  call_notice.reset();
  call_frames.clear();
  cx.notify();
}

bool Zel::apply_call_event(calls::CallSeamEvent event, std::uint64_t session, ::ui::Context<Zel>& cx) {
  if (session != call_session_id)
    return false;
  const auto now = cx->now();
  const auto sound = [&](int kind) {
    if (call_services.sound)
      call_services.sound(kind);
  };
  // Whether the level meter of the device settings is on screen.
  const bool meter_shown = call_panel == CallPanel::Devices || (sheet && sheet->kind == SheetKind::Settings &&
                                                                sheet->page == kDeviceSettingsPage);
  std::visit(
      [&](auto& e) {
        using E = std::decay_t<decltype(e)>;
        if constexpr (std::is_same_v<E, seam::Joined>) {
          if (call) {
            call->joined = true;
            call->own_id = e.own;
          }
          cx.notify();
        } else if constexpr (std::is_same_v<E, seam::Peers>) {
          const std::size_t before = others_of(call.get());
          std::erase_if(call_frames, [&](const auto& entry) {
            return std::none_of(e.list.begin(), e.list.end(),
                                [&](const calls::PeerInfo& p) { return p.id == entry.first; });
          });
          if (spotlight && std::none_of(e.list.begin(), e.list.end(),
                                        [&](const calls::PeerInfo& p) { return p.id == *spotlight; }))
            spotlight.reset();
          std::size_t now_others = 0;
          if (call) {
            call->set_participants(std::move(e.list));
            now_others = others_of(call.get());
          }
          if (now_others > 0) {
            if (now_others > before)
              sound(kSoundJoined);
            else if (now_others < before)
              sound(kSoundLeft);
            most_others = std::max(most_others, now_others);
            cx.notify();
            return;
          }
          if (before > 0 && meeting_host)
            sound(kSoundLeft);
          if (most_others == 1 && !meeting_host) {
            // A one-to-one call whose other party has gone.
            leave_call(cx);
            return;
          }
          cx.notify();
        } else if constexpr (std::is_same_v<E, seam::Frame>) {
          call_frames[e.participant] = TileFrame{std::move(e.picture), now};
          cx.notify();
        } else if constexpr (std::is_same_v<E, seam::State>) {
          if (call)
            call->store_peer_state(e.participant, std::move(e.state), now);
          cx.notify();
        } else if constexpr (std::is_same_v<E, seam::MuteAll>) {
          if (const auto organiser = call_server_id ? organiser_of(*this, *call_server_id) : std::nullopt) {
            std::optional<std::int64_t> sender;
            if (call) {
              for (const auto& p : call->participants)
                if (p.id == e.sender)
                  sender = p.tag_id();
            }
            if (sender != organiser)
              return;  // only the organiser mutes everyone
          }
          if (call && !call->mic_muted) {
            call->set_mic_muted(true);
            call_notice = CallNotice{text_of("Everyone was muted"), now + kMutedNotice};
          }
          cx.notify();
        } else if constexpr (std::is_same_v<E, seam::VoiceLevel>) {
          if (!e.participant)
            own_level = e.level;
          if (!call)
            return;
          if (!e.participant && e.level >= calls::kHeardLevel && call->mic_muted && !call_notice &&
              (!mic_notice_at || now - std::min(now, *mic_notice_at) > kMicOffAgainAfter)) {
            mic_notice_at = now;
            call_notice = CallNotice{text_of("Your microphone is off"), now + kMicOffNotice};
            cx.notify();
          }
          const bool speaking = call->peer_is_speaking(e.participant, now);
          const auto speaker = call->active_speaker;
          call->record_voice_level(e.participant, e.level, now);
          if ((!e.participant && meter_shown) || speaking != call->peer_is_speaking(e.participant, now) ||
              speaker != call->active_speaker)
            cx.notify();
        } else if constexpr (std::is_same_v<E, seam::LinkQuality>) {
          if (!call)
            return;
          std::map<std::int64_t, std::uint8_t> quality(e.list.begin(), e.list.end());
          if (quality == call->link_quality)
            return;
          call->link_quality = std::move(quality);
          cx.notify();
        } else if constexpr (std::is_same_v<E, seam::Reconnecting>) {
          if (call)
            call->reconnecting = e.on;
          cx.notify();
        } else if constexpr (std::is_same_v<E, seam::Knocking>) {
          if (call && std::none_of(call->knockers.begin(), call->knockers.end(),
                                   [&](const calls::PeerInfo& p) { return p.id == e.person.id; }))
            call->knockers.push_back(std::move(e.person));
          cx.notify();
        } else if constexpr (std::is_same_v<E, seam::CameraStarted>) {
          if (call)
            call->set_camera(true);
          cx.notify();
        } else if constexpr (std::is_same_v<E, seam::Notice>) {
          if (call)
            call_notice = CallNotice{std::move(e.text), now + kSessionNotice};
          else
            pending_messages.push_back(std::move(e.text));
          cx.notify();
        } else {
          static_assert(std::is_same_v<E, seam::Ended>);
          if (call)
            leave_call(cx);
          else
            cx.notify();
        }
      },
      event);
  return true;
}

bool Zel::call_tick(std::uint64_t session, ::ui::Context<Zel>& cx) {
  if (session != call_session_id || !call)
    return false;
  const auto now = cx->now();
  std::erase_if(call->reactions,
                [&](const calls::Reaction& r) { return now >= r.at && now - r.at >= kReactionShown; });
  if (call_notice && call_notice->until <= now)
    call_notice.reset();
  cx.notify();
  return true;
}

void Zel::stop_ringing() {
  // The desktop toast of the ring is withdrawn when the ring goes.
  pending_ring.reset();
}

void Zel::expire_ring(std::int64_t call_id, ::ui::Context<Zel>& cx) {
  if (!pending_ring || pending_ring->call != call_id)
    return;
  stop_ringing();
  cx.notify();
}

void Zel::answer_ring_toast(std::int64_t call_id, std::uint8_t answer, ::ui::Context<Zel>& cx) {
  if (!pending_ring || pending_ring->call != call_id)
    return;
  if (answer == 2) {
    stop_ringing();
    send(c::DeclineCall{call_id});
    cx.notify();
    return;
  }
  window_forward_requested = true;
  cx.notify();
  if (answer > 1)
    return;
  const bool video = answer == 0;
  cx.spawn([video](::ui::WeakEntity<Zel> weak, ::ui::AsyncApp app) -> ::ui::Task<void> {
      co_await app.timer(kAnswerDelay);
      (void)weak.update(app, [&](Zel& zel, ::ui::Context<Zel>& cx) { zel.accept_ring_later(video, cx); });
    }).detach();
}

void Zel::accept_ring_later(bool video, ::ui::Context<Zel>& cx) {
  accept_ring(video, cx);
}

void Zel::accept_ring(bool video, ::ui::Context<Zel>& cx) {
  auto ring = std::exchange(pending_ring, std::nullopt);
  if (!ring)
    return;
  cancel_edit(cx);
  if (ring->thread)
    send(c::LoadThread{ring->thread});
  join_call(ring->call, video, false, cx);
}

}  // namespace zel_app::ui::state
