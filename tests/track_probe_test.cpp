// Tests of the RIFF/WAVE walk, the frame-header read and the system's audio files.
#include "probe/track_probe.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "adapters/sim/sim_platform.h"
#include "platform/base/file_error.h"
#include "platform/posix/system_files.h"
#include "res/texts.h"
#include "tests/riff_builder.h"
#include "tests/temp_dir.h"

namespace quilo {
namespace {

using test::FrameHeader;
using test::kData;
using test::kFact;
using test::kFmt;
using test::kFrames;
using test::kList;
using test::Layer3Format;
using test::Le32;
using test::Riff;

struct WalkCase {
  const char* name;
  std::string bytes;
  ProbeKind kind;
  const char* message;  // nullptr: none
  std::uint32_t dataOffset;
  std::uint64_t dataSize;  // 0: the file size, unchanged
};

class WalkTrackTest : public ::testing::TestWithParam<WalkCase> {};

TEST_P(WalkTrackTest, FindsTheAudioOrTheReasonToRefuse) {
  const WalkCase& c = GetParam();
  sim::SimFiles files;
  files.Add("/t", c.bytes);
  ProbeResult result;
  result.dataSize = c.bytes.size();
  const char* message = WalkTrack(*files.OpenRead("/t"), result);
  EXPECT_EQ(result.kind, c.kind);
  if (c.message) {
    ASSERT_NE(message, nullptr);
    EXPECT_STREQ(message, c.message);
  } else {
    EXPECT_EQ(message, nullptr);
  }
  EXPECT_EQ(result.dataOffset, c.dataOffset);
  EXPECT_EQ(result.dataSize, c.dataSize ? c.dataSize : c.bytes.size());
}

std::string PcmWave() {
  std::string pcm = Layer3Format();
  pcm[0] = '\x01';
  return Riff({{"fmt ", pcm}, kFact, kData});
}

// "RIFF" <size> "WAVEfmt " <F> 0x55 ...: a format chunk that claims almost 4 GiB.
std::string HugeFormatChunk() {
  std::string tail = Le32(0xFFFFFFF0u) + "\x55";
  return "RIFF" + Le32(static_cast<std::uint32_t>(8 + tail.size())) + "WAVEfmt " + tail;
}

std::string HugeFactChunk() { return Riff({kFmt, {"fact", Le32(0), 0xFFFFFFFFll}}); }

INSTANTIATE_TEST_SUITE_P(
    Files, WalkTrackTest,
    ::testing::Values(
        WalkCase{"bare", kFrames, PROBE_RAW, nullptr, 0, 0},
        WalkCase{"wrapped", Riff({kFmt, kFact, kData}), PROBE_RIFF, nullptr, 70, kFrames.size()},
        WalkCase{"riff_one_short", Riff({kFmt, kFact, kData}, -1), PROBE_BROKEN, text::kBadFileSize,
                 0, 0},
        WalkCase{"trailing_byte", Riff({kFmt, kFact, kData}) + "x", PROBE_BROKEN,
                 text::kBadFileSize, 0, 0},
        WalkCase{"pcm", PcmWave(), PROBE_NOT_LAYER3, text::kNotLayer3Format, 0, 0},
        WalkCase{"empty_format", Riff({{"fmt ", ""}, kFact, kData}), PROBE_NOT_LAYER3,
                 text::kNotLayer3Format, 0, 0},
        WalkCase{"list_before_fact", Riff({kFmt, kList, kFact, kData}), PROBE_BROKEN,
                 text::kBrokenFact, 54, 0},
        WalkCase{"no_fact", Riff({kFmt, kData}), PROBE_BROKEN, text::kBrokenFact, 54, 0},
        WalkCase{"list_before_data", Riff({kFmt, kFact, kList, kData}), PROBE_BROKEN,
                 text::kBrokenData, 0, 0},
        WalkCase{"huge_format_chunk", HugeFormatChunk(), PROBE_BROKEN, text::kBrokenFact,
                 20 + 0xFFFFFFF0u + 4, 0},
        WalkCase{"huge_fact_chunk", HugeFactChunk(), PROBE_BROKEN, text::kBrokenData, 0, 0},
        WalkCase{"text", "just some text\n", PROBE_RAW, nullptr, 0, 0},
        WalkCase{"id3_tag_first", "ID3\x04" + std::string(20, '\0') + kFrames, PROBE_RAW, nullptr,
                 0, 0},
        WalkCase{"empty", "", PROBE_RAW, nullptr, 0, 0},
        WalkCase{"riff_cut_short", "RIFF\x10", PROBE_RAW, nullptr, 0, 0},
        WalkCase{"lower_case_id", "riff" + Riff({kFmt, kFact, kData}).substr(4), PROBE_RAW, nullptr,
                 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WalkTrack, ComparesTheRiffSizeWithTheFileSizeHandedIn) {
  sim::SimFiles files;
  const std::string wave = Riff({kFmt, kFact, kData});
  files.Add("/t", wave);
  ProbeResult result;
  result.dataSize = wave.size() + 4096;
  EXPECT_STREQ(WalkTrack(*files.OpenRead("/t"), result), text::kBadFileSize);
}

TEST(WalkTrack, PassesReadErrorsOnAsFileErrors) {
  sim::SimFiles files;
  files.Add("/t", Riff({kFmt, kFact, kData})).failReadAt = 52;  // the fact chunk's id
  ProbeResult result;
  result.dataSize = files.files["/t"].bytes.size();
  EXPECT_THROW(WalkTrack(*files.OpenRead("/t"), result), FileError);
}

TEST(ReadFrameHeader, ReadsAtTheDataChunkForWrappedFiles) {
  sim::SimFiles files;
  files.Add("/w", Riff({kFmt, kFact, {"data", FrameHeader(0xE0)}}));
  ProbeResult result{PROBE_RIFF, 4, 70};
  const auto read = ReadFrameHeader(files, "/w", result, 999);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->bytes(), (FrameHeaderBytes{0xFF, 0xFB, 0xE0}));
  EXPECT_EQ(read->size, 4u);
}

TEST(ReadFrameHeader, ReadsTheStartOfBareFilesAndTakesTheFileSize) {
  sim::SimFiles files;
  files.Add("/b", FrameHeader(0x90));
  const auto read = ReadFrameHeader(files, "/b", ProbeResult{PROBE_RAW, 4, 0}, 4);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->bytes(), (FrameHeaderBytes{0xFF, 0xFB, 0x90}));
  EXPECT_EQ(read->size, 4u);
}

TEST(ReadFrameHeader, GivesZeroBytesPastTheEndAndNothingForAMissingFile) {
  sim::SimFiles files;
  files.Add("/short", "\xFF");
  const auto read = ReadFrameHeader(files, "/short", ProbeResult{PROBE_RIFF, 10, 5000}, 1);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->bytes(), (FrameHeaderBytes{0, 0, 0}));
  const auto partial = ReadFrameHeader(files, "/short", ProbeResult{PROBE_RAW, 1, 0}, 1);
  EXPECT_EQ(partial->bytes(), (FrameHeaderBytes{0xFF, 0, 0}));
  EXPECT_FALSE(ReadFrameHeader(files, "/missing", ProbeResult{}, 0));
}

TEST(SystemFiles, OpensRegularFilesOnlyAndNeverWaitsOnAPipe) {
  SystemFiles files;
  test::TempDir dir;
  const std::string pipe = dir / "pipe.mp3";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  // With and without the status read first, as the probe reads it before each open.
  for (const bool status : {false, true}) {
    for (const std::string& path : {pipe, std::string("/")}) {
      if (status) {
        EXPECT_TRUE(files.GetStatus(path));
      }
      EXPECT_EQ(files.OpenRead(path), nullptr) << path << (status ? " after its status" : "");
    }
  }
  EXPECT_EQ(files.OpenRead("/no/such/file"), nullptr);
  EXPECT_FALSE(files.GetStatus("/no/such/file"));
  // A pipe put in the place of a file after the file's status was read: opened without
  // waiting, it fails its first read.
  const std::string swapped = dir / "swapped.mp3";
  test::WriteBytes(swapped, "x");
  ASSERT_TRUE(files.GetStatus(swapped));
  ASSERT_EQ(::unlink(swapped.c_str()), 0);
  ASSERT_EQ(::mkfifo(swapped.c_str(), 0600), 0);
  const auto file = files.OpenRead(swapped);
  ASSERT_NE(file, nullptr);
  char byte;
  EXPECT_THROW(file->Read(&byte, 1), FileError);
}

TEST(SystemFiles, ReadsSkipsAndSeeksLikeThePositionSays) {
  test::TempDir dir;
  std::string bytes;
  for (int i = 0; i < 10000; ++i) bytes += static_cast<char>(i * 7);
  test::WriteBytes(dir / "f", bytes);
  SystemFiles files;
  const auto file = files.OpenRead(dir / "f");
  ASSERT_NE(file, nullptr);
  char small[8];
  ASSERT_EQ(file->Read(small, 4), 4u);
  EXPECT_EQ(std::string(small, 4), bytes.substr(0, 4));
  file->Skip(506);  // the next read straddles the first block's end
  ASSERT_EQ(file->Read(small, 8), 8u);
  EXPECT_EQ(std::string(small, 8), bytes.substr(510, 8));
  std::string large(6000, '\0');
  file->SeekTo(3000);
  ASSERT_EQ(file->Read(large.data(), large.size()), 6000u);
  EXPECT_EQ(large, bytes.substr(3000, 6000));
  file->SeekTo(9998);
  EXPECT_EQ(file->Read(small, 8), 2u);  // the end of the file
  file->Skip(0xFFFFFFFFull);
  EXPECT_EQ(file->Read(small, 8), 0u);
  file->SeekTo(0xFFFFFFFFFFFFull);
  EXPECT_EQ(file->Read(small, 8), 0u);
}

}  // namespace
}  // namespace quilo
