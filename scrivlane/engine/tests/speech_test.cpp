#include <gtest/gtest.h>

#include <sys/stat.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>

#include "lib/json/json.h"
#include "scrivlane/engine/speech.h"

namespace scrivlane_engine::speech {
namespace {

using namespace std::chrono_literals;
using scrivlane_doc::Pos;

// Records what it is asked to say; while `hold` is set it keeps speaking until the sentence is stale.
class FakeSpeaker : public Speaker {
 public:
  Spoken speak(std::string_view text,
               float rate,
               std::optional<std::string_view> lang,
               const std::function<bool()>& stale) override {
    {
      std::lock_guard g(mutex);
      said.emplace_back(text);
      rates.push_back(rate);
      langs.emplace_back(lang ? std::string(*lang) : "");
    }
    while (hold) {
      if (stale())
        return {Spoken::Kind::Interrupted, {}};
      std::this_thread::sleep_for(1ms);
    }
    if (fail_with_lang && lang)
      return {Spoken::Kind::Failed, "no voice"};
    if (fail)
      return {Spoken::Kind::Failed, "Read Aloud couldn't start the speech program: broken"};
    return {};
  }
  std::vector<std::string> spoken() {
    std::lock_guard g(mutex);
    return said;
  }
  std::mutex mutex;
  std::vector<std::string> said, langs;
  std::vector<float> rates;
  std::atomic<bool> hold = false, fail = false, fail_with_lang = false;
};

std::vector<SpeechItem> sentences(int n) {
  std::vector<SpeechItem> out;
  for (int i = 0; i < n; ++i)
    out.push_back({"Sentence " + std::to_string(i) + ".", Pos::in_body(static_cast<std::uint32_t>(i), 0),
                   Pos::in_body(static_cast<std::uint32_t>(i), 11), std::string("en-US")});
  return out;
}

struct SpeechFixture : ::testing::Test {
  SpeechFixture() : speaker(std::make_shared<FakeSpeaker>()), ra(new_read_aloud(speaker)) { ra->mode = 0; }
  bool stopped() {
    return wait_until(
        *ra, [](const SpeechState& s) { return s.state == PlayState::Stopped && !s.running; }, 10s);
  }
  std::shared_ptr<FakeSpeaker> speaker;
  std::unique_ptr<ReadAloud> ra;
};

TEST_F(SpeechFixture, FreshStatus) {
  EXPECT_EQ(
      json::write(status_json(*ra)),
      R"({"state":"stopped","open":false,"index":0,"count":0,"rate":1.0,"skipCitations":true,"current":null,"error":null})");
}

TEST_F(SpeechFixture, ReadsEverySentenceAndStopsAtTheEnd) {
  start(*ra, sentences(3));
  ASSERT_TRUE(stopped());
  EXPECT_EQ(speaker->spoken(), (std::vector<std::string>{"Sentence 0.", "Sentence 1.", "Sentence 2."}));
  const json::Value status = status_json(*ra);
  EXPECT_EQ(*status.find("index"), json::Value(3u));
  EXPECT_EQ(*status.find("open"), json::Value(true));
  EXPECT_EQ(*status.find("current"), json::Value());
}

TEST_F(SpeechFixture, PauseInterruptsAndResumeRepeatsTheSentence) {
  speaker->hold = true;
  start(*ra, sentences(3));
  for (int i = 0; i < 10000 && speaker->spoken().empty(); ++i)
    std::this_thread::sleep_for(1ms);
  ASSERT_EQ(speaker->spoken().size(), 1u);
  const json::Value playing = status_json(*ra);
  EXPECT_EQ(
      json::write(*playing.find("current")),
      R"({"text":"Sentence 0.","start":{"story":"body","path":[0],"off":0},"end":{"story":"body","path":[0],"off":11}})");
  play_pause(*ra);
  EXPECT_EQ(*status_json(*ra).find("state"), json::Value("paused"));
  speaker->hold = false;
  play_pause(*ra);
  ASSERT_TRUE(stopped());
  const auto said = speaker->spoken();
  ASSERT_GE(said.size(), 4u);
  EXPECT_EQ(said[0], "Sentence 0.");
  EXPECT_EQ(said[1], "Sentence 0.");  // started again after the pause
  EXPECT_EQ(said.back(), "Sentence 2.");
  // After the queue ran out, play starts from the beginning.
  play_pause(*ra);
  ASSERT_TRUE(stopped());
  EXPECT_EQ(speaker->spoken().size(), said.size() + 3);
}

TEST_F(SpeechFixture, SkipsClampAndStartPlaying) {
  ra->mode = 1;  // silent: the index moves only by command
  start(*ra, sentences(3));
  struct Step {
    std::int64_t by;
    std::size_t index;
  };
  for (const Step& s : {Step{1, 1}, Step{1, 2}, Step{1, 2}, Step{-5, 0}, Step{-1, 0}, Step{INT64_MAX, 2}}) {
    skip(*ra, s.by);
    EXPECT_EQ(*status_json(*ra).find("index"), json::Value(s.index)) << s.by;
  }
  stop(*ra);
  const json::Value stopped_status = status_json(*ra);
  EXPECT_EQ(*stopped_status.find("state"), json::Value("stopped"));
  EXPECT_EQ(*stopped_status.find("open"), json::Value(false));
  skip(*ra, 1);  // with items, a skip starts playing again
  EXPECT_EQ(*status_json(*ra).find("state"), json::Value("playing"));
  EXPECT_TRUE(speaker->spoken().empty());
}

TEST_F(SpeechFixture, RatesAreClamped) {
  struct Case {
    double given;
    double stored;
  };
  for (const Case& c : {Case{5, 3}, Case{0.1, 0.5}, Case{1.25, 1.25}, Case{NAN, 1}, Case{INFINITY, 1}}) {
    set_rate(*ra, c.given);
    EXPECT_EQ(*status_json(*ra).find("rate"), json::Value(c.stored)) << c.given;
  }
}

TEST_F(SpeechFixture, FailuresStopAndANewStartClearsThem) {
  speaker->fail_with_lang = true;  // tried again without the language, which works
  start(*ra, sentences(1));
  ASSERT_TRUE(stopped());
  EXPECT_EQ(speaker->langs, (std::vector<std::string>{"en-US", ""}));
  EXPECT_EQ(*status_json(*ra).find("error"), json::Value());

  speaker->fail = true;
  start(*ra, sentences(2));
  ASSERT_TRUE(stopped());
  EXPECT_EQ(*status_json(*ra).find("error"),
            json::Value("Read Aloud couldn't start the speech program: broken"));
  speaker->fail = false;
  start(*ra, {});
  EXPECT_EQ(*status_json(*ra).find("error"), json::Value());
}

TEST(Speech, SilentOnlyWhenSpeechIsOff) {
  const char* before = std::getenv("SCRIVLANE_SPEECH");
  const std::string saved = before ? before : "";
  struct Case {
    const char* value;
    int mode;
  };
  for (const Case& c : {Case{"off", 1}, Case{"OFF", 0}, Case{"on", 0}, Case{nullptr, 0}}) {
    SCOPED_TRACE(c.value ? c.value : "(unset)");
    if (c.value)
      ::setenv("SCRIVLANE_SPEECH", c.value, 1);
    else
      ::unsetenv("SCRIVLANE_SPEECH");
    EXPECT_EQ(new_read_aloud(std::make_shared<FakeSpeaker>())->mode, c.mode);
  }
  if (before)
    ::setenv("SCRIVLANE_SPEECH", saved.c_str(), 1);
  else
    ::unsetenv("SCRIVLANE_SPEECH");
}

TEST(Speech, SpeechProgramResults) {
  const auto stale = [] { return false; };
  EXPECT_EQ(espeak_speaker("true")->speak("hi", 1, "en", stale).kind, Spoken::Kind::Done);
  const Spoken failed = espeak_speaker("false")->speak("hi", 1, std::nullopt, stale);
  EXPECT_EQ(failed.kind, Spoken::Kind::Failed);
  EXPECT_EQ(failed.error, "the speech program failed with status 1");
  const Spoken missing = espeak_speaker("scrivlane-no-such-speaker")->speak("hi", 1, std::nullopt, stale);
  EXPECT_EQ(missing.kind, Spoken::Kind::Failed);
  EXPECT_EQ(missing.error, "Read Aloud couldn't start the speech program: no speech program on this system");
  // A stale sentence ends the program at once.
  char dir[] = "/tmp/scrivlane-speaker-XXXXXX";
  ASSERT_NE(::mkdtemp(dir), nullptr);
  const std::string slow = std::string(dir) + "/slow-speaker";
  {
    std::ofstream script(slow);
    script << "#!/bin/sh\nexec sleep 60\n";
  }
  ::chmod(slow.c_str(), 0700);
  const Spoken stopped = espeak_speaker(slow)->speak("", 1, std::nullopt, [] { return true; });
  std::filesystem::remove_all(dir);
  EXPECT_EQ(stopped.kind, Spoken::Kind::Interrupted) << stopped.error;
}

TEST(Speech, ScriptsAndQueues) {
  struct Case {
    std::string_view script, tag;
    bool match;
  };
  for (const Case& c : {Case{"ru", "uk-UA", true}, Case{"zh", "ja-JP", true}, Case{"ja", "zh-CN", false},
                        Case{"ar", "en-US", false}, Case{"xx", "en-US", true}, Case{"ru", " UK_ua ", true},
                        Case{"ko", "ja", false}, Case{"", "de-DE", true}}) {
    SCOPED_TRACE(std::string(c.script) + " " + std::string(c.tag));
    EXPECT_EQ(tag_matches_script(c.script, c.tag), c.match);
  }
  const auto doc = scrivlane_doc::Document::from_text("First one. See Fig. 2 here! Last\nNext para");
  auto items = build_speech_queue(doc, Pos::in_body(0, 0), true);
  ASSERT_TRUE(items);
  std::vector<std::string> texts;
  for (const SpeechItem& i : *items)
    texts.push_back(i.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"First one.", "See Fig. 2 here!", "Last", "Next para"}));
  EXPECT_EQ((*items)[1].start, Pos::in_body(0, 11));
  EXPECT_EQ((*items)[1].end, Pos::in_body(0, 27));
  auto selected = build_speech_queue(doc, Pos::in_body(0, 11), true, Pos::in_body(0, 19));
  ASSERT_TRUE(selected);
  ASSERT_EQ(selected->size(), 1u);
  EXPECT_EQ((*selected)[0].text, "See Fig.");
  auto empty = build_speech_queue(scrivlane_doc::Document(), Pos::in_body(0, 0), true);
  EXPECT_EQ(empty.error().text, "there's nothing to read");
}

