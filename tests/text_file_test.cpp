// Tests of the text files: line reading and saves that never truncate.
#include "platform/posix/text_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/file_error.h"
#include "tests/temp_dir.h"

namespace quilo {
namespace {

using Strings = std::vector<std::string>;
using test::ReadBytes;
using test::WriteBytes;

Strings ReadAll(const std::string& path) {
  TextFileReader reader(path);
  Strings lines;
  std::string line;
  while (reader.ReadLine(line)) lines.push_back(line);
  return lines;
}

TEST(TextFileReader, SplitsAtCrLfAndLfAndKeepsEveryOtherByte) {
  test::TempDir dir;
  const std::string odd = test::Literal("nul\0inside \xFF\xFE bad utf-8");
  struct Case {
    std::string bytes;
    Strings lines;
  } cases[] = {
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\nb\n", {"a", "b"}},
      {"a\r\nb", {"a", "b"}},
      {"\n\r\n\n", {"", "", ""}},
      {"lone\rcr\n", {"lone\rcr"}},
      {" spaced \t\n", {" spaced \t"}},
      {odd + "\r\n", {odd}},
      {"", {}},
      {std::string(100000, 'x') + "\n", {std::string(100000, 'x')}},
  };
  for (const Case& c : cases) {
    WriteBytes(dir / "f.txt", c.bytes);
    EXPECT_EQ(ReadAll(dir / "f.txt"), c.lines) << c.bytes.substr(0, 20);
  }
}

TEST(TextFileReader, FailsToOpenMissingFilesAndFolders) {
  test::TempDir dir;
  EXPECT_THROW(TextFileReader(dir / "missing.txt"), FileError);
  try {
    TextFileReader reader(dir.path().string());
    FAIL() << "a folder was opened as a text file";
  } catch (const FileError& error) {
    EXPECT_EQ(error.path(), dir.path().string());
  }
}

TEST(TextFileWriter, WritesCrLfAfterEveryLineAndNothingForNoLines) {
  test::TempDir dir;
  {
    TextFileWriter writer(dir / "out.txt");
    writer.WriteLine("/音楽/a.mp3");
    writer.WriteLine("");
    writer.WriteLine(test::Literal("\xFF\0x"));
    writer.Commit();
  }
  EXPECT_EQ(ReadBytes(dir / "out.txt"), test::Literal("/音楽/a.mp3\r\n\r\n\xFF\0x\r\n"));
  {
    TextFileWriter writer(dir / "out.txt");
    writer.Commit();
  }
  EXPECT_EQ(ReadBytes(dir / "out.txt"), "");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(TextFileWriter, AnUncommittedWriteLeavesTheOldFileAndNoTemporaryFile) {
  test::TempDir dir;
  WriteBytes(dir / "list.txt", "old\r\n");
  {
    TextFileWriter writer(dir / "list.txt");
    writer.WriteLine("new");
  }
  EXPECT_EQ(ReadBytes(dir / "list.txt"), "old\r\n");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(TextFileWriter, KeepsTheOldFilesPermissions) {
  test::TempDir dir;
  WriteBytes(dir / "list.txt", "old\r\n");
  std::filesystem::permissions(dir / "list.txt", std::filesystem::perms(0640));
  TextFileWriter writer(dir / "list.txt");
  writer.Commit();
  EXPECT_EQ(std::filesystem::status(dir / "list.txt").permissions(), std::filesystem::perms(0640));
}

TEST(TextFileWriter, FailsForAMissingFolderAndForATargetThatIsAFolder) {
  test::TempDir dir;
  EXPECT_THROW(TextFileWriter(dir / "no/such/list.txt"), FileError);
  std::filesystem::create_directory(dir / "taken.txt");
  TextFileWriter writer(dir / "taken.txt");
  writer.WriteLine("x");
  EXPECT_THROW(writer.Commit(), FileError);
  EXPECT_TRUE(std::filesystem::is_directory(dir / "taken.txt"));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(TextFileWriter, AWriteThatFailsMidwayLeavesTheOldFileWhole) {
  test::TempDir dir;
  const std::string old = "/m/old.mp3\r\n";
  WriteBytes(dir / "list.txt", old);
  try {
    test::FileSizeLimit limit(64 * 1024);
    TextFileWriter writer(dir / "list.txt");
    for (int i = 0; i < 100000; ++i)
      writer.WriteLine("/m/a-long-enough-path-for-the-disk-to-fill.mp3");
    writer.Commit();
    FAIL() << "the write went past the limit";
  } catch (const FileError& error) {
    EXPECT_EQ(error.path(), dir / "list.txt");
    EXPECT_EQ(error.cause(), EFBIG);
  }
  EXPECT_EQ(ReadBytes(dir / "list.txt"), old);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

}  // namespace
}  // namespace quilo
