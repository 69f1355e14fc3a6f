// Tests that the player and quilo-probe come to the same end for the same file.
#include "tools/probe_report.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "platform/base/file_error.h"
#include "probe/track_probe.h"
#include "res/probe_tool_texts.h"
#include "tests/player_fixture.h"

namespace quilo {
namespace {

using test::FrameHeader;
using test::kFact;
using test::kFmt;
using test::kFrames;
using test::Layer3Wave;
using test::Riff;

// The simulated files and the expected texts share this path, so the start of a report line can be
// compared exactly.
const std::string kPath = "/music/x.mp3";

// One file and what the player and quilo-probe both make of it: the same refusal, the same
// silence, the same file error, or the same length.
struct AgreementCase {
  // Becomes part of the test's name, so it has to be unique in the list and keep to letters,
  // digits and underscores.
  const char* name;
  // Run twice for a case, on the player's files and on the tool's, so it has to set up the same
  // state each time and keep none of its own.
  std::function<void(sim::SimFiles&)> arrange;
  std::optional<ProbeKind> kind;  // what the walk found, when it ran
  std::string outcome;            // "" (playable), "refused", "silent" or "file-error"
  std::string text;               // the length, the refusal's message, or the report
};

void PrintTo(const AgreementCase& c, std::ostream* os) { *os << c.name; }

// The returned function holds its own copy of the bytes, as the case list outlives the argument.
std::function<void(sim::SimFiles&)> Bytes(std::string bytes) {
  return [bytes](sim::SimFiles& files) { files.Add(kPath, bytes); };
}

class ProbeAgreement : public test::PlayerTest,
                       public ::testing::WithParamInterface<AgreementCase> {};

TEST_P(ProbeAgreement, PlayerAndToolComeToTheSameEnd) {
  const AgreementCase& c = GetParam();
  c.arrange(sim.files);
  dlg.AppendEntry(kPath);
  Play(0);
  // Opens use up a count such as opensLeft, so the tool needs files of its own. On the player's
  // set, a file with one open left would already be gone when the tool came to it.
  sim::SimFiles toolFiles;  // the same file, its opens not yet spent
  c.arrange(toolFiles);
  const TrackReport report = ReportTrack(toolFiles, kPath);

  const bool playable = c.outcome.empty();
  EXPECT_EQ(report.playable, playable);
  // A timer that is set is the sign that playing began; a refusal, a silent end or a file error
  // must leave it at 0.
  EXPECT_EQ(dlg.m_playTimer != 0, playable);
  // When the walk ran, its kind follows the path. Otherwise the outcome does, as in
  // "/music/x.mp3", tab, "refused".
  if (c.kind) {
    EXPECT_TRUE(report.line.starts_with(kPath + "\t" + ProbeKindName(*c.kind) + "\t"))
        << report.line;
  } else {
    EXPECT_TRUE(report.line.starts_with(kPath + "\t" + c.outcome + "\t")) << report.line;
  }
  std::string shown = c.text;  // the tool writes the report's line break as a tab
  // The text of a file error must contain a line break: without one, find gives npos and replace
  // throws.
  if (c.outcome == "file-error") shown.replace(shown.find('\n'), 1, "\t");
  // The end of the line is the bare length for a playable file, as in a tab and "00:00:03", and
  // for the others the outcome, a tab and the text.
  EXPECT_TRUE(report.line.ends_with("\t" + (playable ? "" : c.outcome + "\t") + shown))
      << report.line;

  if (playable) {
    EXPECT_EQ(sim.list.GetItemText(0, 1), c.text);
    EXPECT_TRUE(sim.boxes.shown.empty());
  } else if (c.outcome == "silent") {
    EXPECT_TRUE(sim.boxes.shown.empty());
  } else {
    // An assertion that ends the test, as the next line reads the first box. A refusal appears
    // there wrapped by Prompt, a file error as the report itself, line break included.
    ASSERT_EQ(sim.boxes.shown.size(), 1u);
    EXPECT_EQ(sim.boxes.shown[0].text, c.outcome == "refused" ? test::Prompt(c.text) : c.text);
  }
}

// Needs kPath to be built already, which holds because objects at namespace scope in one file are
// initialised from top to bottom.
const std::string kIoError = FileErrorReport(FileError(kPath, EIO));

// The bare file is 4 + 47,996 = 48,000 bytes, at 128 kbit/s or 16,000 bytes a second exactly 3
// seconds. In the last two cases the frame header begins at byte 70: a read failing at 52 stops
// the walk before it has a result, one failing at 70 lets the walk finish and report PROBE_RIFF.
INSTANTIATE_TEST_SUITE_P(
    Files, ProbeAgreement,
    ::testing::Values(
        AgreementCase{"bare", Bytes(FrameHeader() + std::string(47996, '\0')), PROBE_RAW, "",
                      "00:00:03"},
        AgreementCase{"wrapped",
                      [](sim::SimFiles& files) {
                        // The frame data is 4 + 95,996 = 96,000 bytes. At 320 kbit/s, or 40,000
                        // bytes a second, that is 2.4 seconds, shown as 2.
                        files.Add(kPath, Layer3Wave(FrameHeader(0xE0) + std::string(95996, '\0')));
                      },
                      PROBE_RIFF, "", "00:00:02"},
        AgreementCase{"missing", [](sim::SimFiles&) {}, std::nullopt, "refused",
                      text::kPlayFileNotFound},
        AgreementCase{"folder", [](sim::SimFiles& files) { files.folders.insert(kPath); },
                      PROBE_OPEN_FAILED, "refused", text::kCannotOpenFile},
        AgreementCase{"riff_size_one_short", Bytes(Riff({kFmt, kFact, test::kData}, -1)),
                      PROBE_BROKEN, "refused", text::kBadFileSize},
        AgreementCase{"pcm_format", Bytes(Riff({{"fmt ", "\x01\x00"}, kFact, test::kData})),
                      PROBE_NOT_LAYER3, "refused", text::kNotLayer3Format},
        AgreementCase{"no_fact", Bytes(Riff({kFmt, test::kData})), PROBE_BROKEN, "refused",
                      text::kBrokenFact},
        AgreementCase{"list_before_data", Bytes(Riff({kFmt, kFact, test::kList, test::kData})),
                      PROBE_BROKEN, "refused", text::kBrokenData},
        AgreementCase{"text", Bytes("hello, world\n"), PROBE_RAW, "refused", text::kNotLayer3File},
        AgreementCase{"free_format_rate", Bytes(FrameHeader(0x00)), PROBE_RAW, "refused",
                      text::kNotLayer3File},
        AgreementCase{"gone_before_the_header_read",
                      [](sim::SimFiles& files) { files.Add(kPath, kFrames).opensLeft = 1; },
                      PROBE_RAW, "silent", tool_text::kSilent},
        AgreementCase{
            "walk_read_fails",
            [](sim::SimFiles& files) { files.Add(kPath, Layer3Wave(kFrames)).failReadAt = 52; },
            // The walk ended early: the record still holds its first guess.
            PROBE_RAW, "file-error", kIoError},
        AgreementCase{
            "header_read_fails",
            [](sim::SimFiles& files) { files.Add(kPath, Layer3Wave(kFrames)).failReadAt = 70; },
            PROBE_RIFF, "file-error", kIoError}),
    [](const auto& info) { return std::string(info.param.name); });

// The line break in the path becomes a backslash and an n in both places, while the report's own
// line break becomes a tab. Offset and size are still printed though the first read fails.
TEST(ProbeReport, EscapesThePathInsideTheFileErrorReportToo) {
  sim::SimFiles files;
  files.Add("/a\nb.mp3", kFrames).failReadAt = 0;
  EXPECT_EQ(ReportTrack(files, "/a\nb.mp3").line,
            "/a\\nb.mp3\tPROBE_RAW\toffset=0\tsize=417\tfile-error\t"
            "「/a\\nb.mp3」にアクセスできませんでした。\t入出力エラーが発生しました。");
}

// The tag's note comes from the bytes the check's header read holds: each file opens twice only.
TEST(ProbeReport, NamesALeadingId3TagFromTheChecksOwnTwoOpens) {
  const std::string header = test::Literal("ID3\x03\x00\x00\x00\x00\x20\x00");  // 4096 bytes
  const std::string refused = std::string("\t") + text::kNotLayer3File;
  const struct {
    std::string bytes;
    std::string ending;
  } cases[] = {
      {header + std::string(4096, '\0') + kFrames,
       refused + "\tbegins with an ID3v2.3 tag of 4106" + tool_text::kId3TagEnd},
      {header.substr(0, 9), refused},  // too short to hold a tag's header
  };
  for (const auto& c : cases) {
    sim::SimFiles files;
    files.Add(kPath, c.bytes).opensLeft = 2;
    const std::string line = ReportTrack(files, kPath).line;
    EXPECT_TRUE(line.ends_with(c.ending)) << line;
  }
}

}  // namespace
}  // namespace quilo