TEST(Speech, SentencesTakeTheirLanguageOnlyWhenItSuitsTheirScript) {
  struct Case {
    std::string_view sentence;
    std::optional<std::string> lang, bidi, voice;
  };
  const Case cases[] = {
      {"Привет, мир.", "en-US", std::nullopt, "ru"},
      {"Привет, мир.", "uk-UA", std::nullopt, "uk-UA"},
      {"Привет, мир.", std::nullopt, std::nullopt, "ru"},
      {"Їжак у лісі.", "en-US", std::nullopt, "uk"},
      {"Hello world.", "ru-RU", std::nullopt, "ru-RU"},
      {"Hello world.", "en-GB", std::nullopt, "en-GB"},
      {"Hello world.", std::nullopt, std::nullopt, std::nullopt},
      {"Hello world.", "not a tag", std::nullopt, std::nullopt},
      {"Ελληνικά και ASCII.", "de-DE", std::nullopt, "el"},
      {"שלום עולם.", "yi", std::nullopt, "yi"},
      {"مرحبا بالعالم.", "en-US", "fa-IR", "fa-IR"},
      {"مرحبا بالعالم.", "en-US", std::nullopt, "ar"},
      {"東京は大きい。", "ja-JP", std::nullopt, "ja-JP"},
      {"東京は大きい。", "en-US", std::nullopt, "ja"},
      {"中文句子。", "ja-JP", std::nullopt, "ja-JP"},
      {"中文句子。", "en-US", std::nullopt, "zh"},
      {"한국어 文章.", "en-US", std::nullopt, "ko"},
      {"12 345.", " ru-RU ", std::nullopt, "ru-RU"},
      // Under a fifth of the letters decide nothing.
      {"Mostly Latin words with один.", "en-US", std::nullopt, "en-US"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.sentence) + " / " + c.lang.value_or("(none)"));
    EXPECT_EQ(sentence_language(c.sentence, c.lang, c.bidi), c.voice);
  }
}

