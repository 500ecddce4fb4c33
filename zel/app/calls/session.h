#pragma once

// A running call as the client's UI sees it: the handle the root state keeps
// (who is present, who speaks, who knocks, the microphone and camera), the
// events a call session reports to the UI thread and the commands it takes.
// The session behind them is reached through `Services`, so the UI's tasks run
// and are tested without media.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "lib/base/channel.h"
#include "lib/ui/executor.h"
#include "lib/ui/image.h"
#include "lib/ui/task.h"

namespace zel_app::calls {

// A participant as the call server names them; the tag carries the person's id.
struct PeerInfo {
  std::int64_t id = 0;
  std::string name;
  std::string tag;
  // The tag read as a person id: whole decimal digits only.
  std::optional<std::int64_t> tag_id() const;
  bool operator==(const PeerInfo&) const = default;
};

// What a participant last told the others about themselves.
struct PeerState {
  std::optional<bool> mic;
  std::optional<bool> cam;
  std::optional<bool> sharing;
  std::optional<bool> hand;
  std::optional<std::string> react;
  bool operator==(const PeerState&) const = default;
};

// The reports of a session and its media threads, in the order of their kinds.
namespace seam {
struct Joined {
  std::int64_t own = 0;
};
struct Peers {
  std::vector<PeerInfo> list;  // the user included
};
struct Frame {
  std::int64_t participant = 0;
  std::shared_ptr<::ui::Image> picture;
};
struct State {
  std::int64_t participant = 0;
  PeerState state;
};
struct MuteAll {
  std::int64_t sender = 0;
};
struct VoiceLevel {
  std::optional<std::int64_t> participant;  // none: the user's own microphone
  float level = 0;
};
struct LinkQuality {
  std::vector<std::pair<std::int64_t, std::uint8_t>> list;  // 0, 1 or 2
};
struct Reconnecting {
  bool on = false;
};
struct Knocking {
  PeerInfo person;
};
struct CameraStarted {};
struct Notice {
  std::string text;
};
struct Ended {};
}  // namespace seam
using CallSeamEvent = std::variant<seam::Joined,
                                   seam::Peers,
                                   seam::Frame,
                                   seam::State,
                                   seam::MuteAll,
                                   seam::VoiceLevel,
                                   seam::LinkQuality,
                                   seam::Reconnecting,
                                   seam::Knocking,
                                   seam::CameraStarted,
                                   seam::Notice,
                                   seam::Ended>;

enum class CallCommandKind : std::uint8_t { Mic = 0, Camera = 1, Share = 2, Hand = 3 };
struct CallCommand {
  CallCommandKind kind = CallCommandKind::Mic;
  bool on = false;
  bool operator==(const CallCommand&) const = default;
};

struct Reaction {
  std::string text;
  ::ui::Clock::time_point at;
  std::int64_t participant = 0;
};

// A voice counts as speaking for this long after it was last heard.
inline constexpr auto kSpeakingFor = std::chrono::milliseconds(700);
// The level from which a voice is heard.
inline constexpr float kHeardLevel = 0.04f;

class CallHandle {
 public:
  CallHandle(std::int64_t call, base::Channel<CallCommand>::Sender commands);

  std::int64_t call = 0;
  bool joined = false;
  std::int64_t own_id = 0;
  std::optional<std::int64_t> active_speaker;
  std::vector<PeerInfo> participants;
  std::vector<Reaction> reactions;
  std::vector<PeerInfo> knockers;
  std::map<std::int64_t, std::uint8_t> link_quality;
  bool mic_muted = false;
  bool camera_on = false;
  bool reconnecting = false;

  // Each stores the flag and tells the session; a session that has gone drops the command.
  void set_mic_muted(bool muted);
  void set_camera(bool on);
  // The new list; the active speaker and the states of those who left go with them.
  void set_participants(std::vector<PeerInfo> list);
  void store_peer_state(std::int64_t participant, PeerState state, ::ui::Clock::time_point at);
  const PeerState* peer_state(std::int64_t participant) const;
  // Heard within the last 0.7 s; none is the user's own voice.
  bool peer_is_speaking(std::optional<std::int64_t> voice, ::ui::Clock::time_point now) const;
  // A heard participant becomes the active speaker.
  void record_voice_level(std::optional<std::int64_t> voice, float level, ::ui::Clock::time_point now);
  // Ends the session: it takes no further command.
  void hang_up();

 private:
  base::Channel<CallCommand>::Sender commands_;
  std::map<std::int64_t, std::pair<PeerState, ::ui::Clock::time_point>> states_;
  std::map<std::optional<std::int64_t>, ::ui::Clock::time_point> heard_;
};

// A session just started: its handle and the receiver of its reports.
struct StartedCall {
  std::shared_ptr<CallHandle> handle;
  std::shared_ptr<::ui::Channel<CallSeamEvent>::Receiver> events;
};

// What the root state asks of the call layer.
struct Services {
  // Starts the session of a call, with the camera on or off.
  std::function<StartedCall(std::int64_t call, bool video)> start;
  // Plays a call sound: 2 someone joined, 3 someone left.
  std::function<void(int kind)> sound;
  static Services quiet();
};

// A session without media or signalling of its own: its handle takes commands,
// and it reports nothing until it is hung up.
StartedCall start_quiet_session(std::int64_t call, bool video);

}  // namespace zel_app::calls
