// Tests of quilo-probe run as a program on fixtures and crafted files.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "res/texts.h"
#include "tests/riff_builder.h"
#include "tests/temp_dir.h"

// posix_spawn takes the child's environment as an argument; passing this one gives the program the
// same environment as the test.
extern char** environ;

namespace quilo {
namespace {

using test::FrameHeader;
using test::Riff;

// What one run left behind. The status stays -1 when no child was started, a value no exit status
// can have.
struct ProbeRun {
  std::string out;
  std::string err;
  int status = -1;
};

// Reads fd up to its end and closes it. A pipe ends once its last write end is closed, so the
// caller has to close its own copy first or this would wait for ever.
std::string Drain(int fd) {
  std::string text;
  char buffer[4096];
  for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) != 0;) {
    if (n < 0) {
      // A signal may interrupt the read before any byte arrives; that is neither an end nor an
      // error, so it is tried again. Other errors fail the test and keep the text read so far.
      if (errno == EINTR) continue;
      ADD_FAILURE() << "read from quilo-probe: " << std::strerror(errno);
      break;
    }
    text.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return text;
}

// Runs the built quilo-probe with args, no shell in between.
ProbeRun RunProbe(const std::vector<std::string>& args) {
  int out[2], err[2];
  if (::pipe(out) != 0 || ::pipe(err) != 0) {
    ADD_FAILURE() << "pipe: " << std::strerror(errno);
    return {};
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_adddup2(&actions, err[1], 2);
  // The child carries out these actions in the order they were added, so the closes must follow
  // both dup2 calls. They leave the child with the pipes as 1 and 2 alone; a spare write end would
  // be of no use to it.
  for (int fd : {out[0], out[1], err[0], err[1]}) posix_spawn_file_actions_addclose(&actions, fd);
  // The first entry is the program's own name, by convention. The casts are there because
  // posix_spawn wants char* entries; the pointers borrow from args, which outlives the call.
  std::vector<char*> argv{const_cast<char*>(QUILO_PROBE_EXE)};
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  // The null pointer marks the end of the argument list.
  argv.push_back(nullptr);
  pid_t pid = 0;
  // Returns the error number itself instead of setting errno, so the result is kept for the
  // message further down.
  const int spawned = posix_spawn(&pid, QUILO_PROBE_EXE, &actions, nullptr, argv.data(), environ);
  // The actions are no longer needed once the spawn has returned. The write ends are closed next,
  // leaving the child's copies as the last ones, so that the reads end when the child does.
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  ::close(err[1]);
  ProbeRun run;
  // The outputs are a few lines, well within a pipe's buffer, so one can be read after the other.
  run.out = Drain(out[0]);
  run.err = Drain(err[0]);
  // Looked at after the reads, so both read ends are closed on this path as well. With no child
  // the pipes have no writer left, and Drain returns at once with nothing.
  if (spawned != 0) {
    ADD_FAILURE() << "posix_spawn " << QUILO_PROBE_EXE << ": " << std::strerror(spawned);
    return run;
  }
  int status = 0;
  // Collects the child so that it does not stay a zombie, and waits again if a signal cuts the
  // wait short.
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // A death by signal is given as 128 plus its number, as shells do: signal 11 becomes 139, which
  // cannot pass for the 0, 1 or 2 the tests expect.
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return run;
}

const std::string kFixtures = QUILO_FIXTURE_DIR;
// The fields are the raw bits of the header: version=1 is MPEG-1, layer=1 is the code for Layer
// III, and index 9 of that rate table is 128 kbit/s.
const std::string kMpeg1Header = "sync=0xFFF version=1 layer=1 protection=1 index=9";

// Tells Path which folder a case's file lies in: the fixtures' own, or the one SetUpTestSuite
// fills.
enum class From { kFixtures, kCrafted };

struct LineCase {
  const char* name;
  From from;
  const char* file;
  // The fields after the path; {size} is the file's size as the system reports it, {size-N}
  // that less N.
  std::string fields;
};

// Names the case in test names and failures instead of dumping its bytes.
void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

// Crafted files for the refusals the fixtures do not show, in a folder of their own.
class ProbeLine : public ::testing::TestWithParam<LineCase> {
 protected:
  // Runs once before the first test of the suite. The tests then only read these files, so they
  // can share them in any order.
  static void SetUpTestSuite() {
    crafted_ = std::make_unique<test::TempDir>();
    // The -1 makes the size in the RIFF header one less than it should be. In the third tag the
    // size byte 0xA0 has its top bit set, which a 7-bit group cannot have, so the tool is expected
    // to say nothing of a tag there.
    const std::pair<const char*, std::string> files[] = {
        {"bad_size.wav", Riff({test::kFmt, test::kFact, test::kData}, -1)},
        {"list_before_fact.wav", Riff({test::kFmt, test::kList, test::kFact, test::kData})},
        {"list_before_data.wav", Riff({test::kFmt, test::kFact, test::kList, test::kData})},
        {"曲 名.mp3", FrameHeader() + std::string(16000 - 4, '\0')},
        // ID3v2 headers: version, flags, then the size in four 7-bit groups (here 4096).
        {"tagged.mp3", Id3Tagged(test::Literal("\x03\x00\x00"), test::Literal("\x00\x00\x20\x00"))},
        {"tagged_with_footer.mp3",
         Id3Tagged(test::Literal("\x04\x00\x10"), test::Literal("\x00\x00\x20\x00"))},
        {"tag_of_no_size.mp3",
         Id3Tagged(test::Literal("\x03\x00\x00"), test::Literal("\x00\x00\xA0\x00"))},
    };
    for (const auto& [name, bytes] : files) test::WriteBytes(*crafted_ / name, bytes);
    std::filesystem::create_directory(*crafted_ / "folder.mp3");
  }
  // Destroying the TempDir removes the folder with its files once the last test of the suite has
  // run.
  static void TearDownTestSuite() { crafted_.reset(); }

  // Lays out a 10-byte header ("ID3", three bytes of version and flags, four of size), 4,096 zero
  // bytes and then real frames. The footer flag changes the header alone: no footer bytes are
  // written.
  static std::string Id3Tagged(const std::string& versionAndFlags, const std::string& size) {
    return "ID3" + versionAndFlags + size + std::string(4096, '\0') + test::kFrames;
  }

  // Does not ask whether the file exists; the "missing" case relies on that, as its name is not
  // among the crafted files.
  static std::string Path(const LineCase& c) {
    return c.from == From::kFixtures ? kFixtures + "/" + c.file : *crafted_ / c.file;
  }

  // Puts the real size in place of the first {size} or {size-N}, and returns fields without one
  // unchanged. For a file of 1,000 bytes, "{size-70}" leaves "-70", which stol reads as a negative
  // number, so adding it gives 930.
  static std::string Expand(std::string fields, const std::string& path) {
    const std::size_t start = fields.find("{size");
    if (start == std::string::npos) return fields;
    const std::size_t end = fields.find('}', start);
    struct stat st {};
    // The size is asked for at run time because that of a folder depends on the file system.
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    const std::string less = fields.substr(start + 5, end - start - 5);  // "" or "-N"
    const long size = st.st_size + (less.empty() ? 0 : std::stol(less));
    return fields.replace(start, end + 1 - start, std::to_string(size));
  }

  // Shared by the whole suite, hence static. The pointer lets the folder be made and removed at
  // set times, which a plain static TempDir, neither copyable nor movable, would not.
  static inline std::unique_ptr<test::TempDir> crafted_;
};

TEST_P(ProbeLine, ShowsWhatThePlayerWouldFindOrSay) {
  const LineCase& c = GetParam();
  const std::string path = Path(c);
  const ProbeRun run = RunProbe({path});
  // The expected status is taken from the fields, so a case for a file that does not play must
  // have "refused" in its text.
  const bool playable = c.fields.find("refused") == std::string::npos;
  // The whole output is compared, so an extra line or a missing line end fails too.
  EXPECT_EQ(run.out, path + "\t" + Expand(c.fields, path) + "\n");
  EXPECT_EQ(run.status, playable ? 0 : 1);
  EXPECT_EQ(run.err, "");
}

// The first literal is made a std::string because two char pointers cannot be added.
std::string Refused(const char* message) { return std::string("refused\t") + message; }

// "ID3" read as a frame header, and what the tool adds about the tag.
const std::string kId3Header = "sync=0x494 version=0 layer=2 protection=0 index=3\t56kbit/s";
// Starts with a semicolon because it goes on from the words about the tag in the same field.
const std::string kFirstByteNote =
    "; the player plays only files whose first byte starts a frame header";

// "ID3" is 49 44 33 in hex: the first 12 bits give sync 0x494, the 4 (0100) gives version 0, layer
// 2 and protection 0, and the next 3 is the index. The tag's length counts its header, 10 + 4,096
// = 4,106, and 10 more for the footer its flag announces, 4,116. The utf8_name file has 16,000
// bytes, one second at 128 kbit/s.
INSTANTIATE_TEST_SUITE_P(
    Files, ProbeLine,
    ::testing::Values(
        LineCase{"bare128", From::kFixtures, "bare128.mp3",
                 "PROBE_RAW\toffset=0\tsize={size}\t" + kMpeg1Header + "\t128kbit/s\t00:00:03"},
        LineCase{
            "wrapped", From::kFixtures, "wrapped.wav",
            "PROBE_RIFF\toffset=70\tsize={size-70}\t" + kMpeg1Header + "\t128kbit/s\t00:00:03"},
        LineCase{"mpeg2", From::kFixtures, "mpeg2.mp3",
                 "PROBE_RAW\toffset=0\tsize={size}\tsync=0xFFF version=0 layer=1 protection=1 "
                 "index=8\t64kbit/s\t00:00:03"},
        LineCase{"truncated", From::kFixtures, "truncated.mp3",
                 "PROBE_RAW\toffset=0\tsize={size}\t" + kMpeg1Header + "\t128kbit/s\t00:00:01"},
        LineCase{"utf8_name", From::kCrafted, "曲 名.mp3",
                 "PROBE_RAW\toffset=0\tsize=16000\t" + kMpeg1Header + "\t128kbit/s\t00:00:01"},
        LineCase{"missing", From::kCrafted, "missing.mp3", Refused(text::kPlayFileNotFound)},
        LineCase{"folder", From::kCrafted, "folder.mp3",
                 "PROBE_OPEN_FAILED\toffset=0\tsize={size}\t" + Refused(text::kCannotOpenFile)},
        LineCase{"riff_size_one_short", From::kCrafted, "bad_size.wav",
                 "PROBE_BROKEN\toffset=0\tsize={size}\t" + Refused(text::kBadFileSize)},
        LineCase{"pcm_wave", From::kFixtures, "tone.wav",
                 "PROBE_NOT_LAYER3\toffset=0\tsize={size}\t" + Refused(text::kNotLayer3Format)},
        LineCase{"list_before_fact", From::kCrafted, "list_before_fact.wav",
                 "PROBE_BROKEN\toffset=54\tsize={size}\t" + Refused(text::kBrokenFact)},
        LineCase{"list_before_data", From::kCrafted, "list_before_data.wav",
                 "PROBE_BROKEN\toffset=0\tsize={size}\t" + Refused(text::kBrokenData)},
        LineCase{"text", From::kFixtures, "text.mp3",
                 "PROBE_RAW\toffset=0\tsize={size}\tsync=0x746 version=1 layer=0 protection=0 "
                 "index=6\t80kbit/s\t" +
                     Refused(text::kNotLayer3File)},
        LineCase{"id3v2_tag_first", From::kCrafted, "tagged.mp3",
                 "PROBE_RAW\toffset=0\tsize={size}\t" + kId3Header + "\t" +
                     Refused(text::kNotLayer3File) + "\tbegins with an ID3v2.3 tag of 4106 bytes" +
                     kFirstByteNote},
        LineCase{"id3v2_tag_with_footer_first", From::kCrafted, "tagged_with_footer.mp3",
                 "PROBE_RAW\toffset=0\tsize={size}\t" + kId3Header + "\t" +
                     Refused(text::kNotLayer3File) + "\tbegins with an ID3v2.4 tag of 4116 bytes" +
                     kFirstByteNote},
        LineCase{"id3_without_a_tag_size", From::kCrafted, "tag_of_no_size.mp3",
                 "PROBE_RAW\toffset=0\tsize={size}\t" + kId3Header + "\t" +
                     Refused(text::kNotLayer3File)},
        LineCase{"empty", From::kFixtures, "empty.mp3",
                 "PROBE_RAW\toffset=0\tsize=0\tsync=0x000 version=0 layer=0 protection=0 "
                 "index=0\t0kbit/s\t" +
                     Refused(text::kNotLayer3File)}),
    [](const auto& info) { return std::string(info.param.name); });

// The path is resolved inside the child, so it is the tool's own memory. The open succeeds and the
// size is 0; the failure comes with the first read, so the line has the probe's fields before the
// error.
TEST(QuiloProbeTool, PrintsTheReportOfAReadError) {
  // The kernel refuses to read the unmapped first page of a process's memory.
  const ProbeRun run = RunProbe({"/proc/self/mem"});
  EXPECT_EQ(run.out,
            "/proc/self/mem\tPROBE_RAW\toffset=0\tsize=0\tfile-error\t"
            "「/proc/self/mem」にアクセスできませんでした。\t入出力エラーが発生しました。\n");
  EXPECT_EQ(run.status, 1);
}

TEST(QuiloProbeTool, EscapesControlBytesInPathsSoEveryFileKeepsItsLine) {
  test::TempDir dir;
  // Between them the names hold the bytes with a short escape (line feed, tab, carriage return,
  // backslash) and two written as hex, 07 and 7F.
  const std::string parts[] = {"two\nlines", "tab\tand\\back", "bell\a\x7F\r"};
  std::vector<std::string> paths;
  for (const std::string& part : parts) {
    paths.push_back(dir / (part + ".mp3"));
    test::WriteBytes(paths.back(), FrameHeader() + std::string(47996, '\0'));
  }
  // This file is not created, so the line of a refused file is checked for escapes as well.
  paths.push_back(dir / "gone\n.mp3");
  const std::string fields =
      "\tPROBE_RAW\toffset=0\tsize=48000\t" + kMpeg1Header + "\t128kbit/s\t00:00:03\n";
  // Goes into the expected text as it is, which holds as long as the path of the temporary folder
  // has no byte that needs escaping.
  const std::string folder = dir.path().string();
  const ProbeRun run = RunProbe(paths);
  EXPECT_EQ(run.out, folder + "/two\\nlines.mp3" + fields +            //
                         folder + "/tab\\tand\\\\back.mp3" + fields +  //
                         folder + "/bell\\x07\\x7F\\r.mp3" + fields +  //
                         folder + "/gone\\n.mp3\t" + Refused(text::kPlayFileNotFound) + "\n");
  // Three of the four files play; the missing one is enough to make the status 1.
  EXPECT_EQ(run.status, 1);
}

TEST(QuiloProbeTool, PrintsALinePerFileInOrderAndFailsWhenAnyWouldNotPlay) {
  const std::string bare = kFixtures + "/bare128.mp3";
  const std::string mpeg2 = kFixtures + "/mpeg2.mp3";
  const std::string text = kFixtures + "/text.mp3";
  // Runs on single files supply the expected lines, so this test checks order and status and
  // leaves the contents to ProbeLine.
  const std::string bareLine = RunProbe({bare}).out;
  const std::string mpeg2Line = RunProbe({mpeg2}).out;
  const std::string textLine = RunProbe({text}).out;

  // The same file given twice must get two lines.
  const ProbeRun good = RunProbe({bare, mpeg2, bare});
  EXPECT_EQ(good.out, bareLine + mpeg2Line + bareLine);
  EXPECT_EQ(good.status, 0);

  // The refused file stands in the middle: the one after it must still get its line, while the
  // status becomes 1.
  const ProbeRun mixed = RunProbe({bare, text, mpeg2});
  EXPECT_EQ(mixed.out, bareLine + textLine + mpeg2Line);
  EXPECT_EQ(mixed.status, 1);
}

// A way of calling the tool and its answer: status 2 for a call it does not accept, 1 when a file
// would not play, 0 for help.
struct UsageCase {
  const char* name;
  std::vector<std::string> args;
  int status;
  std::string outStart;  // empty: nothing on stdout
  bool errors;           // something on stderr
};

void PrintTo(const UsageCase& c, std::ostream* os) { *os << c.name; }

class ProbeUsage : public ::testing::TestWithParam<UsageCase> {};

TEST_P(ProbeUsage, AnswersWithStatusAndStream) {
  const UsageCase& c = GetParam();
  const ProbeRun run = RunProbe(c.args);
  EXPECT_EQ(run.status, c.status);
  // Compared for equality, because starts_with is true of any text when the start is empty.
  if (c.outStart.empty()) {
    EXPECT_EQ(run.out, "");
  } else {
    EXPECT_TRUE(run.out.starts_with(c.outStart)) << run.out;
  }
  EXPECT_EQ(!run.err.empty(), c.errors) << run.err;
}

// Has to stay below kFixtures, which must be built before it is used here.
const std::string kBare = kFixtures + "/bare128.mp3";

// A bad option after a valid file still leaves stdout empty, so the arguments have to be checked
// before the first line is printed. Help among files wins over them and prints no file's line.
// After "--", the word "--help" is a file name, and a missing one, hence refused with status 1.
INSTANTIATE_TEST_SUITE_P(
    Arguments, ProbeUsage,
    ::testing::Values(UsageCase{"no_files", {}, 2, "", true},
                      UsageCase{"only_the_end_of_options", {"--"}, 2, "", true},
                      UsageCase{"unknown_option", {"--verbose", kBare}, 2, "", true},
                      UsageCase{"unknown_option_after_a_file", {kBare, "-v"}, 2, "", true},
                      UsageCase{"help", {"--help"}, 0, "usage: quilo-probe", false},
                      UsageCase{
                          "help_among_files", {kBare, "--help"}, 0, "usage: quilo-probe", false},
                      UsageCase{"dash_names_after_the_end_of_options",
                                {"--", "--help"},
                                1,
                                std::string("--help\t") + Refused(text::kPlayFileNotFound) + "\n",
                                false},
                      UsageCase{"lone_dash_is_a_file", {"-"}, 1, "-\trefused\t", false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quilo
