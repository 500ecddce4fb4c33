#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <utility>
#include <variant>

#include "zel/model/net/download.h"
#include "zel/model/net/engine.h"
#include "zel/model/net/upload.h"

namespace {

namespace fs = std::filesystem;
namespace ev = zel_model::net::event;
using namespace zel_model::net::transfer;

class Folder {
 public:
  Folder() {
    char pattern[] = "/tmp/zel-rules-XXXXXX";
    path = ::mkdtemp(pattern);
  }
  ~Folder() { fs::remove_all(path); }
  void touch(const std::string& name, const std::string& bytes = "x") const {
    std::ofstream(path / name, std::ios::binary) << bytes;
  }
  fs::path path;
};

TEST(BotCommand, IsASlashAfterUnicodeWhiteSpace) {
  for (std::string_view bot : {"/bot go", "  /bot go", "\u3000/bot go", "\u00A0\n\t/x", "\u2028\u205F/", "/"})
    EXPECT_TRUE(is_bot_command(bot)) << bot;
  for (std::string_view said : {"", "   ", "hi /x", "\u200B/bot go", "\uFEFF/x", "x/", "\\/x", "\xFF/x"})
    EXPECT_FALSE(is_bot_command(said)) << said;
}

TEST(FreeFileName, NeverNamesAFileThatIsThere) {
  Folder folder;
  folder.touch("report.pdf");
  folder.touch("archive.tar.gz");
  folder.touch("Makefile");
  folder.touch("a (2).txt");
  folder.touch("a.txt");
  struct Case {
    std::string name, free;
  };
  const Case cases[] = {
      {"report.pdf", "report (2).pdf"}, {"archive.tar.gz", "archive.tar (2).gz"},
      {"Makefile", "Makefile (2)"},     {"a.txt", "a (3).txt"},
      {"new.txt", "new.txt"},           {"../report.pdf", "report (2).pdf"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(free_file_name(folder.path, c.name), c.free);
  }
}

TEST(SafeFileName, KeepsTheLastComponentOnly) {
  struct Case {
    std::string name, safe;
  };
  const Case cases[] = {
      {"report.pdf", "report.pdf"},
      {"../../x", "x"},
      {"/etc/passwd", "passwd"},
      {"a\\b\\c.txt", "c.txt"},
      {"..", "soubor"},
      {".", "soubor"},
      {"", "soubor"},
      {"dir/", "soubor"},
      {"tab\tname\n", "tabname"},
      {"žluťoučký.txt", "žluťoučký.txt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(safe_file_name(c.name), c.safe);
  }
  auto cut = safe_file_name(std::string(300, 'a') + ".pdf");
  EXPECT_LE(cut.size(), 255u);
  EXPECT_TRUE(cut.ends_with(".pdf"));
}

// A server-given name can neither hide (a dot file in a Downloads folder that is the home
// folder), disguise its type with bidirectional marks, nor take a name or character that
// Windows reserves; a long name is cut whole characters at a time.
TEST(SafeFileName, RefusesHiddenDisguisedAndReservedNames) {
  struct Case {
    std::string name, safe;
  };
  const Case cases[] = {
      {"../.bash_profile", "bash_profile"},
      {"...hidden.txt", "hidden.txt"},
      {". .", "soubor"},
      {"invoice\u202Efdp.exe", "invoicefdp.exe"},
      {"a\u2066b\u2069\u200Fc.txt", "abc.txt"},
      {"CON", "_CON"},
      {"aux.txt", "_aux.txt"},
      {"Com1.log", "_Com1.log"},
      {"console.txt", "console.txt"},
      {"a:stream", "a_stream"},
      {"what?<*>|\"x\".txt", "what______x_.txt"},
      {"name. . ", "name"},
      {"bad\xC0\xAF.txt", "bad\uFFFD\uFFFD.txt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(safe_file_name(c.name), c.safe);
  }
  // 300 two-byte letters: cut after a whole letter, no padding.
  std::string long_name;
  for (int i = 0; i < 300; ++i)
    long_name += "\u010D";
  const auto cut = safe_file_name(long_name + ".pdf");
  EXPECT_LE(cut.size(), 255u);
  EXPECT_TRUE(cut.ends_with("\u010D.pdf")) << cut;
  EXPECT_EQ(cut.find('\0'), std::string::npos);
}

TEST(SaveNewFile, NumbersNamesAndNeverReplaces) {
  Folder folder;
  for (std::string_view expected : {"n.txt", "n (2).txt", "n (3).txt"}) {
    auto saved = save_new_file(folder.path, "n.txt", expected);
    ASSERT_TRUE(saved) << saved.error();
    EXPECT_EQ(*saved, folder.path / expected);
  }
  std::ifstream in(folder.path / "n.txt");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "n.txt");
  EXPECT_FALSE(save_new_file(folder.path / "missing", "n.txt", "x"));
}

TEST(DownloadsDir, FollowsTheXdgSettings) {
  Folder home;
  const char* old_home = std::getenv("HOME");
  std::string saved_home = old_home ? old_home : "";
  ::setenv("HOME", home.path.c_str(), 1);
  ::unsetenv("XDG_DOWNLOAD_DIR");
  ::unsetenv("XDG_CONFIG_HOME");

  EXPECT_EQ(downloads_dir(), fs::temp_directory_path());
  fs::create_directories(home.path / "Downloads");
  EXPECT_EQ(downloads_dir(), home.path / "Downloads");
  fs::create_directories(home.path / ".config");
  fs::create_directories(home.path / "Stažené");
  std::ofstream(home.path / ".config" / "user-dirs.dirs")
      << "# comment\nXDG_DOWNLOAD_DIR=\"$HOME/Stažené\"\n";
  EXPECT_EQ(downloads_dir(), home.path / "Stažené");
  fs::create_directories(home.path / "elsewhere");
  ::setenv("XDG_DOWNLOAD_DIR", (home.path / "elsewhere").c_str(), 1);
  EXPECT_EQ(downloads_dir(), home.path / "elsewhere");

  zel_model::net::NetContext context;
  context.downloads = home.path / "given";
  EXPECT_EQ(downloads_dir(context), home.path / "given");

  ::unsetenv("XDG_DOWNLOAD_DIR");
  ::setenv("HOME", saved_home.c_str(), 1);
}

TEST(ReportProgress, SendsWholePercentChangesOnly) {
  std::vector<ev::SendProgress> sent;
  Emit emit = [&](zel_model::net::NetEvent e) {
    sent.push_back(std::get<ev::SendProgress>(e));
    return true;
  };
  SendRecord record{"a.bin", std::nullopt, 7, 0, 0};
  report_progress(record, 0, 1000, {1, 9}, emit);   // the first report
  report_progress(record, 5, 1000, {1, 9}, emit);   // still 0 %
  report_progress(record, 10, 1000, {1, 9}, emit);  // 1 %
  report_progress(record, 19, 1000, {1, 9}, emit);  // still 1 %
  record.status = "spojení vypadlo, znovu za 1 s";
  report_progress(record, 19, 1000, {1, 9}, emit);  // clears the status
  report_progress(record, 1000, 1000, {1, 9}, emit);
  std::vector<std::uint64_t> amounts;
  for (const auto& p : sent)
    amounts.push_back(p.sent);
  EXPECT_EQ(amounts, (std::vector<std::uint64_t>{0, 10, 19, 1000}));
  EXPECT_FALSE(sent.back().status);
  EXPECT_EQ(sent.back().target_kind, 1);
  EXPECT_EQ(sent.back().target, 9);
  EXPECT_EQ(sent.back().send, 7u);
}

// A sink whose every call fails as told; the clock is the test's.
class FailingSink : public RetrySink {
 public:
  std::expected<zel_model::net::sync::Begun, std::string> begin(
      std::string_view,
      std::span<const zel_model::net::sync::Block>) override {
    ++begins;
    retryable = retry;
    return std::unexpected(std::string("boom"));
  }
  std::expected<void, std::string> send(std::string_view, std::string_view) override { return {}; }
  std::expected<std::int64_t, std::string> commit(std::string_view) override { return 1; }
  bool retry = true;
  int begins = 0;
};

TEST(UploadBlocks, RetriesOnItsScheduleForTenMinutes) {
  Folder folder;
  folder.touch("f.bin", std::string(1000, 'z'));
  auto now = std::chrono::steady_clock::time_point{};
  std::vector<long> waits;
  RetryClock clock{[&] { return now; },
                   [&](std::chrono::seconds d) {
                     waits.push_back(d.count());
                     now += d;
                   }};
  std::vector<std::string> statuses;
  Emit emit = [&](zel_model::net::NetEvent e) {
    if (auto* p = std::get_if<ev::SendProgress>(&e); p && p->status)
      statuses.push_back(*p->status);
    return true;
  };
  FailingSink sink;
  SendRecord record{"f.bin", std::nullopt, 1, 0, 1000};
  auto result = upload_blocks(sink, "doc", folder.path / "f.bin", record, {0, 1}, emit, clock);
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error(), "spojení se nevrátilo ani po deseti minutách: boom");
  std::vector<long> expected{1, 2, 4, 8, 16};
  expected.insert(expected.end(), 18, 30);
  EXPECT_EQ(waits, expected);
  EXPECT_EQ(sink.begins, static_cast<int>(expected.size()) + 1);
  ASSERT_FALSE(statuses.empty());
  EXPECT_EQ(statuses.front(), "spojení vypadlo, znovu za 1 s");
  EXPECT_EQ(statuses.back(), "spojení vypadlo, znovu za 30 s");

  FailingSink final_sink;
  final_sink.retry = false;
  waits.clear();
  result = upload_blocks(final_sink, "doc", folder.path / "f.bin", record, {0, 1}, emit, clock);
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error(), "boom");
  EXPECT_TRUE(waits.empty());

  result = upload_blocks(final_sink, "doc", folder.path / "gone.bin", record, {0, 1}, emit, clock);
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error(), "nelze číst soubor: No such file or directory");
}

