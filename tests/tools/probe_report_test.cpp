#include "tools/probe_report.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/sim/sim_platform.h"
#include "tests/riff_builder.h"

namespace quilo {
namespace {

using test::FrameHeader;
using test::Layer3Wave;

// Failures between the walk and the frame header: the line keeps what the walk found.
struct LateFailure {
  const char* name;
  std::string bytes;
  int opensLeft;
  std::optional<std::uint64_t> failReadAt;
  std::string ending;  // after the size field
};

void PrintTo(const LateFailure& c, std::ostream* os) { *os << c.name; }

class ReportAfterTheWalk : public ::testing::TestWithParam<LateFailure> {};

TEST_P(ReportAfterTheWalk, KeepsTheWalksFindings) {
  const LateFailure& c = GetParam();
  sim::SimFiles files;
  sim::SimFiles::File& file = files.Add("/f", c.bytes);
  file.opensLeft = c.opensLeft;
  file.failReadAt = c.failReadAt;
  const TrackReport report = ReportTrack(files, "/f");
  const bool riff = c.bytes.starts_with("RIFF");
  const std::string size = std::to_string(riff ? c.bytes.size() - 70 : c.bytes.size());
  EXPECT_EQ(report.line, std::string("/f\t") +
                             (riff ? "PROBE_RIFF\toffset=70" : "PROBE_RAW\toffset=0") +
                             "\tsize=" + size + "\t" + c.ending);
  EXPECT_FALSE(report.playable);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReportAfterTheWalk,
    ::testing::Values(
        LateFailure{"gone_before_the_header_read", FrameHeader(), 1, std::nullopt,
                    "silent\tcannot open the file again to read its frame header; the player "
                    "shows nothing and does not play it"},
        LateFailure{
            "header_read_fails", Layer3Wave(FrameHeader()), -1, 70,
            "file-error\t「/f」にアクセスできませんでした。\t入出力エラーが発生しました。"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quilo
