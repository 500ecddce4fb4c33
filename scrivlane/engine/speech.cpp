#include "scrivlane/engine/speech.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fmt/format.h>
#include <unicode/uscript.h>

#include <cstdio>
#include <map>
#include <system_error>
#include <thread>

#include "lib/base/thread.h"
#include "scrivlane/doc/resolve.h"
#include "scrivlane/engine/cmd_json.h"
#include "scrivlane/engine/text_util.h"

extern char** environ;

namespace scrivlane_engine::speech {
namespace {

constexpr std::size_t kMaxSentences = 20000;

// The script language whose letters a script's characters are (Latin and the other scripts
// without a voice language of their own give none).
std::optional<std::string_view> script_code(UScriptCode script) {
  switch (script) {
    case USCRIPT_CYRILLIC: return "ru";
    case USCRIPT_GREEK: return "el";
    case USCRIPT_ARABIC: return "ar";
    case USCRIPT_HEBREW: return "he";
    case USCRIPT_THAI: return "th";
    case USCRIPT_HIRAGANA:
    case USCRIPT_KATAKANA:
    case USCRIPT_KATAKANA_OR_HIRAGANA: return "ja";
    case USCRIPT_HANGUL: return "ko";
    case USCRIPT_HAN: return "zh";
    default: return std::nullopt;
  }
}

// The language a voice is chosen by: the first subtag, only when it is two ASCII letters.
std::optional<std::string> voice_language(std::optional<std::string_view> tag) {
  if (!tag) return std::nullopt;
  const std::string_view primary = tag->substr(0, tag->find_first_of("-_"));
  if (primary.size() != 2 || !std::all_of(primary.begin(), primary.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
      }))
    return std::nullopt;
  return text::ascii_lower(primary);
}

class EspeakSpeaker final : public Speaker {
 public:
  explicit EspeakSpeaker(std::string program) : program_(std::move(program)) {}

