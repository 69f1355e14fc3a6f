// TextFileWriter: the bytes written, and what a save does to links, owners, permissions and
// the folder, finished or not.
#include "platform/posix/text_file_writer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/base/file_error.h"
#include "tests/small_disk.h"
#include "tests/temp_dir.h"
#include "tests/unprivileged.h"

namespace quilo {
namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;
using test::ReadBytes;
using test::WriteBytes;

// Every name in the folder, hidden ones included, sorted.
Strings Names(const fs::path& folder) {
  Strings names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// One whole save. Commit has to come last: a writer destroyed without it leaves the target as it
// was.
void Save(const std::string& path, const Strings& lines) {
  TextFileWriter writer(path);
  for (const std::string& line : lines) writer.WriteLine(line);
  writer.Commit();
}

// 0 when the save succeeds, else the cause it reports.
int SaveCause(const std::string& path, const Strings& lines) {
  try {
    Save(path, lines);
    // No errno value is 0, so 0 cannot be mistaken for a cause.
    return 0;
  } catch (const FileError& error) {
    return error.cause();
  }
}

// lstat does not follow a symbolic link, so a link would be reported as itself. The struct starts
// zeroed, so after a failed call, which is recorded as a test failure, the caller still reads
// defined values.
struct stat Status(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
  return st;
}

TEST(TextFileWriter, WritesCrLfAfterEveryLineAndNothingForNoLines) {
  test::TempDir dir;
  Save(dir / "out.txt", {"/音楽/a.mp3", "", test::Literal("\xFF\0x")});
  EXPECT_EQ(ReadBytes(dir / "out.txt"), test::Literal("/音楽/a.mp3\r\n\r\n\xFF\0x\r\n"));
  // Saving no lines over a file that has bytes must leave it empty, not untouched.
  Save(dir / "out.txt", {});
  EXPECT_EQ(ReadBytes(dir / "out.txt"), "");
  EXPECT_EQ(Names(dir.path()), Strings{"out.txt"});
}

TEST(TextFileWriter, NothingButTheOldFileIsInTheFolderUntilTheCommit) {
  // A file with a second hard link is written in place, and keeps its old bytes all the same.
  for (const bool linked : {false, true}) {
    test::TempDir dir;
    WriteBytes(dir / "list.txt", "old\r\n");
    if (linked) fs::create_hard_link(dir / "list.txt", dir / "copy.txt");
    const Strings names = Names(dir.path());
    {
      TextFileWriter writer(dir / "list.txt");
      writer.WriteLine(std::string(1 << 20, 'x'));
      writer.WriteLine("y");
      // A save killed now leaves the folder as it is.
      EXPECT_EQ(Names(dir.path()), names) << linked;
      EXPECT_EQ(ReadBytes(dir / "list.txt"), "old\r\n") << linked;
    }
    EXPECT_EQ(ReadBytes(dir / "list.txt"), "old\r\n") << linked;
    EXPECT_EQ(Names(dir.path()), names) << linked;
  }
}

TEST(TextFileWriter, ReplacesTheFileWithTheOldPermissionsAndOwner) {
  test::TempDir dir;
  const test::Unprivileged user;
  WriteBytes(dir / "list.txt", "old\r\n");
  ::chmod((dir / "list.txt").c_str(), 0640);
  // Only root can give the file away; the replacement then has to take the owner over.
  user.Own(dir / "list.txt");
  // The inode number tells the two ways of saving apart: a new file renamed over the old name
  // brings its own inode, a file written in place keeps the one it had.
  const ino_t old = Status(dir / "list.txt").st_ino;
  Save(dir / "list.txt", {"new"});
  const struct stat now = Status(dir / "list.txt");
  EXPECT_NE(now.st_ino, old) << "written in place";
  // The mask drops the file type from st_mode and keeps the permissions with the setuid, setgid
  // and sticky bits, so a stray special bit would fail the test too.
  EXPECT_EQ(now.st_mode & 07777, 0640u);
  EXPECT_EQ(now.st_uid, user.uid());
  EXPECT_EQ(now.st_gid, user.gid());
  EXPECT_EQ(ReadBytes(dir / "list.txt"), "new\r\n");

  // With no old file to copy permissions from, the umask decides: 0666 & ~027 is 0640. The umask
  // belongs to the whole process, so the old one is put back right after the save.
  const mode_t mask = ::umask(027);
  Save(dir / "new.txt", {});
  ::umask(mask);
  EXPECT_EQ(Status(dir / "new.txt").st_mode & 07777, 0640u);
}

TEST(TextFileWriter, FailsForAMissingFolderAndForATargetThatIsAFolder) {
  test::TempDir dir;
  EXPECT_EQ(SaveCause(dir / "no/such/list.txt", {"x"}), ENOENT);
  fs::create_directory(dir / "taken.txt");
  // The target's name is taken by a folder, so the save must report EISDIR, keep the folder and
  // leave no file of its own beside it.
  EXPECT_EQ(SaveCause(dir / "taken.txt", {"x"}), EISDIR);
  EXPECT_TRUE(fs::is_directory(dir / "taken.txt"));
  EXPECT_EQ(Names(dir.path()), Strings{"taken.txt"});
}

TEST(TextFileWriter, AWriteThatFailsMidwayLeavesTheOldFileWhole) {
  // Replaced, or written in place because a second hard link shares the file.
  for (const bool linked : {false, true}) {
    test::TempDir dir;
    const std::string old = "/m/old.mp3\r\n";
    WriteBytes(dir / "list.txt", old);
    if (linked) fs::create_hard_link(dir / "list.txt", dir / "copy.txt");
    const Strings names = Names(dir.path());
    try {
      test::FileSizeLimit limit(64 * 1024);
      TextFileWriter writer(dir / "list.txt");
      for (int i = 0; i < 100000; ++i)
        writer.WriteLine("/m/a-long-enough-path-for-the-disk-to-fill.mp3");
      writer.Commit();
      ADD_FAILURE() << "the write went past the limit";
    } catch (const FileError& error) {
      EXPECT_EQ(error.path(), dir / "list.txt");
      EXPECT_EQ(error.cause(), EFBIG);
    }
    EXPECT_EQ(ReadBytes(dir / "list.txt"), old) << linked;
    EXPECT_EQ(Names(dir.path()), names) << linked;
    if (linked) {
      EXPECT_EQ(Status(dir / "list.txt").st_ino, Status(dir / "copy.txt").st_ino);
    }
  }
}

// A save on a really full disk: a list of 4,060 bytes grown to 4,110, one page more, on a file
// system of 64 KiB filled up but for the pages given.
TEST(TextFileWriter, OnAFullDiskASaveFailsWithTheOldBytesWholeUnlessTheGrowthFits) {
  struct Case {
    const char* name;
    bool linked;    // a second hard link: the list is written in place
    bool reserves;  // whether the file system can reserve room (fallocate)
    int freePages;  // what the disk has left once filled
    int cause;      // the save's, 0 when it succeeds
  } cases[] = {
      {"replaced", false, true, 0, ENOSPC},
      {"in_place", true, true, 0, ENOSPC},
      {"in_place_growth_fits", true, true, 1, 0},
      {"in_place_without_reservations", true, false, 0, ENOSPC},
      {"in_place_without_reservations_growth_fits", true, false, 1, 0},
  };
  const std::string old = std::string(4058, 'o') + "\r\n";
  const std::string line = std::string(4108, 'n');
  for (const Case& c : cases) {
    const auto body = [&](const std::string& disk) {
      const std::string list = disk + "/list.txt";
      WriteBytes(list, old);
      if (c.linked) fs::create_hard_link(list, disk + "/copy.txt");
      {
        // Filled to the last page, then given back the free pages asked for.
        std::ofstream filler(disk + "/filler", std::ios::binary);
        const std::string page(4096, 'f');
        while (filler.write(page.data(), page.size()) && filler.flush()) {
        }
      }
      fs::resize_file(disk + "/filler", fs::file_size(disk + "/filler") / 4096 * 4096 -
                                            4096 * static_cast<std::uintmax_t>(c.freePages));
      const int cause = SaveCause(list, {line});
      const std::string bytes = ReadBytes(list);
      std::string seen = "cause " + std::to_string(cause) + ", ";
      seen += bytes == old ? "old bytes" : bytes == line + "\r\n" ? "new bytes" : "other bytes";
      for (const std::string& name : Names(disk)) seen += ", " + name;
      if (c.linked && Status(list).st_ino != Status(disk + "/copy.txt").st_ino) seen += ", split";
      return seen;
    };
    std::string seen;
    if (!test::SmallDisk(64 * 1024, c.reserves).Run(body, seen)) {
      GTEST_SKIP() << "no small file system can be mounted here (" << seen << ")";
    }
    std::string expected = "cause " + std::to_string(c.cause) + ", ";
    expected += c.cause ? "old bytes" : "new bytes";
    expected += c.linked ? ", copy.txt, filler, list.txt" : ", filler, list.txt";
    EXPECT_EQ(seen, expected) << c.name;
  }
}

TEST(TextFileWriter, WritesTheFileASymbolicLinkLeadsToAndKeepsTheLink) {
  struct Case {
    const char* link;  // the link in "links/", as given to symlink
    const char* via;   // a second link in "links/" that link leads through, or nothing
    bool exists;       // whether "kept/list.txt" is there before the save
  } cases[] = {
      {"../kept/list.txt", nullptr, true},
      {"", nullptr, true},  // absolute
      {"hop", "../kept/list.txt", true},
      {"../kept/list.txt", nullptr, false},  // a link leading nowhere yet
  };
  for (const Case& c : cases) {
    // A new folder for each round, so the links and files of one case are gone before the next is
    // set up.
    test::TempDir dir;
    fs::create_directories(dir.path() / "links");
    fs::create_directories(dir.path() / "kept");
    const std::string target = dir / "kept/list.txt";
    if (c.exists) WriteBytes(target, "old\r\n");
    if (c.via) fs::create_symlink(c.via, dir.path() / "links/hop");
    // An empty link stands for the absolute path of the target, which is not known until the
    // folder exists. The relative ones are resolved from "links/", where the link lies, so
    // "../kept/list.txt" reaches the target whatever the working directory is.
    fs::create_symlink(*c.link ? c.link : target.c_str(), dir.path() / "links/list.txt");

    Save(dir / "links/list.txt", {"new"});
    EXPECT_TRUE(fs::is_symlink(dir.path() / "links/list.txt")) << c.link;
    EXPECT_EQ(ReadBytes(target), "new\r\n") << c.link;
    // The replacement must not leave a second name beside the real file, nor, as the next check
    // shows, beside the link. "links/" holds list.txt, and hop as well when the case has a second
    // link.
    EXPECT_EQ(Names(dir.path() / "kept"), Strings{"list.txt"}) << c.link;
    EXPECT_EQ(Names(dir.path() / "links").size(), c.via ? 2u : 1u) << c.link;
  }
}

TEST(TextFileWriter, ALinkThatLeadsInACircleIsRefused) {
  test::TempDir dir;
  fs::create_symlink("b", dir.path() / "a");
  fs::create_symlink("a", dir.path() / "b");
  EXPECT_EQ(SaveCause(dir / "a", {"x"}), ELOOP);
  // Both links must survive the refusal. The extra parentheses keep the macro from splitting its
  // arguments at the comma inside the braces.
  EXPECT_EQ(Names(dir.path()), (Strings{"a", "b"}));
}

TEST(TextFileWriter, AFileWithOtherHardLinksIsWrittenInPlace) {
  test::TempDir dir;
  WriteBytes(dir / "list.txt", "old, and longer than the new bytes\r\n");
  // Both names share one inode. A rename over list.txt would part them and leave copy.txt with the
  // old text, so the bytes have to go into the existing file.
  fs::create_hard_link(dir / "list.txt", dir / "copy.txt");
  Save(dir / "list.txt", {"new"});
  // The old text is longer than the new, so a write in place that did not cut the file would show
  // leftover bytes here.
  EXPECT_EQ(ReadBytes(dir / "copy.txt"), "new\r\n");
  EXPECT_EQ(Status(dir / "list.txt").st_ino, Status(dir / "copy.txt").st_ino);
  EXPECT_EQ(Names(dir.path()), (Strings{"copy.txt", "list.txt"}));
}

// A pipe takes the lines as they come when someone reads it; with no reader the save fails at
// once instead of waiting for one.
TEST(TextFileWriter, APipeIsWrittenWhileReadAndRefusedWithoutAReader) {
  const test::TempDir dir;
  const std::string pipe = dir / "pipe.txt";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  EXPECT_EQ(SaveCause(pipe, {"a"}), ENXIO);
  const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  EXPECT_EQ(SaveCause(pipe, {"a", "b"}), 0);
  char bytes[16] = {};
  EXPECT_EQ(std::string(bytes, static_cast<std::size_t>(::read(reader, bytes, sizeof bytes))),
            "a\r\nb\r\n");
  ::close(reader);
}

TEST(TextFileWriter, ANameAsLongAsTheSystemAllowsIsReplacedAsAnyOther) {
  test::TempDir dir;
  // 251 + 4 is 255 bytes, the longest name common Linux file systems take. A temporary name made
  // by adding to this one would be refused as too long.
  const std::string path = dir / (std::string(251, 'n') + ".txt");
  WriteBytes(path, "old\r\n");
  const ino_t old = Status(path).st_ino;
  Save(path, {"new"});
  EXPECT_EQ(ReadBytes(path), "new\r\n");
  EXPECT_NE(Status(path).st_ino, old) << "written in place";
  EXPECT_EQ(Names(dir.path()).size(), 1u);
}

TEST(TextFileWriter, AFileTheUserMayNotWriteIsRefusedAndKept) {
  test::TempDir dir;
  const test::Unprivileged user;
  // The user owns the folder and may make and rename files in it, so the refusal can come only
  // from the mode of the file. A rename does not look at that mode, so the writer has to check it
  // itself.
  user.Own(dir.path());
  WriteBytes(dir / "list.txt", "old\r\n");
  user.Own(dir / "list.txt");
  ::chmod((dir / "list.txt").c_str(), 0444);
  // Root passes over permission bits, so the save has to run as the unprivileged user for 0444 to
  // mean anything.
  EXPECT_EQ(user.Run([&] { return SaveCause(dir / "list.txt", {"new"}); }), EACCES);
  EXPECT_EQ(ReadBytes(dir / "list.txt"), "old\r\n");
  EXPECT_EQ(Status(dir / "list.txt").st_mode & 07777, 0444u);
  EXPECT_EQ(Names(dir.path()), Strings{"list.txt"});
}

TEST(TextFileWriter, AFolderThatTakesNoNewFileHasItsFilesWrittenInPlace) {
  test::TempDir dir;
  const test::Unprivileged user;
  const std::string folder = dir / "locked";
  user.Own(dir.path());
  // The contents and owners are set up before the folder goes to 0555, as no name can be added to
  // it afterwards without root. It goes back to 0755 at the end so that TempDir can delete what is
  // inside.
  fs::create_directory(folder);
  WriteBytes(folder + "/list.txt", "old, and longer than the new bytes\r\n");
  user.Own(folder + "/list.txt");
  user.Own(folder);
  ::chmod(folder.c_str(), 0555);
  // The same inode after the save shows that the bytes went into the old file, the one way left
  // when the folder accepts no new name.
  const ino_t old = Status(folder + "/list.txt").st_ino;
  EXPECT_EQ(user.Run([&] { return SaveCause(folder + "/list.txt", {"new"}); }), 0);
  EXPECT_EQ(ReadBytes(folder + "/list.txt"), "new\r\n");
  EXPECT_EQ(Status(folder + "/list.txt").st_ino, old);
  // A file that is not there cannot be made either: refused as creating it would be.
  EXPECT_EQ(user.Run([&] { return SaveCause(folder + "/other.txt", {"new"}); }), EACCES);
  EXPECT_EQ(Names(folder), Strings{"list.txt"});
  ::chmod(folder.c_str(), 0755);
}

TEST(TextFileWriter, AFileOfAnotherOwnerIsWrittenInPlaceAndKeepsItsOwner) {
  const test::Unprivileged user;
  // Without root the file would belong to the very user who saves it, and the case under test
  // would not arise.
  if (!user.isOtherUser()) GTEST_SKIP() << "only root can make a file of another owner";
  test::TempDir dir;
  user.Own(dir.path());
  WriteBytes(dir / "shared.txt", "old, and longer than the new bytes\r\n");
  ::chmod((dir / "shared.txt").c_str(), 0666);
  const ino_t old = Status(dir / "shared.txt").st_ino;
  EXPECT_EQ(user.Run([&] { return SaveCause(dir / "shared.txt", {"new"}); }), 0);
  EXPECT_EQ(ReadBytes(dir / "shared.txt"), "new\r\n");
  const struct stat now = Status(dir / "shared.txt");
  // A replacement would belong to the user who saves, who cannot give it to root. Writing in
  // place, which mode 0666 allows, keeps both the inode and uid 0.
  EXPECT_EQ(now.st_ino, old);
  EXPECT_EQ(now.st_uid, 0u);
  EXPECT_EQ(Names(dir.path()), Strings{"shared.txt"});
}

}  // namespace
}  // namespace quilo
