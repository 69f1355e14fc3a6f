// Tests of the text files' reading: lines, and what is no text file of the player's.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/base/file_error.h"
#include "platform/base/line_reader.h"
#include "platform/posix/text_files.h"
#include "tests/temp_dir.h"

namespace quilo {
namespace {

using Strings = std::vector<std::string>;
using test::WriteBytes;

Strings ReadAll(const std::string& path) {
  SystemTextFiles files;
  const auto source = files.OpenRead(path);
  LineReader reader(*source, path);
  Strings lines;
  std::string line;
  while (reader.ReadLine(line)) lines.push_back(line);
  return lines;
}

TEST(LineReader, SplitsAtCrLfAndLfAndKeepsEveryOtherByte) {
  test::TempDir dir;
  const std::string longest(LineReader::kLongestLine, 'x');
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
      {"\xFF\xFE bad utf-8\r\n", {"\xFF\xFE bad utf-8"}},
      {"", {}},
      {"cr at the end\r", {"cr at the end\r"}},
      // A line end split across two reads of the file.
      {std::string(65535, 'x') + "\r\ny", {std::string(65535, 'x'), "y"}},
      {std::string(65536, 'x') + "\nz\n", {std::string(65536, 'x'), "z"}},
      {longest + "\r\n" + longest, {longest, longest}},
  };
  for (const Case& c : cases) {
    WriteBytes(dir / "f.txt", c.bytes);
    EXPECT_EQ(ReadAll(dir / "f.txt"), c.lines) << c.bytes.substr(0, 20);
  }
}

// What names no file the system can open makes the file no text file of the player's: a NUL
// byte, a line longer than any path, wherever it comes; and reading stops there.
TEST(LineReader, RefusesALineWithANulByteOrFarLongerThanAnyPath) {
  test::TempDir dir;
  const std::string longest(LineReader::kLongestLine, 'x');
  const struct {
    const char* name;
    std::string bytes;
    int cause;
  } cases[] = {
      {"nul", test::Literal("/a.mp3\n/b\0.mp3\n"), kCauseNulInLine},
      {"nul at the end", test::Literal("/a.mp3\n\0"), kCauseNulInLine},
      {"long", longest + "x\n", kCauseLineTooLong},
      {"long at the end", "/a.mp3\n" + longest + "y", kCauseLineTooLong},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(dir / "f.txt", c.bytes);
    try {
      ReadAll(dir / "f.txt");
      ADD_FAILURE() << "read whole";
    } catch (const FileError& error) {
      EXPECT_EQ(error.cause(), c.cause);
      EXPECT_EQ(error.path(), dir / "f.txt");
    }
  }
}

// Only regular files are opened, and a pipe without a writer is refused at once.
TEST(SystemTextFiles, OpensOnlyRegularFiles) {
  test::TempDir dir;
  ASSERT_EQ(::mkfifo((dir / "fifo.txt").c_str(), 0600), 0);
  ASSERT_EQ(::symlink("/dev/zero", (dir / "z.txt").c_str()), 0);
  SystemTextFiles files;
  const struct {
    std::string path;
    int cause;
  } cases[] = {{dir / "missing.txt", ENOENT},
               {dir.path().string(), EISDIR},
               {dir / "fifo.txt", kCauseNotRegularFile},
               {dir / "z.txt", kCauseNotRegularFile}};
  for (const auto& c : cases) {
    try {
      files.OpenRead(c.path);
      ADD_FAILURE() << c.path << " opened";
    } catch (const FileError& error) {
      EXPECT_EQ(error.cause(), c.cause) << c.path;
      EXPECT_EQ(error.path(), c.path);
    }
  }
  EXPECT_TRUE(files.Exists(dir / "fifo.txt"));
  EXPECT_FALSE(files.Exists(dir / "missing.txt"));
}

}  // namespace
}  // namespace quilo
