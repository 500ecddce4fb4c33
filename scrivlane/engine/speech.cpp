#include "scrivlane/engine/speech.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fmt/format.h>
#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <thread>

#include "lib/base/thread.h"
#include "scrivlane/doc/math_linear.h"
#include "scrivlane/doc/resolve.h"
#include "scrivlane/doc/utf8.h"
#include "scrivlane/engine/cmd_json.h"
#include "scrivlane/engine/text_util.h"

extern char** environ;

namespace scrivlane_engine::speech {
namespace {

constexpr std::size_t kMaxSentences = 20000;

// The language a voice is chosen by: the first subtag, only when it is two ASCII letters.
std::optional<std::string> voice_language(std::optional<std::string_view> tag) {
  if (!tag)
    return std::nullopt;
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

  Spoken speak(std::string_view text,
               float rate,
               std::optional<std::string_view> lang,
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
    for (std::string& a : args)
      argv.push_back(a.data());
    argv.push_back(nullptr);

    int in[2];
    if (::pipe2(in, O_CLOEXEC) != 0)
      return failed(std::strerror(errno));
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
      if (spawned == ENOENT)
        return failed("no speech program on this system");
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
        if (n < 0 && errno == EINTR)
          continue;
        break;
      }
      left.remove_prefix(static_cast<std::size_t>(n));
    }
    ::close(in[1]);
    for (;;) {
      int status = 0;
      const pid_t done = ::waitpid(pid, &status, WNOHANG);
      if (done == pid) {
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
          return {};
        return {Spoken::Kind::Failed, fmt::format("the speech program failed with status {}",
                                                  WIFEXITED(status) ? WEXITSTATUS(status) : -1)};
      }
      if (done < 0 && errno != EINTR)
        return failed(std::strerror(errno));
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
    case PlayState::Playing:
      return "playing";
    case PlayState::Paused:
      return "paused";
    case PlayState::Stopped:
      break;
  }
  return "stopped";
}

}  // namespace

std::shared_ptr<Speaker> espeak_speaker(std::string program) {
  return std::make_shared<EspeakSpeaker>(std::move(program));
}

ReadAloud::~ReadAloud() {
  if (!shared)
    return;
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
  if (sh.state.state != PlayState::Playing || sh.state.running)
    return;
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
      if (st.index >= st.items.size())
        st.index = 0;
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
    if (__builtin_add_overflow(index, step, &index))
      index = step < 0 ? INT64_MIN : INT64_MAX;
    st.index = count == 0 ? 0 : static_cast<std::size_t>(std::clamp<std::int64_t>(index, 0, count - 1));
    if (st.state == PlayState::Stopped && count > 0)
      st.state = PlayState::Playing;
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
    if (playing)
      bump(*ra.shared);
  }
  if (playing)
    ensure_worker(ra);
}

