#include "zel/app/calls/session.h"

#include <algorithm>
#include <charconv>

namespace zel_app::calls {

std::optional<std::int64_t> PeerInfo::tag_id() const {
  std::int64_t value = 0;
  const char* end = tag.data() + tag.size();
  auto [at, error] = std::from_chars(tag.data(), end, value);
  if (tag.empty() || error != std::errc() || at != end || tag.front() == '-')
    return std::nullopt;
  return value;
}

CallHandle::CallHandle(std::int64_t call, base::Channel<CallCommand>::Sender commands)
    : call(call), commands_(std::move(commands)) {}

void CallHandle::set_mic_muted(bool muted) {
  mic_muted = muted;
  (void)commands_.send(CallCommand{CallCommandKind::Mic, muted});
}

void CallHandle::set_camera(bool on) {
  camera_on = on;
  (void)commands_.send(CallCommand{CallCommandKind::Camera, on});
}

void CallHandle::set_participants(std::vector<PeerInfo> list) {
  participants = std::move(list);
  const auto present = [&](std::int64_t id) {
    return std::any_of(participants.begin(), participants.end(),
                       [&](const PeerInfo& p) { return p.id == id; });
  };
  std::erase_if(states_, [&](const auto& entry) { return !present(entry.first); });
  std::erase_if(heard_, [&](const auto& entry) { return entry.first && !present(*entry.first); });
  if (active_speaker && !present(*active_speaker))
    active_speaker.reset();
}

void CallHandle::store_peer_state(std::int64_t participant, PeerState state, ::ui::Clock::time_point at) {
  states_[participant] = {std::move(state), at};
}

const PeerState* CallHandle::peer_state(std::int64_t participant) const {
  auto it = states_.find(participant);
  return it == states_.end() ? nullptr : &it->second.first;
}

bool CallHandle::peer_is_speaking(std::optional<std::int64_t> voice, ::ui::Clock::time_point now) const {
  auto it = heard_.find(voice);
  return it != heard_.end() && now >= it->second && now - it->second < kSpeakingFor;
}

void CallHandle::record_voice_level(std::optional<std::int64_t> voice,
                                    float level,
                                    ::ui::Clock::time_point now) {
  if (level < kHeardLevel)
    return;
  heard_[voice] = now;
  if (voice)
    active_speaker = *voice;
}

void CallHandle::hang_up() {
  commands_ = {};
}

Services Services::quiet() {
  return Services{start_quiet_session, [](int) {}};
}

StartedCall start_quiet_session(std::int64_t call, bool video) {
  // Nobody takes the commands and nobody reports: both ends are let go at once, so the UI's
  // pump ends at its first wait and commands are dropped like those of a session that ended.
  auto [commands, taken] = base::channel<CallCommand>();
  auto [reports, events] = ::ui::channel<CallSeamEvent>();
  auto handle = std::make_shared<CallHandle>(call, std::move(commands));
  handle->camera_on = video;
  return StartedCall{std::move(handle),
                     std::make_shared<::ui::Channel<CallSeamEvent>::Receiver>(std::move(events))};
}

}  // namespace zel_app::calls