TEST(Speech, SentencesSplitAtTheirEndsOnly) {
  struct Case {
    std::string text;
    std::vector<std::string> sentences;
  };
  const Case cases[] = {
      {"He said \"Stop.\" Then left.", {"He said \"Stop.\"", "Then left."}},
      {"See p. 4 and A. Smith et al. here. Done", {"See p. 4 and A. Smith et al. here.", "Done"}},
      {"Version 2.5 is out.Next one", {"Version 2.5 is out.Next one"}},
      {"Hi. ... Bye…  Really? Yes!", {"Hi.", "Bye…", "Really?", "Yes!"}},
      {"see ( ) . ok", {"see.", "ok"}},
      {"a  ,b\tc", {"a,b c"}},
      {std::string(1300, 'a'), {std::string(1200, 'a'), std::string(100, 'a')}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 40));
    auto items = build_speech_queue(scrivlane_doc::Document::from_text(c.text), Pos::in_body(0, 0), true);
    ASSERT_TRUE(items);
    std::vector<std::string> texts;
    for (const SpeechItem& i : *items)
      texts.push_back(i.text);
    EXPECT_EQ(texts, c.sentences);
  }
  std::string words;
  for (int i = 0; i < 250; ++i)
    words += "ab ";
  auto long_one = build_speech_queue(scrivlane_doc::Document::from_text(words), Pos::in_body(0, 0), true);
  ASSERT_TRUE(long_one);
  ASSERT_EQ(long_one->size(), 2u);
  EXPECT_EQ((*long_one)[0].end, Pos::in_body(0, 602));
}

