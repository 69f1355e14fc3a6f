// The files' contract: what the probe relies on from the files in memory and the system's alike.
#pragma once

// Driver gives Files& files() and the path of a new file (Add(name, bytes)), of a new folder
// (Folder(name)) and of nothing (Missing()).
#include <gtest/gtest.h>

#include <string>

#include "platform/ports/files.h"

namespace quilo::test {

template <class Driver>
class FilesContract : public ::testing::Test {
 protected:
  Driver driver;
};

TYPED_TEST_SUITE_P(FilesContract);

TYPED_TEST_P(FilesContract, ReadsDeliverWhatIsThereAndNothingPastTheEnd) {
  const auto file = this->driver.files().OpenRead(this->driver.Add("f.mp3", "0123456789"));
  ASSERT_NE(file, nullptr);
  std::string bytes(4, '-');
  EXPECT_EQ(file->Read(bytes.data(), 4), 4u);
  EXPECT_EQ(bytes, "0123");
  file->Skip(4);
  bytes.assign(4, '-');
  EXPECT_EQ(file->Read(bytes.data(), 4), 2u);  // the end of the file
  EXPECT_EQ(bytes, "89--");
  EXPECT_EQ(file->Read(bytes.data(), 4), 0u);
  file->SeekTo(1);
  EXPECT_EQ(file->Read(bytes.data(), 3), 3u);
  EXPECT_EQ(bytes.substr(0, 3), "123");
  file->Skip(0xFFFFFFFFull);  // past the end is allowed
  EXPECT_EQ(file->Read(bytes.data(), 4), 0u);
  file->SeekTo(0xFFFFFFFFFFFFull);
  EXPECT_EQ(file->Read(bytes.data(), 4), 0u);
  file->SeekTo(8);
  EXPECT_EQ(file->Read(bytes.data(), 2), 2u);
  EXPECT_EQ(bytes.substr(0, 2), "89");
}

TYPED_TEST_P(FilesContract, OnlyAFileThereOpensAndItsStatusGivesItsSize) {
  Files& files = this->driver.files();
  const std::string file = this->driver.Add("f.mp3", std::string(1000, 'x'));
  const std::string folder = this->driver.Folder("d.mp3");
  const std::string missing = this->driver.Missing();
  ASSERT_TRUE(files.GetStatus(file));
  EXPECT_EQ(files.GetStatus(file)->size, 1000u);
  EXPECT_TRUE(files.GetStatus(folder));  // it exists, but it is no file to play
  EXPECT_EQ(files.OpenRead(folder), nullptr);
  EXPECT_FALSE(files.GetStatus(missing));
  EXPECT_EQ(files.OpenRead(missing), nullptr);
  EXPECT_NE(files.OpenRead(file), nullptr);
  EXPECT_NE(files.OpenRead(file), nullptr);  // as often as asked
}

REGISTER_TYPED_TEST_SUITE_P(FilesContract, ReadsDeliverWhatIsThereAndNothingPastTheEnd,
                            OnlyAFileThereOpensAndItsStatusGivesItsSize);

}  // namespace quilo::test