TEST(RetryableStatus, IsTransientOnly) {
  for (int status : {408, 429, 500, 502, 503, 599})
    EXPECT_TRUE(retryable_status(status)) << status;
  for (int status : {400, 401, 403, 404, 409, 499})
    EXPECT_FALSE(retryable_status(status)) << status;
}

TEST(MimeType, ByLowerCasedExtension) {
  struct Case {
    std::string_view name, type;
  };
  const Case cases[] = {
      {"a.PDF", "application/pdf"},
      {"a.tar.gz", "application/octet-stream"},
      {"README", "application/octet-stream"},
      {"notes.md", "text/plain; charset=utf-8"},
      {"x.JPEG", "image/jpeg"},
      {"t.csv", "text/csv; charset=utf-8"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(mime_type(c.name), c.type) << c.name;
}

TEST(ForwardFilesNote, OnlyAChangeNoticeBecomesAnEvent) {
  auto [sender, receiver] = base::channel<zel_model::net::NetEvent>();
  struct Case {
    std::string_view text;
    bool event;
  };
  const Case cases[] = {
      {R"({"t":"changed","library":"x"})", true},
      {R"({"t":"changed!"})", false},
      {R"({"kind":"changed"})", false},
      {"not json", false},
      {R"({"t":["changed"]})", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_TRUE(zel_model::net::socket::forward_files_note(zel_model::net::socket::Text{std::string(c.text)},
                                                           sender));
    EXPECT_EQ(receiver.try_recv().has_value(), c.event);
  }
  EXPECT_TRUE(zel_model::net::socket::forward_files_note(zel_model::net::socket::Connected{true}, sender));
  EXPECT_FALSE(receiver.try_recv());
}

TEST(LiveSocketUrl, EncodesWho) {
  EXPECT_EQ(zel_model::net::socket::live_socket_url("https://zel.example", "ema k/č"),
            "wss://zel.example/ws?who=ema%20k%2F%C4%8D");
  EXPECT_EQ(zel_model::net::socket::live_socket_url("http://127.0.0.1:8080", "a"),
            "ws://127.0.0.1:8080/ws?who=a");
}

TEST(ReconnectSchedule, DoublesUpToFiveSeconds) {
  zel_model::net::socket::ReconnectSchedule schedule;
  std::vector<double> bases;
  for (int i = 0; i < 7; ++i) {
    bases.push_back(std::chrono::duration<double>(schedule.base).count());
    auto wait = std::chrono::duration<double>(schedule.next()).count();
    EXPECT_GE(wait, bases.back() * 0.8 - 1e-9);
    EXPECT_LE(wait, std::min(bases.back() * 1.2, 5.0) + 1e-9);
  }
  EXPECT_EQ(bases, (std::vector<double>{0.4, 0.8, 1.6, 3.2, 5, 5, 5}));
}

template <std::size_t... I>
std::vector<std::pair<zel_model::net::CommandClass, zel_model::net::HandlerGroup>> traits_by_kind(
    std::index_sequence<I...>) {
  using zel_model::net::NetCommand;
  return {{zel_model::net::command_class(NetCommand(std::in_place_index<I>)),
           std::variant_alternative_t<I, NetCommand>::handler_group}...};
}

// Each command's own class and group, read by kind index, make the worker's table by kind.
TEST(CommandClass, FollowsTheWorkersTable) {
  using zel_model::net::CommandClass;
  using zel_model::net::HandlerGroup;
  const auto traits =
      traits_by_kind(std::make_index_sequence<std::variant_size_v<zel_model::net::NetCommand>>());
  std::map<std::size_t, CommandClass> classes;
  for (std::size_t kind : {0, 9, 29, 44, 51, 89, 101, 139, 141, 170})
    classes[kind] = CommandClass::List;
  for (std::size_t kind : {10, 11, 12, 13, 16, 18, 32, 45, 53, 60, 61, 103, 104, 105, 111, 149, 161, 162})
    classes[kind] = CommandClass::View;
  for (std::size_t kind : {14, 20})
    classes[kind] = CommandClass::Post;
  for (std::size_t kind : {1,   2,   3,   19,  24,  62,  66,  68,  74,  80,  85,  97,  99,  102, 112, 113,
                           114, 118, 119, 121, 122, 131, 136, 140, 145, 150, 152, 153, 159, 160, 163})
    classes[kind] = CommandClass::Background;
  ASSERT_EQ(traits.size(), 171u);
  for (std::size_t kind = 0; kind < traits.size(); ++kind) {
    SCOPED_TRACE(kind);
    const auto listed = classes.find(kind);
    EXPECT_EQ(traits[kind].first, listed == classes.end() ? CommandClass::Plain : listed->second);
    const HandlerGroup group = kind >= 104 && kind <= 136   ? HandlerGroup::Drive
                               : kind == 100 || kind >= 137 ? HandlerGroup::People
                                                            : HandlerGroup::Conversations;
    EXPECT_EQ(traits[kind].second, group);
  }
}

}  // namespace
