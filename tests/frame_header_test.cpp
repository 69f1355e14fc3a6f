// Tests of frame-header decoding, the bit-rate table, the playable test and the length formula.
#include "probe/frame_header.h"

#include <gtest/gtest.h>

namespace quilo {
namespace {

TEST(FrameHeader, DecodesMpeg1Layer3At128) {
  const MpegHeaderFields h = DecodeFrameHeader({0xFF, 0xFB, 0x90});
  EXPECT_EQ(h.sync, 0xFFF);
  EXPECT_EQ(h.versionBit, 1);
  EXPECT_EQ(h.layerField, 1);
  EXPECT_EQ(h.protectionBit, 1);
  EXPECT_EQ(h.bitrateIndex, 9);
  EXPECT_EQ(LookupBitrate(h), 128);
  EXPECT_TRUE(IsPlayableHeader(h, 128));
}

TEST(FrameHeader, TakesEachFieldFromItsBits) {
  const MpegHeaderFields h = DecodeFrameHeader({0x12, 0x34, 0x5F});
  EXPECT_EQ(h.sync, 0x123);
  EXPECT_EQ(h.versionBit, 0);
  EXPECT_EQ(h.layerField, 2);
  EXPECT_EQ(h.protectionBit, 0);
  EXPECT_EQ(h.bitrateIndex, 5);
}

MpegHeaderFields Header(int version, int layer, int index) {
  MpegHeaderFields h;
  h.sync = 0xFFF;
  h.versionBit = static_cast<std::uint8_t>(version);
  h.layerField = static_cast<std::uint8_t>(layer);
  h.bitrateIndex = static_cast<std::uint8_t>(index);
  return h;
}

TEST(BitrateTable, IsReadAsListedWhateverTheLayer) {
  struct Case {
    int version, layer, index, kbps;
  } cases[] = {
      {1, 1, 9, 128},
      {1, 1, 14, 320},
      {1, 0, 14, 320},
      {1, 2, 14, 448},
      {1, 2, 1, 32},
      {0, 1, 9, 80},
      {0, 0, 14, 160},
      {0, 2, 14, 256},
      {0, 1, 1, 8},
      // Version 0 with layer field 3 lands on the first row of version 1.
      {0, 3, 9, 128},
      {0, 3, 14, 320},
      // Version 1 with layer field 3 runs past the table: no rate.
      {1, 3, 9, 0},
      {1, 3, 15, 0},
      // Free format and the forbidden index have no rate in any row.
      {1, 1, 0, 0},
      {1, 1, 15, 0},
      {0, 2, 0, 0},
      {0, 2, 15, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LookupBitrate(Header(c.version, c.layer, c.index)), c.kbps)
        << c.version << "/" << c.layer << "/" << c.index;
  }
  EXPECT_EQ(BitrateTable.size(), 96u);
}

TEST(FrameHeader, PlayableNeedsTheSyncWordAndARate) {
  EXPECT_TRUE(IsPlayableHeader(Header(1, 2, 14), 448));  // any layer passes
  EXPECT_FALSE(IsPlayableHeader(Header(1, 1, 0), 0));
  MpegHeaderFields noSync = Header(1, 1, 9);
  noSync.sync = 0xFFE;
  EXPECT_FALSE(IsPlayableHeader(noSync, 128));
}

TEST(TrackSeconds, DividesTheSizeByTheByteRate) {
  EXPECT_EQ(TrackSeconds(1'000'000, 128), 62u);
  EXPECT_EQ(TrackSeconds(3'840'000, 320), 96u);
  EXPECT_EQ(TrackSeconds(15'999, 128), 0u);
  EXPECT_EQ(TrackSeconds(0, 8), 0u);
}

TEST(TrackSeconds, GivesFilesOf2GiBAndMoreTheirTrueLength) {
  // 3 GiB at 128 kbit/s: past the signed 32-bit size, still an honest length.
  EXPECT_EQ(TrackSeconds(3ull << 30, 128), 201326u);
  // A length past the 32-bit count is held at its largest value.
  EXPECT_EQ(TrackSeconds(~0ull, 8), 4294967295u);
}

}  // namespace
}  // namespace quilo