  Spoken speak(std::string_view text, float rate, std::optional<std::string_view> lang,
               const std::function<bool()>& stale) override {
    // espeak-ng speaks 175 words a minute at its normal speed.
    const int wpm = std::clamp(static_cast<int>(std::lround(175.0 * rate)), 80, 450);
    std::vector<std::string> args = {program_, "-s", std::to_string(wpm)};
    if (auto voice = voice_language(lang)) {
      args.push_back("-v");
      args.push_back(*voice);
    }
    args.push_back("--stdin");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    int in[2];
    if (::pipe2(in, O_CLOEXEC) != 0) return failed(std::strerror(errno));
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = ::posix_spawnp(&pid, program_.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    if (spawned != 0) {
      ::close(in[1]);
      if (spawned == ENOENT) return failed("no speech program on this system");
      return failed(std::strerror(spawned));
    }
    // A program that ends before reading everything is noticed below by its exit, not by a signal.
    sigset_t pipe_signal;
    sigemptyset(&pipe_signal);
    sigaddset(&pipe_signal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe_signal, nullptr);
    for (std::string_view left = text; !left.empty();) {
      const ssize_t n = ::write(in[1], left.data(), left.size());
      if (n <= 0) {
        if (n < 0 && errno == EINTR) continue;
        break;
      }
      left.remove_prefix(static_cast<std::size_t>(n));
    }
    ::close(in[1]);
    for (;;) {
      int status = 0;
      const pid_t done = ::waitpid(pid, &status, WNOHANG);
      if (done == pid) {
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return {};
        return {Spoken::Kind::Failed,
                fmt::format("the speech program failed with status {}", WIFEXITED(status) ? WEXITSTATUS(status) : -1)};
      }
      if (done < 0 && errno != EINTR) return failed(std::strerror(errno));
      if (stale()) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        return {Spoken::Kind::Interrupted, {}};
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
  }

 private:
  static Spoken failed(std::string why) {
    return {Spoken::Kind::Failed, fmt::format("Read Aloud couldn't start the speech program: {}", why)};
  }
  std::string program_;
};

void bump(Shared& sh) {
  ++sh.state.generation;
  sh.changed.notify_all();
}

void worker(std::shared_ptr<Shared> sh, std::uint8_t mode) {
  std::unique_lock lock(sh->mutex);
  SpeechState& st = sh->state;
  auto finish = [&] {
    st.running = false;
    sh->changed.notify_all();
  };
  for (;;) {
    sh->changed.wait(lock, [&] { return st.state != PlayState::Paused; });
    if (st.state == PlayState::Stopped || st.index >= st.items.size()) {
      st.state = PlayState::Stopped;
      return finish();
    }
    const SpeechItem item = st.items[st.index];
    const std::uint64_t generation = st.generation;
    const float rate = st.rate;
    Spoken spoken;
    if (mode == 0) {
      lock.unlock();
      auto stale = [&] {
        std::lock_guard g(sh->mutex);
        return sh->state.generation != generation;
      };
      spoken = sh->speaker->speak(item.text, rate, item.lang, stale);
      if (spoken.kind == Spoken::Kind::Failed && item.lang)
        spoken = sh->speaker->speak(item.text, rate, std::nullopt, stale);
      lock.lock();
    } else {
      sh->changed.wait(lock, [&] { return st.generation != generation; });
      spoken.kind = Spoken::Kind::Interrupted;
    }
    if (st.generation == generation) {
      if (spoken.kind == Spoken::Kind::Done) {
        ++st.index;
        if (st.index >= st.items.size()) {
          st.state = PlayState::Stopped;
          return finish();
        }
      } else if (spoken.kind == Spoken::Kind::Failed) {
        st.state = PlayState::Stopped;
        st.error = spoken.error;
        return finish();
      }
    }
    sh->changed.notify_all();
  }
}

std::string_view state_name(PlayState s) {
  switch (s) {
    case PlayState::Playing: return "playing";
    case PlayState::Paused: return "paused";
    case PlayState::Stopped: break;
  }
  return "stopped";
}

}  // namespace

std::shared_ptr<Speaker> espeak_speaker(std::string program) { return std::make_shared<EspeakSpeaker>(std::move(program)); }

ReadAloud::~ReadAloud() {
  if (!shared) return;
  std::lock_guard lock(shared->mutex);
  shared->state.state = PlayState::Stopped;
  bump(*shared);
}

std::unique_ptr<ReadAloud> new_read_aloud(std::shared_ptr<Speaker> speaker) {
  auto ra = std::make_unique<ReadAloud>();
  ra->shared = std::make_shared<Shared>();
  ra->shared->speaker = std::move(speaker);
  const char* env = std::getenv("SCRIVLANE_SPEECH");
  ra->mode = env && std::string_view(env) == "off" ? 1 : 0;
  return ra;
}

void ensure_worker(ReadAloud& ra) {
  Shared& sh = *ra.shared;
  std::lock_guard lock(sh.mutex);
  if (sh.state.state != PlayState::Playing || sh.state.running) return;
  sh.state.running = true;
  try {
    base::spawn_named("read-aloud", [shared = ra.shared, mode = ra.mode] { worker(shared, mode); }).detach();
  } catch (const std::system_error& e) {
    sh.state.running = false;
    sh.state.state = PlayState::Stopped;
    sh.state.error = fmt::format("couldn't start Read Aloud: {}", e.what());
  }
}

void start(ReadAloud& ra, std::vector<SpeechItem> items) {
  ra.open = true;
  {
    std::lock_guard lock(ra.shared->mutex);
    SpeechState& st = ra.shared->state;
    st.state = items.empty() ? PlayState::Stopped : PlayState::Playing;
    st.items = std::move(items);
    st.index = 0;
    st.error.reset();
    bump(*ra.shared);
  }
  ensure_worker(ra);
}

void play_pause(ReadAloud& ra) {
  {
    std::lock_guard lock(ra.shared->mutex);
    SpeechState& st = ra.shared->state;
    if (st.state == PlayState::Playing) {
      st.state = PlayState::Paused;
    } else if (!st.items.empty()) {
      if (st.index >= st.items.size()) st.index = 0;
      st.state = PlayState::Playing;
    } else {
      st.state = PlayState::Stopped;
    }
    bump(*ra.shared);
  }
  ensure_worker(ra);
}

void skip(ReadAloud& ra, std::int64_t step) {
  {
    std::lock_guard lock(ra.shared->mutex);
    SpeechState& st = ra.shared->state;
    const auto count = static_cast<std::int64_t>(st.items.size());
    std::int64_t index = std::min<std::int64_t>(static_cast<std::int64_t>(st.index), count);
    if (__builtin_add_overflow(index, step, &index)) index = step < 0 ? INT64_MIN : INT64_MAX;
    st.index = count == 0 ? 0 : static_cast<std::size_t>(std::clamp<std::int64_t>(index, 0, count - 1));
    if (st.state == PlayState::Stopped && count > 0) st.state = PlayState::Playing;
    bump(*ra.shared);
  }
  ensure_worker(ra);
}

void stop(ReadAloud& ra) {
  ra.open = false;
  {
    std::lock_guard lock(ra.shared->mutex);
    ra.shared->state.state = PlayState::Stopped;
    bump(*ra.shared);
  }
  ensure_worker(ra);
}

void set_rate(ReadAloud& ra, double rate) {
  const float r = std::isfinite(rate) ? static_cast<float>(std::clamp(rate, 0.5, 3.0)) : 1.0f;
  bool playing = false;
  {
    std::lock_guard lock(ra.shared->mutex);
    ra.shared->state.rate = r;
    playing = ra.shared->state.state == PlayState::Playing;
    if (playing) bump(*ra.shared);
  }
  if (playing) ensure_worker(ra);
}

std::optional<SpeechItem> current_item(ReadAloud& ra) {
  std::lock_guard lock(ra.shared->mutex);
  const SpeechState& st = ra.shared->state;
  if (st.state == PlayState::Stopped || st.index >= st.items.size()) return std::nullopt;
  return st.items[st.index];
}

json::Value status_json(ReadAloud& ra) {
  std::lock_guard lock(ra.shared->mutex);
  const SpeechState& st = ra.shared->state;
  json::Value v = json::Value::object();
  v["state"] = state_name(st.state);
  v["open"] = ra.open;
  v["index"] = st.index;
  v["count"] = st.items.size();
  v["rate"] = std::isfinite(st.rate) ? json::Value(static_cast<double>(st.rate)) : json::Value();
  v["skipCitations"] = ra.skip_citations;
  if (st.state != PlayState::Stopped && st.index < st.items.size()) {
    const SpeechItem& item = st.items[st.index];
    json::Value current = json::Value::object();
    current["text"] = item.text;
    current["start"] = pos_to_value(item.start);
    current["end"] = pos_to_value(item.end);
    v["current"] = std::move(current);
  } else {
    v["current"] = json::Value();
  }
  v["error"] = st.error ? json::Value(*st.error) : json::Value();
  return v;
}

bool wait_until(ReadAloud& ra, const std::function<bool(const SpeechState&)>& ready, std::chrono::milliseconds limit) {
  std::unique_lock lock(ra.shared->mutex);
  return ra.shared->changed.wait_for(lock, limit, [&] { return ready(ra.shared->state); });
}

std::optional<std::string> script_language(std::string_view code) {
  static const std::pair<std::string_view, std::string_view> kMap[] = {
      {"ru", "ru"}, {"uk", "ru"}, {"be", "ru"}, {"bg", "ru"}, {"sr", "ru"}, {"mk", "ru"}, {"kk", "ru"},
      {"ky", "ru"}, {"mn", "ru"}, {"tg", "ru"}, {"el", "el"}, {"ar", "ar"}, {"fa", "ar"}, {"ur", "ar"},
      {"ps", "ar"}, {"ku", "ar"}, {"sd", "ar"}, {"ug", "ar"}, {"he", "he"}, {"yi", "he"}, {"th", "th"},
      {"ja", "ja"}, {"ko", "ko"}, {"zh", "zh"}};
  if (code.size() != 2) return std::nullopt;
  for (const auto& [from, to] : kMap)
    if (from == code) return std::string(to);
  return std::nullopt;
}

bool tag_matches_script(std::string_view script, std::string_view tag) {
  const auto of_script = script_language(script);
  tag = text::trim(tag);
  const auto of_tag = script_language(text::ascii_lower(tag.substr(0, tag.find_first_of("-_"))));
  if (of_script == of_tag) return true;
  return of_script == "zh" && (of_tag == "ja" || of_tag == "ko");
}

std::optional<std::optional<std::string>> sentence_script(std::string_view sentence) {
  // Letters counted per script language; none stands for Latin and the other scripts.
  std::map<std::optional<std::string_view>, std::size_t> counts;
  std::size_t kana = 0, hangul = 0, han = 0;
  for (const char32_t c : text::decode(sentence)) {
    UErrorCode status = U_ZERO_ERROR;
    const UScriptCode script = uscript_getScript(static_cast<UChar32>(c), &status);
    if (U_FAILURE(status) || script == USCRIPT_COMMON || script == USCRIPT_INHERITED || script == USCRIPT_UNKNOWN)
      continue;
    const auto code = script_code(script);
    if (code == "ja") ++kana;
    if (code == "ko") ++hangul;
    if (code == "zh") {
      ++han;
      continue;
    }
    ++counts[code];
  }
  // Han characters belong to the Japanese or Korean text they stand in.
  if (han > 0) counts[kana > 0 ? "ja" : hangul > 0 ? "ko" : "zh"] += han;
  if (counts.empty()) return std::nullopt;
  const auto most = std::max_element(counts.begin(), counts.end(),
                                     [](const auto& a, const auto& b) { return a.second < b.second; });
  if (!most->first) return std::optional<std::string>();
  return std::optional<std::string>(std::string(*most->first));
}

std::optional<std::string> sentence_language(std::string_view sentence, const std::optional<std::string>& para_tag) {
  const auto script = sentence_script(sentence);
  // Digits and punctuation alone are read in the paragraph's language.
  if (!script) return para_tag;
  if (para_tag && tag_matches_script(script->value_or(""), *para_tag)) return para_tag;
  return *script;
}

CmdResult<std::vector<SpeechItem>> build_speech_queue(const scrivlane_doc::Document& doc, const scrivlane_doc::Pos& from,
                                                      bool skip_citations) {
  static constexpr std::string_view kAbbreviations[] = {"al", "e.g", "i.e", "eg", "ie", "cf", "vs", "etc", "fig", "figs", "eq", "eqs"};
  std::vector<SpeechItem> items;
  const scrivlane_doc::StoryRef story = from.story;
  for (const scrivlane_doc::BlockPath& path : doc.paragraph_paths(story)) {
    if (path < from.path) continue;
    const scrivlane_doc::Paragraph* p = doc.paragraph_at(story, path);
    if (!p) continue;
    if (skip_citations && p->props.style && (*p->props.style == "Bibliography" || *p->props.style == "Citation")) continue;
    const std::string& t = p->text;
    std::optional<std::string> lang;
    for (const scrivlane_doc::Run& run : p->runs)
      if (run.len > 0) {
        lang = scrivlane_doc::resolve_char_props(*doc.styles, p->props.style, nullptr, run.props).lang;
        break;
      }
    std::size_t start = path == from.path ? std::min<std::size_t>(from.off, t.size()) : 0;
    auto emit = [&](std::size_t s, std::size_t e) {
      std::string sentence;
      for (char32_t c : text::decode(t.substr(s, e - s)))
        if (c != 0xFFFC) text::append_utf8(sentence, c);
      const std::string_view trimmed = text::trim(sentence);
      if (trimmed.empty()) return;
      // The positions span the sentence as read, without the blanks around it.
      const std::string_view raw = text::trim(std::string_view(t).substr(s, e - s));
      const std::size_t first = static_cast<std::size_t>(raw.data() - t.data());
      items.push_back({std::string(trimmed), {story, path, first}, {story, path, first + raw.size()},
                       sentence_language(trimmed, lang)});
    };
    for (std::size_t i = start; i < t.size() && items.size() < kMaxSentences; ++i) {
      const char c = t[i];
      if (c != '.' && c != '!' && c != '?') continue;
      if (i + 1 < t.size() && t[i + 1] != ' ') continue;
      if (c == '.') {
        const std::size_t word = t.find_last_of(' ', i) == std::string::npos ? start : t.find_last_of(' ', i) + 1;
        const std::string w = text::ascii_lower(t.substr(std::max(word, start), i - std::max(word, start)));
        if (std::find(std::begin(kAbbreviations), std::end(kAbbreviations), w) != std::end(kAbbreviations)) continue;
      }
      emit(start, i + 1);
      start = i + 1;
    }
    if (items.size() < kMaxSentences) emit(start, t.size());
    if (items.size() >= kMaxSentences) break;
  }
  if (items.size() >= kMaxSentences)
    std::fputs(fmt::format("Read Aloud: the queue holds at most {} sentences; the rest of the text is not read "
                           "(start again from where it stops)\n",
                           kMaxSentences)
                   .c_str(),
               stderr);
  if (items.empty()) return std::unexpected(CmdError::message("there's nothing to read"));
  return items;
}

}  // namespace scrivlane_engine::speech
