#pragma once
// Read Aloud: the document spoken sentence by sentence by a worker thread, with play, pause,
// skip, stop and speed. Commands change the shared state under its lock and bump its generation;
// the worker compares generations to learn that the sentence it speaks is stale.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lib/json/value.h"
#include "scrivlane/doc/doc.h"
#include "scrivlane/engine/cmd_error.h"

namespace scrivlane_engine::speech {

struct SpeechItem {
  std::string text;
  scrivlane_doc::Pos start, end;
  std::optional<std::string> lang;
};

enum class PlayState : std::uint8_t { Stopped = 0, Playing = 1, Paused = 2 };

struct SpeechState {
  std::vector<SpeechItem> items;
  std::optional<std::string> error;
  std::size_t index = 0;
  std::uint64_t generation = 0;
  float rate = 1.0f;
  bool running = false;
  PlayState state = PlayState::Stopped;
};

// How one sentence ended.
struct Spoken {
  enum class Kind : std::uint8_t { Done, Interrupted, Failed };
  Kind kind = Kind::Done;
  std::string error;
};

// The speech synthesizer behind Read Aloud. `stale` turns true when the sentence is no longer
// wanted; the speaker checks it about every 30 ms and stops speaking at once.
class Speaker {
 public:
  virtual ~Speaker() = default;
  virtual Spoken speak(std::string_view text,
                       float rate,
                       std::optional<std::string_view> lang,
                       const std::function<bool()>& stale) = 0;
};

// espeak-ng, started for each sentence without a shell; the sentence goes in on its input.
std::shared_ptr<Speaker> espeak_speaker(std::string program = "espeak-ng");

struct Shared {
  std::mutex mutex;
  std::condition_variable changed;
  SpeechState state;
  std::shared_ptr<Speaker> speaker;
};

struct ReadAloud {
  std::shared_ptr<Shared> shared;
  std::uint8_t mode = 0;  // 0 speaks, 1 is silent (SCRIVLANE_SPEECH=off)
  bool skip_citations = true;
  bool open = false;
  ~ReadAloud();
};

// A new handle; silent when SCRIVLANE_SPEECH is "off".
std::unique_ptr<ReadAloud> new_read_aloud(std::shared_ptr<Speaker> speaker = espeak_speaker());

void start(ReadAloud& ra, std::vector<SpeechItem> items);
void play_pause(ReadAloud& ra);
void skip(ReadAloud& ra, std::int64_t step);
void stop(ReadAloud& ra);
void set_rate(ReadAloud& ra, double rate);
std::optional<SpeechItem> current_item(ReadAloud& ra);
void ensure_worker(ReadAloud& ra);
json::Value status_json(ReadAloud& ra);
// Waits until `ready` holds for the state (tests and hosts that must see the worker's progress).
bool wait_until(ReadAloud& ra,
                const std::function<bool(const SpeechState&)>& ready,
                std::chrono::milliseconds limit);

// The script language of a two-letter language code ("uk" -> "ru"), or none.
std::optional<std::string> script_language(std::string_view code);
bool tag_matches_script(std::string_view script, std::string_view tag);
// The script code of a text's letters when one script has at least a fifth of them: "ru" (or
// "uk" with letters only Ukrainian has), "el", "ar", "he", "th", "ko", "ja" (kana with Han) or "zh".
std::optional<std::string> detect_script(std::string_view text);
// The trimmed tag when it is one (1 to 12 ASCII letters, digits and "-", a letter first).
std::optional<std::string> is_language_tag(std::string_view tag);
// The voice language of a sentence: its run's language when that suits the sentence's script
// (the complex-script language first for Arabic and Hebrew), else the script's own code.
std::optional<std::string> sentence_language(std::string_view sentence,
                                             const std::optional<std::string>& lang,
                                             const std::optional<std::string>& lang_bidi);
// Whether a field instruction is a citation or a bibliography, reference managers' included.
bool is_citation_field_code(std::string_view instr);

// The sentences of a story from a position on; citations and bibliographies left out when asked.
// With `to`, the text from that position on is left out (reading a selection).
CmdResult<std::vector<SpeechItem>> build_speech_queue(
    const scrivlane_doc::Document& doc,
    const scrivlane_doc::Pos& from,
    bool skip_citations,
    const std::optional<scrivlane_doc::Pos>& to = std::nullopt);

}  // namespace scrivlane_engine::speech
