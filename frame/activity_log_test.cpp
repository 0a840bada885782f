#include "frame/activity_log.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <set>
#include <thread>
#include <vector>

#include "platform/env.h"
#include "platform/run_error.h"
#include "platform/shared_file.h"
#include "platform/testing.h"

namespace frame {
namespace {

std::vector<uint8_t> ReadAll(const std::string& path) {
  const std::string bytes = platform::testing::ReadBytes(path);
  return {bytes.begin(), bytes.end()};
}

void RetryWhenBusy() {
  platform::InstallRunErrorHandler([](int error) {
    if (error != platform::kErrBusy) throw platform::ProgramEnd{1};
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return platform::RunErrorAction::kRetry;
  });
}

class ActivityLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    data_dir_ = dir_.path() + "/";
    clock_ = platform::MakeFixedClock({2001, 3, 9, 9, 7, 30});
    platform::SetClockForTest(clock_.get());
    RetryWhenBusy();
  }
  void TearDown() override { platform::SetClockForTest(nullptr); }

  platform::testing::TempDir dir_;
  std::string data_dir_;
  std::unique_ptr<platform::Clock> clock_;
};

TEST(LogRecordTest, LayoutByteForByte) {
  LogRecord record;
  record.log_date = 20010309;  // 0x01315545
  record.log_time = 907;       // 0x038B
  record.log_text = "Created Delivery Docket       12";
  record.user_no = 7;
  const auto bytes = record.Encode();
  std::array<uint8_t, 58> want{};
  const uint8_t head[] = {0x45, 0x55, 0x31, 0x01, 0x8B, 0x03};
  std::copy(std::begin(head), std::end(head), want.begin());
  const std::string text = "Created Delivery Docket       12";
  for (size_t i = 0; i < 50; ++i) want[6 + i] = i < text.size() ? text[i] : ' ';
  want[56] = 7;
  want[57] = 0;
  EXPECT_EQ(bytes, want);

  const LogRecord back = LogRecord::Decode(bytes.data());
  EXPECT_EQ(back.log_date, 20010309);
  EXPECT_EQ(back.log_time, 907);
  EXPECT_EQ(back.log_text, text + std::string(50 - text.size(), ' '));
  EXPECT_EQ(back.user_no, 7);
}

TEST(LogRecordTest, TextCutTo50) {
  LogRecord record;
  record.log_text = std::string(50, 'A') + "0123456789";
  EXPECT_EQ(LogRecord::Decode(record.Encode().data()).log_text, std::string(50, 'A'));
}

TEST(LogRecordTest, FileNamedByTheUserNumber) {
  EXPECT_EQ(LogFileName("/data/", 7), "/data/7.log");
  EXPECT_EQ(LogFileName("D:/toka/", 1234), "D:/toka/1234.log");
}

TEST_F(ActivityLogTest, FirstRecordCreatesTheLogThenAppends) {
  WriteLogRecord(data_dir_, 12, "Printed Above Reprint");
  WriteLogRecord(data_dir_, 12, "Viewed");
  const auto bytes = ReadAll(dir_.File("12.log"));
  ASSERT_EQ(bytes.size(), 2 * LogRecord::kLength);
  const LogRecord first = LogRecord::Decode(bytes.data());
  EXPECT_EQ(first.log_date, 20010309);
  EXPECT_EQ(first.log_time, 907);
  EXPECT_EQ(first.log_text, "Printed Above Reprint" + std::string(29, ' '));
  EXPECT_EQ(first.user_no, 12);
  EXPECT_EQ(LogRecord::Decode(bytes.data() + 58).log_text, "Viewed" + std::string(44, ' '));
}

TEST_F(ActivityLogTest, UserZeroKeepsNoLog) {
  WriteLogRecord(data_dir_, 0, "Created Delivery Docket       1");
  EXPECT_FALSE(platform::FileExists(dir_.File("0.log")));
}

TEST_F(ActivityLogTest, TornRecordAtTheEndIsWrittenOver) {
  {
    std::ofstream out(dir_.File("3.log"), std::ios::binary);
    LogRecord whole;
    whole.log_text = "whole";
    const auto b = whole.Encode();
    out.write(reinterpret_cast<const char*>(b.data()), b.size());
    out.write("torn record", 11);
  }
  WriteLogRecord(data_dir_, 3, "after");
  const auto bytes = ReadAll(dir_.File("3.log"));
  ASSERT_EQ(bytes.size(), 2 * LogRecord::kLength);
  EXPECT_EQ(LogRecord::Decode(bytes.data()).log_text.substr(0, 5), "whole");
  EXPECT_EQ(LogRecord::Decode(bytes.data() + 58).log_text.substr(0, 5), "after");
}

TEST_F(ActivityLogTest, TwoTerminalsAppendingAtOnceKeepEveryRecordWhole) {
  constexpr int kPerTerminal = 400;
  std::vector<pid_t> children;
  for (char terminal : {'A', 'B'}) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      int status = 0;
      try {
        for (int i = 0; i < kPerTerminal; ++i) {
          WriteLogRecord(data_dir_, 5,
                         std::string("terminal ") + terminal + " " + std::to_string(i));
        }
      } catch (...) {
        status = 1;
      }
      _exit(status);
    }
    children.push_back(pid);
  }
  for (pid_t pid : children) {
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }

  const auto bytes = ReadAll(dir_.File("5.log"));
  ASSERT_EQ(bytes.size(), 2 * kPerTerminal * LogRecord::kLength);
  std::set<std::string> texts;
  for (size_t off = 0; off < bytes.size(); off += LogRecord::kLength) {
    const LogRecord r = LogRecord::Decode(bytes.data() + off);
    EXPECT_EQ(r.user_no, 5);
    EXPECT_EQ(r.log_date, 20010309);
    texts.insert(r.log_text.substr(0, r.log_text.find_last_not_of(' ') + 1));
  }
  for (char terminal : {'A', 'B'}) {
    for (int i = 0; i < kPerTerminal; ++i) {
      EXPECT_TRUE(texts.count(std::string("terminal ") + terminal + " " + std::to_string(i)))
          << terminal << i;
    }
  }
}

}  // namespace
}  // namespace frame
