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
using test::WriteBytes;

// Lines are collected until ReadLine returns false, so an empty file gives an empty vector, while
// each bare line end in a file gives one empty string.
Strings ReadAll(const std::string& path) {
  TextFileReader reader(path);
  Strings lines;
  std::string line;
  while (reader.ReadLine(line)) lines.push_back(line);
  return lines;
}

TEST(TextFileReader, SplitsAtCrLfAndLfAndKeepsEveryOtherByte) {
  test::TempDir dir;
  // Literal takes the length from the array type, so the NUL in the middle does not end the string
  // as it would through a plain const char*.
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
      {"cr at the end\r", {"cr at the end\r"}},
      // A line end split across two reads of the file.
      {std::string(65535, 'x') + "\r\ny", {std::string(65535, 'x'), "y"}},
      {std::string(65536, 'x') + "\nz\n", {std::string(65536, 'x'), "z"}},
  };
  // The cases share one file name. WriteBytes truncates on opening, so a short case is not
  // followed by bytes of a longer one before it.
  for (const Case& c : cases) {
    WriteBytes(dir / "f.txt", c.bytes);
    EXPECT_EQ(ReadAll(dir / "f.txt"), c.lines) << c.bytes.substr(0, 20);
  }
}

TEST(TextFileReader, FailsToOpenMissingFilesAndFolders) {
  test::TempDir dir;
  EXPECT_THROW(TextFileReader(dir / "missing.txt"), FileError);
  // On POSIX a folder can be opened for reading, so open succeeding is not enough: the constructor
  // itself has to throw, and the error has to carry the path it was given.
  try {
    TextFileReader reader(dir.path().string());
    FAIL() << "a folder was opened as a text file";
  } catch (const FileError& error) {
    EXPECT_EQ(error.path(), dir.path().string());
  }
}

}  // namespace
}  // namespace quilo