TEST(Speech, CitationsAreLeftOutWhenAsked) {
  struct Case {
    std::string_view instr;
    bool citation;
  };
  for (const Case& c :
       {Case{" citation Smith20 \\l 1033", true}, Case{"BIBLIOGRAPHY", true},
        Case{"ADDIN ZOTERO_ITEM CSL_CITATION {}", true}, Case{"addin  en.cite <EndNote>", true},
        Case{"ADDIN ZOTERO_PREF", false}, Case{"PAGE", false}, Case{"CITATIONS", false}, Case{"", false}}) {
    SCOPED_TRACE(c.instr);
    EXPECT_EQ(is_citation_field_code(c.instr), c.citation);
  }
  scrivlane_doc::Document doc = scrivlane_doc::Document::from_text("As shown . Next.");
  const Pos at = Pos::in_body(0, 9);
  scrivlane_doc::Field field;
  field.instr = "CITATION Smith20";
  field.result = "(Smith 2020)";
  ASSERT_TRUE(doc.insert_object(at, scrivlane_doc::InlineObject{field}, {}));
  for (const bool skip : {true, false}) {
    SCOPED_TRACE(skip);
    auto items = build_speech_queue(doc, Pos::in_body(0, 0), skip);
    ASSERT_TRUE(items);
    EXPECT_EQ((*items)[0].text, skip ? "As shown." : "As shown (Smith 2020).");
  }
}

TEST(Speech, QueueGivesEachSentenceItsVoiceLanguage) {
  auto doc = scrivlane_doc::Document::from_text("Hello there. Привет всем. Bye.");
  const Pos at = Pos::in_body(0, 0);
  auto para = doc.paragraph_at_checked(at.story, at.path);
  ASSERT_TRUE(para);
  (*para)->runs.front().props.lang = "en-US";
  auto items = build_speech_queue(doc, at, true);
  ASSERT_TRUE(items);
  std::vector<std::optional<std::string>> langs;
  for (const SpeechItem& i : *items)
    langs.push_back(i.lang);
  EXPECT_EQ(langs, (std::vector<std::optional<std::string>>{"en-US", "ru", "en-US"}));
}

TEST(Speech, QueueStopsAtItsLimit) {
  std::string text;
  for (int i = 0; i < 20001; ++i)
    text += "Go. ";
  auto items = build_speech_queue(scrivlane_doc::Document::from_text(text), Pos::in_body(0, 0), true);
  ASSERT_TRUE(items);
  EXPECT_EQ(items->size(), 20000u);
}

}  // namespace
}  // namespace scrivlane_engine::speech