std::optional<SpeechItem> current_item(ReadAloud& ra) {
  std::lock_guard lock(ra.shared->mutex);
  const SpeechState& st = ra.shared->state;
  if (st.state == PlayState::Stopped || st.index >= st.items.size())
    return std::nullopt;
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

bool wait_until(ReadAloud& ra,
                const std::function<bool(const SpeechState&)>& ready,
                std::chrono::milliseconds limit) {
  std::unique_lock lock(ra.shared->mutex);
  return ra.shared->changed.wait_for(lock, limit, [&] { return ready(ra.shared->state); });
}

std::optional<std::string> script_language(std::string_view code) {
  static const std::pair<std::string_view, std::string_view> kMap[] = {
      {"ru", "ru"}, {"uk", "ru"}, {"be", "ru"}, {"bg", "ru"}, {"sr", "ru"}, {"mk", "ru"},
      {"kk", "ru"}, {"ky", "ru"}, {"mn", "ru"}, {"tg", "ru"}, {"el", "el"}, {"ar", "ar"},
      {"fa", "ar"}, {"ur", "ar"}, {"ps", "ar"}, {"ku", "ar"}, {"sd", "ar"}, {"ug", "ar"},
      {"he", "he"}, {"yi", "he"}, {"th", "th"}, {"ja", "ja"}, {"ko", "ko"}, {"zh", "zh"}};
  if (code.size() != 2)
    return std::nullopt;
  for (const auto& [from, to] : kMap)
    if (from == code)
      return std::string(to);
  return std::nullopt;
}

bool tag_matches_script(std::string_view script, std::string_view tag) {
  const auto of_script = script_language(script);
  tag = text::trim(tag);
  const auto of_tag = script_language(text::ascii_lower(tag.substr(0, tag.find_first_of("-_"))));
  if (of_script == of_tag)
    return true;
  return of_script == "zh" && (of_tag == "ja" || of_tag == "ko");
}

std::optional<std::string> detect_script(std::string_view text) {
  enum Bucket { Cyrillic, Greek, Arabic, Hebrew, Thai, Hangul, Kana, Han, Other, Buckets };
  struct Range {
    char32_t from, to;
    Bucket bucket;
  };
  static constexpr Range kRanges[] = {
      {0x0370, 0x03FF, Greek},  {0x0400, 0x052F, Cyrillic}, {0x0590, 0x05FF, Hebrew},
      {0x0600, 0x06FF, Arabic}, {0x0750, 0x077F, Arabic},   {0x08A0, 0x08FF, Arabic},
      {0x0E00, 0x0E7F, Thai},   {0x1100, 0x11FF, Hangul},   {0x1C80, 0x1C8F, Cyrillic},
      {0x1F00, 0x1FFF, Greek},  {0x2DE0, 0x2DFF, Cyrillic}, {0x3040, 0x30FF, Kana},
      {0x3130, 0x318F, Hangul}, {0x31F0, 0x31FF, Kana},     {0x3400, 0x4DBF, Han},
      {0x4E00, 0x9FFF, Han},    {0xA640, 0xA69F, Cyrillic}, {0xAC00, 0xD7AF, Hangul},
      {0xF900, 0xFAFF, Han},    {0xFB1D, 0xFB4F, Hebrew},   {0xFB50, 0xFDFF, Arabic},
      {0xFE70, 0xFEFF, Arabic}, {0x20000, 0x2FFFF, Han}};
  std::array<std::size_t, Buckets> count{};
  bool ukrainian = false;
  for (const char32_t c : text::decode(text)) {
    if (!(c < 0x80 ? std::isalpha(static_cast<int>(c)) != 0 : text::is_alphabetic(c)))
      continue;
    Bucket bucket = Other;
    for (const Range& r : kRanges)
      if (c >= r.from && c <= r.to)
        bucket = r.bucket;
    ++count[bucket];
    // Letters of Ukrainian that Russian does not have.
    if (c == 0x0404 || c == 0x0406 || c == 0x0407 || c == 0x0454 || c == 0x0456 || c == 0x0457 ||
        c == 0x0490 || c == 0x0491)
      ukrainian = true;
  }
  std::size_t total = 0;
  for (std::size_t n : count)
    total += n;
  // Han letters among kana are Japanese text; without kana, Chinese.
  const std::size_t japanese = count[Kana] ? count[Kana] + count[Han] : 0,
                    chinese = count[Kana] ? 0 : count[Han];
  const std::pair<std::size_t, std::string_view> candidates[] = {{count[Cyrillic], ukrainian ? "uk" : "ru"},
                                                                 {count[Greek], "el"},
                                                                 {count[Arabic], "ar"},
                                                                 {count[Hebrew], "he"},
                                                                 {count[Thai], "th"},
                                                                 {count[Hangul], "ko"},
                                                                 {japanese, "ja"},
                                                                 {chinese, "zh"}};
  const auto* best = &candidates[0];
  for (const auto& c : candidates)
    if (c.first > best->first)
      best = &c;
  if (best->first == 0 || best->first * 5 < total)
    return std::nullopt;
  return std::string(best->second);
}

std::optional<std::string> is_language_tag(std::string_view tag) {
  tag = text::trim(tag);
  auto ascii_letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  if (tag.empty() || tag.size() > 12 || !ascii_letter(tag[0]))
    return std::nullopt;
  for (char c : tag)
    if (!ascii_letter(c) && !(c >= '0' && c <= '9') && c != '-')
      return std::nullopt;
  return std::string(tag);
}

std::optional<std::string> sentence_language(std::string_view sentence,
                                             const std::optional<std::string>& lang,
                                             const std::optional<std::string>& lang_bidi) {
  const auto script = detect_script(sentence);
  const auto tag = lang ? is_language_tag(*lang) : std::nullopt;
  if (!script)
    return tag;
  if (*script == "ar" || *script == "he")
    if (auto bidi = lang_bidi ? is_language_tag(*lang_bidi) : std::nullopt;
        bidi && tag_matches_script(*script, *bidi))
      return bidi;
  if (tag && tag_matches_script(*script, *tag))
    return tag;
  return script;
}

bool is_citation_field_code(std::string_view instr) {
  auto skip_blank = [](std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
      s.remove_prefix(1);
    return s;
  };
  instr = skip_blank(instr);
  std::size_t word_end = 0;
  while (word_end < instr.size() && !std::isspace(static_cast<unsigned char>(instr[word_end])))
    ++word_end;
  std::string word(instr.substr(0, word_end));
  for (char& c : word)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (word == "BIBLIOGRAPHY" || word == "CITATION")
    return true;
  if (instr.size() < 5)
    return false;
  std::string head(instr.substr(0, 5));
  for (char& c : head)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (head != "ADDIN")
    return false;
  std::string rest(skip_blank(instr.substr(5)));
  for (char& c : rest)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  static constexpr std::string_view kTags[] = {
      "ZOTERO_ITEM", "ZOTERO_BIBL", "CSL_CITATION", "CSL_BIBLIOGRAPHY", "MENDELEY", "EN.CITE", "EN.REFLIST"};
  return std::any_of(std::begin(kTags), std::end(kTags),
                     [&](std::string_view t) { return rest.starts_with(t); });
}

namespace {

// One character read aloud and the bytes of the paragraph text it came from.
struct ReadChar {
  char32_t c;
  std::size_t from, to;
};
using Span = std::pair<std::size_t, std::size_t>;

bool is_white(char32_t c) {
  return text::is_white_space(c);
}
bool is_letter_or_digit(char32_t c) {
  if (c < 0x80)
    return std::isalnum(static_cast<int>(c)) != 0;
  return text::is_alphabetic(c) || text::is_numeric(c);
}

// The text an inline object contributes where its placeholder stands.
std::string object_text(const scrivlane_doc::InlineObject& object, bool skip_citations) {
  if (const auto* f = object.get_if<scrivlane_doc::Field>())
    return skip_citations && is_citation_field_code(f->instr) ? std::string() : f->result;
  if (const auto* e = object.get_if<scrivlane_doc::Equation>())
    return scrivlane_doc::math_to_linear(e->math.nodes);
  if (const auto* r = object.get_if<scrivlane_doc::Ruby>())
    return r->base;
  if (object.get_if<scrivlane_doc::PositionalTab>())
    return "\t";
  if (const auto* o = object.get_if<scrivlane_doc::Opaque>())
    return o->text;
  return {};
}

// Trims the blanks of a sentence range; a range longer than 1200 characters goes in pieces.
void push_sentence(const std::vector<ReadChar>& chars, std::size_t b, std::size_t e, std::vector<Span>& out) {
  constexpr std::size_t kMaxPiece = 1200;
  auto trim_front = [&] {
    while (b < e && is_white(chars[b].c))
      ++b;
  };
  trim_front();
  while (e > b && is_white(chars[e - 1].c))
    --e;
  while (e - b > kMaxPiece) {
    out.emplace_back(b, b + kMaxPiece);
    b += kMaxPiece;
    trim_front();
  }
  if (b < e)
    out.emplace_back(b, e);
}

std::vector<Span> split_sentences(const std::vector<ReadChar>& chars) {
  static constexpr std::string_view kAbbreviations[] = {
      "al", "e.g", "i.e", "eg",  "ie",   "cf",   "vs",     "etc",  "fig",  "figs", "eq",  "eqs",
      "no", "nos", "p",   "pp",  "vol",  "vols", "ch",     "chap", "sec",  "tab",  "ref", "refs",
      "dr", "mr",  "mrs", "ms",  "prof", "st",   "approx", "ca",   "resp", "ed",   "eds", "suppl",
      "jr", "sr",  "inc", "ltd", "co",   "dept", "est",    "min",  "max",  "viz",  "ibid"};
  auto terminator = [](char32_t c) {
    return c == '!' || c == '.' || c == '?' || c == 0x2026 || c == 0x3002 || c == 0xFF01 || c == 0xFF1F;
  };
  auto closing = [](char32_t c) {
    return c == '!' || c == '"' || c == '\'' || c == ')' || c == '.' || c == '?' || c == ']' || c == 0xBB ||
           c == 0x2019 || c == 0x201D;
  };
  std::vector<Span> out;
  const std::size_t n = chars.size();
  std::size_t start = 0;
  for (std::size_t i = 0; i < n;) {
    const char32_t c = chars[i].c;
    if (terminator(c)) {
      std::size_t j = i + 1;
      while (j < n && closing(chars[j].c))
        ++j;
      if (j == n || is_white(chars[j].c)) {
        bool abbreviation = false;
        if (c == '.') {
          std::size_t k = i;
          while (k > start && (is_letter_or_digit(chars[k - 1].c) || chars[k - 1].c == '.'))
            --k;
          std::u32string word;
          for (std::size_t w = k; w < i; ++w)
            word.push_back(chars[w].c);
          const std::string lowered = text::lower(text::encode(word));
          abbreviation = (word.size() == 1 && text::is_alphabetic(word[0])) ||
                         std::find(std::begin(kAbbreviations), std::end(kAbbreviations), lowered) !=
                             std::end(kAbbreviations);
        }
        if (!abbreviation) {
          push_sentence(chars, start, j, out);
          start = j;
        }
      }
      i = j;
      continue;
    }
    // A sentence without an end of its own stops at a blank once it is long.
    if (is_white(c) && i - start >= 600) {
      push_sentence(chars, start, i, out);
      start = i;
    }
    ++i;
  }
  push_sentence(chars, start, n, out);
  return out;
}

// The sentence as spoken: blanks collapsed, none before punctuation, emptied brackets gone.
std::string sentence_text(const std::vector<ReadChar>& chars, const Span& span) {
  std::u32string out;
  for (std::size_t i = span.first; i < span.second; ++i) {
    const char32_t c = chars[i].c;
    if (is_white(c)) {
      if (!out.empty() && out.back() != ' ')
        out.push_back(' ');
    } else if (c == ',' || c == '.' || c == ':' || c == ';') {
      if (!out.empty() && out.back() == ' ')
        out.pop_back();
      out.push_back(c);
    } else if (c == ')' || c == ']') {
      const char32_t open = c == ')' ? '(' : '[';
      if (!out.empty() && out.back() == open) {
        out.pop_back();
      } else if (out.size() >= 2 && out.back() == ' ' && out[out.size() - 2] == open) {
        out.resize(out.size() - 2);
      } else {
        out.push_back(c);
      }
    } else {
      out.push_back(c);
    }
  }
  if (!out.empty() && out.back() == ' ')
    out.pop_back();
  return text::encode(out);
}

}  // namespace

CmdResult<std::vector<SpeechItem>> build_speech_queue(const scrivlane_doc::Document& doc,
                                                      const scrivlane_doc::Pos& from,
                                                      bool skip_citations,
                                                      const std::optional<scrivlane_doc::Pos>& to) {
  using scrivlane_doc::Pos;
  const scrivlane_doc::StoryRef story = from.story;
  std::vector<std::pair<Pos, Pos>> citations;
  if (skip_citations)
    for (const scrivlane_doc::FieldSpan& f : doc.fields(story))
      if (is_citation_field_code(f.instr))
        citations.emplace_back(f.start, f.end);
  auto in_citation = [&](const Pos& at) {
    return std::any_of(citations.begin(), citations.end(), [&](const auto& c) {
      return std::tie(c.first.path, c.first.off) <= std::tie(at.path, at.off) &&
             std::tie(at.path, at.off) < std::tie(c.second.path, c.second.off);
    });
  };

  std::vector<SpeechItem> items;
  for (const scrivlane_doc::BlockPath& path : doc.paragraph_paths(story)) {
    if (path < from.path)
      continue;
    if (to && to->path < path)
      break;
    const scrivlane_doc::Paragraph* p = doc.paragraph_at(story, path);
    if (!p)
      continue;
    const std::string& t = p->text;
    std::vector<ReadChar> chars;
    std::size_t object = 0;
    for (std::size_t off = 0, len = 0; off < t.size(); off += len) {
      const char32_t c = scrivlane_doc::utf8::decode(t, off, len);
      const bool placeholder = c == 0xFFFC;
      const std::size_t k = placeholder ? object++ : 0;
      if (path == from.path && off < from.off)
        continue;
      if (to && path == to->path && off >= to->off)
        break;
      if (!citations.empty() && in_citation(Pos{story, path, off}))
        continue;
      if (placeholder) {
        if (k < p->objects.size())
          for (char32_t o : text::decode(object_text(p->objects[k], skip_citations)))
            chars.push_back({o, off, off + len});
        continue;
      }
      const bool blank = c == 0x09 || c == 0x0A || c == 0x0C || c == 0x0E;
      chars.push_back({blank ? U' ' : c, off, off + len});
    }
    for (const Span& span : split_sentences(chars)) {
      if (items.size() >= kMaxSentences) {
        std::fputs(fmt::format(
                       "scrivlane_engine::speech: Read Aloud: the queue holds at most {} sentences; the rest "
                       "of the text is not read (start again from where it stops)\n",
                       kMaxSentences)
                       .c_str(),
                   stderr);
        return items;
      }
      std::string sentence = sentence_text(chars, span);
      const std::u32string cps = text::decode(sentence);
      if (std::none_of(cps.begin(), cps.end(), is_letter_or_digit))
        continue;
      const std::size_t first = chars[span.first].from, last = chars[span.second - 1].to;
      const scrivlane_doc::CharProps* run = &p->mark;
      std::size_t end = 0;
      for (const scrivlane_doc::Run& r : p->runs) {
        end += r.len;
        if (end > first) {
          run = &r.props;
          break;
        }
      }
      const auto lang = scrivlane_doc::resolve_char_props(*doc.styles, p->props.style, nullptr, *run).lang;
      auto voice = sentence_language(sentence, lang, run->langBidi);
      items.push_back({std::move(sentence), {story, path, first}, {story, path, last}, std::move(voice)});
    }
  }
  if (items.empty())
    return std::unexpected(CmdError::message("there's nothing to read"));
  return items;
}

}  // namespace scrivlane_engine::speech
