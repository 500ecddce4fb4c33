#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "lib/base/file.h"
#include "scrivlane/engine/file_access.h"
#include "scrivlane/engine/files.h"
#include "scrivlane/engine/tests/temp_dir.h"

namespace scrivlane_engine {
namespace {

namespace fs = std::filesystem;
using file_access::FileAccessPolicy;
using file_access::Mode;

struct TempDir : testing_support::TempDir {
  void write(std::string_view rel, std::string_view bytes) const {
    fs::create_directories((path / rel).parent_path());
    std::ofstream(path / rel, std::ios::binary) << bytes;
  }
};

TEST(FileAccess, ConfinesPathsToTheirRoots) {
  TempDir dir;
  dir.write("Work/a.txt", "a");
  dir.write("Workshop/b.txt", "b");
  dir.write("outside/c.txt", "c");
  fs::create_symlink(dir.path / "outside", dir.path / "Work/escape");
  fs::create_symlink(dir.path / "Work/missing", dir.path / "Work/dangling");
  FileAccessPolicy policy;
  policy.read = file_access::AccessRoot::make(dir.at("Work")).value();
  policy.write = policy.read;
  const std::string root = dir.at("Work");
  struct Case {
    std::string path;
    Mode mode;
    std::string error;  // empty: allowed
  };
  const Case cases[] = {
      {dir.at("Work/a.txt"), Mode::Read, ""},
      {dir.at("Work/new/deeper/file.docx"), Mode::Write, ""},
      {dir.at("Work/new/../x.docx"), Mode::Write,
       "automation path rejected: parent traversal below a folder that doesn't exist: " +
           dir.at("Work/new/../x.docx")},
      {dir.at("Work/../outside/c.txt"), Mode::Read,
       "automation path rejected: outside the read root " + root + ": " + dir.at("Work/../outside/c.txt")},
      {dir.at("Workshop/b.txt"), Mode::Read,
       "automation path rejected: outside the read root " + root + ": " + dir.at("Workshop/b.txt")},
      {dir.at("Work/escape/c.txt"), Mode::Write,
       "automation path rejected: outside the write root " + root + ": " + dir.at("Work/escape/c.txt")},
      {dir.at("Work/dangling"), Mode::Write,
       "automation path rejected: a link that leads nowhere: " + dir.at("Work/dangling")},
      {dir.at("Work/NUL"), Mode::Write,
       "automation path rejected: reserved device names are not allowed: " + dir.at("Work/NUL")},
      {dir.at("Work/nul.txt"), Mode::Read,
       "automation path rejected: reserved device names are not allowed: " + dir.at("Work/nul.txt")},
      {dir.at("Work/aux .doc"), Mode::Read,
       "automation path rejected: reserved device names are not allowed: " + dir.at("Work/aux .doc")},
      {dir.at("Work/null.txt"), Mode::Write, ""},
      {dir.at("Work/com0"), Mode::Write, ""},
      {dir.at("Work/lpt10"), Mode::Write, ""},
      {"", Mode::Read, "automation path rejected: path is empty"},
      {dir.at("work/a.txt"), Mode::Read,
       "automation path rejected: outside the read root " + root + ": " + dir.at("work/a.txt")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    auto r = file_access::check_path(policy, c.path, c.mode);
    if (c.error.empty())
      EXPECT_TRUE(r) << r.error();
    else
      EXPECT_EQ(r, std::unexpected(c.error));
  }
}

TEST(FileAccess, MissingAuthorityComesFirstAndThreadsWithoutPolicyAreFree) {
  TempDir dir;
  auto policy = std::make_shared<FileAccessPolicy>();
  policy->read = file_access::AccessRoot::make(dir.path.string()).value();
  EXPECT_TRUE(file_access::check_write(""));  // no policy on this thread
  file_access::PolicyScope scope(policy);
  EXPECT_EQ(file_access::check_write(""),
            std::unexpected(
                std::string("automation filesystem access is not granted: write authority is absent: ")));
  EXPECT_EQ(cmd::write_output_file("/tmp/x.txt", "x"),
            std::unexpected(std::string(
                "automation filesystem access is not granted: write authority is absent: /tmp/x.txt")));
}

TEST(SafeSave, ReplacesTheTargetWholeAndLeavesNoTemporaryFile) {
  TempDir dir;
  const std::string target = dir.at("doc.txt");
  dir.write("doc.txt", "old");
  ::chmod(target.c_str(), 0640);
  ASSERT_TRUE(write_file_safely(target, "new content"));
  EXPECT_EQ(base::read_file(target).value(), "new content");
  EXPECT_EQ(fs::status(target).permissions() & fs::perms::all, fs::perms(0640));
  std::size_t files = 0;
  for (const auto& e : fs::directory_iterator(dir.path))
    files += e.is_regular_file();
  EXPECT_EQ(files, 1u);

  EXPECT_EQ(write_file_safely(dir.at("folder/"), "x"),
            std::unexpected(std::string("save destination needs a file name")));
  if (::geteuid() != 0) {  // permissions do not stop root
    fs::create_directory(dir.path / "locked");
    fs::permissions(dir.path / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_EQ(
        write_file_safely(dir.at("locked/doc.txt"), "x"),
        std::unexpected(std::string("This folder doesn't let ScrivLane create the temporary file a safe save "
                                    "needs, so the existing file was left unchanged.")));
  }
  EXPECT_FALSE(write_file_safely(dir.at("missing/doc.txt"), "x"));
}

TEST(FileHelpers, ReadsWithLimitsAndMessages) {
  TempDir dir;
  dir.write("one.bin", "x");
  dir.write("empty.bin", "");
  dir.write("sub/inner.txt", "inner");
  const std::string big = dir.at("big.bin");
  { std::ofstream(big) << ""; }
  fs::resize_file(big, cmd::kWholeFileLimit + 1);  // sparse: nothing is written
  const std::string font = dir.at("font.ttf");
  { std::ofstream(font) << ""; }
  fs::resize_file(font, 52'428'801);

  EXPECT_EQ(cmd::read_whole_file(dir.at("sub")), std::unexpected(dir.at("sub") + ": not a file"));
  EXPECT_EQ(cmd::read_whole_file(big), std::unexpected(big + ": file is larger than 2 GB"));
  EXPECT_EQ(cmd::read_whole_file(dir.at("one.bin")).value(), "x");
  EXPECT_EQ(cmd::read_input_file(font, 52'428'800, "font file"),
            std::unexpected(font + ": the font file is larger than 50 MB"));
  fs::resize_file(font, 52'428'800);
  EXPECT_EQ(cmd::read_input_file(font, 52'428'800, "font file").value().size(), 52'428'800u);
  EXPECT_EQ(cmd::read_file_prefix(dir.at("sub/inner.txt"), 3).value(), "inn");
  EXPECT_TRUE(cmd::is_empty_readable_file(dir.at("empty.bin")));
  EXPECT_FALSE(cmd::is_empty_readable_file(dir.at("one.bin")));
  EXPECT_EQ(read_file_quietly(dir.at("sub/inner.txt"), 2), std::optional<std::string>("inn"));
  EXPECT_EQ(read_file_quietly(dir.at("nothing"), 2), std::nullopt);
  if (::mkfifo(dir.at("pipe").c_str(), 0600) == 0) {
    EXPECT_EQ(cmd::read_whole_file(dir.at("pipe")), std::unexpected(dir.at("pipe") + ": not a file"));
  }
}

TEST(FileHelpers, ListsFoldersUpToTheirLimit) {
  TempDir dir;
  dir.write("f/a", "1");
  dir.write("f/b", "22");
  fs::create_directory(dir.path / "f/c");
  auto two = cmd::list_folder(dir.at("f"), 2).value();
  EXPECT_EQ(two.entries.size(), 2u);
  EXPECT_TRUE(two.truncated);
  auto all = cmd::list_folder(dir.at("f"), 3).value();
  EXPECT_FALSE(all.truncated);
  ASSERT_EQ(all.entries.size(), 3u);
  for (const FolderEntry& e : all.entries) {
    SCOPED_TRACE(e.name);
    EXPECT_EQ(e.is_folder, e.name == "c");
    EXPECT_EQ(e.size, e.name == "a" ? 1u : e.name == "b" ? 2u : 0u);
    EXPECT_TRUE(e.modified);
  }
  EXPECT_FALSE(cmd::list_folder(dir.at("none"), 3));
}

TEST(FileHelpers, RenameNeverReplacesAnotherFile) {
  TempDir dir;
  dir.write("a.docx", "A");
  dir.write("b.docx", "B");
  auto clash = cmd::rename_document_file(dir.at("a.docx"), dir.at("b.docx"));
  ASSERT_FALSE(clash);
  EXPECT_TRUE(clash.error().starts_with("Could not rename document: ")) << clash.error();
  EXPECT_EQ(base::read_file(dir.at("a.docx")).value(), "A");
  EXPECT_EQ(base::read_file(dir.at("b.docx")).value(), "B");

  ASSERT_TRUE(cmd::rename_document_file(dir.at("a.docx"), dir.at("c.docx")));
  EXPECT_FALSE(fs::exists(dir.at("a.docx")));
  EXPECT_EQ(base::read_file(dir.at("c.docx")).value(), "A");
  // A change of letter case alone: this file system keeps both names apart, so it is a plain rename.
  ASSERT_TRUE(cmd::rename_document_file(dir.at("c.docx"), dir.at("C.docx")));
  EXPECT_EQ(base::read_file(dir.at("C.docx")).value(), "A");
  EXPECT_FALSE(is_case_only_rename(dir.at("C.docx"), dir.at("b.docx")));
}

}  // namespace
}  // namespace scrivlane_engine
