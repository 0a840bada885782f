/*
 * Checks the bytes of a log record, where the next one is placed, and what remains of an append
 * after a power cut. Records are written alone, in a save's group or as a stage of a save, then
 * read back from the file and compared as bytes or through LogRecordsOf. The fixture's tests work
 * on files in a temporary directory under a fixed clock; the two power-cut tests record the
 * operations of an append over an in-memory file system. Clock, file system and run-error handler
 * are shared by the whole process, so a test installs what it needs before it writes.
 */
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
#include "platform/power_cut_fs.h"
#include "platform/run_error.h"
#include "platform/shared_file.h"
#include "platform/staged_save.h"
#include "platform/testing.h"

namespace frame {
namespace {

std::vector<uint8_t> ReadAll(const std::string& path) {
  const std::string bytes = platform::testing::ReadBytes(path);
  return {bytes.begin(), bytes.end()};
}

// Does the work of the busy retry without a screen: a busy log is tried again after a millisecond,
// while another error ends the program by an exception. The test with two terminals depends on it,
// as its forked children inherit the handler.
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
    // 9 March 2001, 9:07:30, which a record holds as 20010309 and 907; the seconds are dropped.
    clock_ = platform::MakeFixedClock({2001, 3, 9, 9, 7, 30});
    platform::SetClockForTest(clock_.get());
    RetryWhenBusy();
  }
  // The clock is lent, not given: it is taken back before clock_ destroys it, or later code would
  // read a dead object.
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
  // The text field is built by hand, so that a mistake shared by Encode and Decode cannot cancel
  // out.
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
  // 60 characters: the digits must vanish, not run on into the user number at byte 56, right after
  // the 50 of the text.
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

// A record as WriteLogRecord writes it, as bytes.
std::string RecordBytes(std::string_view text, int16_t user_no = 3) {
  LogRecord r;
  r.log_date = 20010308;
  r.log_time = 1645;
  r.log_text = std::string(text);
  r.user_no = user_no;
  const auto b = r.Encode();
  return std::string(b.begin(), b.end());
}

// The texts of a log's records as LogRecordsOf reads them, trailing blanks cut.
std::vector<std::string> TextsOf(std::string_view bytes) {
  std::vector<std::string> texts;
  for (const LogRecord& r : LogRecordsOf(bytes)) {
    // For a text of blanks alone find_last_not_of gives npos, and npos + 1 wraps to 0, so the
    // result is the empty string.
    texts.push_back(r.log_text.substr(0, r.log_text.find_last_not_of(' ') + 1));
  }
  return texts;
}

// What a power cut can leave of the last append, and what else is not a record: each
// is never read as a record, and the next append writes over it, leaving the records
// before it as they were.
TEST_F(ActivityLogTest, DamagedLastRecordIsNeverReadAndIsWrittenOver) {
  // The tails below are rejected for different reasons. Zeros over the user number fail at once.
  // With the first three date bytes gone, 0x01000000 is left, which is 16777216: month 72, so no
  // date. The torn tail is 11 bytes, too short to count as a record.
  const std::string whole = RecordBytes("whole");
  const std::string next = RecordBytes("next");
  const struct {
    const char* what;
    std::string tail;
  } kCases[] = {
      {"a torn tail", "torn record"},
      {"an append kept as zeros", std::string(58, '\0')},
      {"the first sector kept, the rest zeros", next.substr(0, 30) + std::string(28, '\0')},
      {"the first sector lost as zeros", std::string(20, '\0') + next.substr(20)},
      {"the first bytes of the date lost", std::string(3, '\0') + next.substr(3)},
      {"the user number lost", next.substr(0, 56) + std::string(2, '\0')},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    const std::string path = dir_.File("3.log");
    // The temporary stream closes at the end of this statement, so the bytes are in the file
    // before WriteLogRecord opens it.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << whole + c.tail;
    EXPECT_EQ(TextsOf(whole + c.tail), std::vector<std::string>{"whole"});
    WriteLogRecord(data_dir_, 3, "after");
    const std::string bytes = platform::testing::ReadBytes(path);
    ASSERT_EQ(bytes.size(), 2 * LogRecord::kLength);
    EXPECT_EQ(bytes.substr(0, 58), whole);
    EXPECT_EQ(TextsOf(bytes), (std::vector<std::string>{"whole", "after"}));
  }
  // A record as written stays, whatever its text, and so do bytes without such zeros;
  // records before the last are read as they are.
  EXPECT_EQ(TextsOf(RecordBytes("") + RecordBytes("x") + "ab"),
            (std::vector<std::string>{"", "x"}));
  // The user number reads 0x4C4C and the first byte is not 0, so IsWritten accepts the record
  // however odd its contents.
  EXPECT_EQ(TextsOf(std::string(58, 'L')), std::vector<std::string>{std::string(50, 'L')});
  LogRecord zero_byte_day;  // 4 July 2020 is 0x01343D00: its first byte is 0
  zero_byte_day.log_date = 20200704;
  zero_byte_day.user_no = 3;
  ASSERT_EQ(zero_byte_day.Encode()[0], 0);
  EXPECT_TRUE(LogRecord::IsWritten(zero_byte_day.Encode().data()));
  EXPECT_TRUE(TextsOf(std::string(58, '\0')).empty());
}

// A text holding control bytes (a NUL from a damaged field among them) is written with
// blanks in their place, whichever way the record is appended, and the next append goes
// after it. A record already on disk whose text holds a NUL (written before texts were
// made printable) is whole too: read, and never written over.
TEST_F(ActivityLogTest, ControlBytesInATextAreWrittenAsBlanksAndTheRecordStays) {
  const std::string path = dir_.File("3.log");
  using namespace std::string_literals;
  // The s suffix keeps what follows the NUL; a plain literal would end at "Viewed ". The six
  // control bytes become the six blanks of shown.
  const std::string text = "Viewed \0\x1b\r\n\t\x7f 12"s;
  const std::string shown = "Viewed " + std::string(6, ' ') + " 12";
  for (const char* how : {"lone", "group", "stage"}) {
    SCOPED_TRACE(how);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << RecordBytes("before");
    if (std::string_view(how) == "lone") {
      WriteLogRecord(data_dir_, 3, text);
    } else if (std::string_view(how) == "group") {
      SaveLog log(data_dir_, 3);
      std::vector<platform::OpenRequest> requests;
      log.AddTo(&requests);
      platform::Group group = platform::OpenGroup(requests);
      log.Write(group, text);
      group.Release();
    } else {
      platform::StagedSave save(dir_.File("jtest.001"), dir_.File("vtest.001"));
      save.Begin("payload");
      LogStage(save, 5, data_dir_, 3, {text});
      save.End();
    }
    WriteLogRecord(data_dir_, 3, "after");
    const std::string bytes = platform::testing::ReadBytes(path);
    ASSERT_EQ(bytes.size(), 3 * LogRecord::kLength);
    EXPECT_EQ(bytes.substr(58 + 6, 50), shown + std::string(50 - shown.size(), ' '));
    EXPECT_EQ(TextsOf(bytes), (std::vector<std::string>{"before", shown, "after"}));
  }
  std::string old_record = RecordBytes("Viewed 12");
  // Put in after encoding, because Encode would have made it a blank. Offset 6 + 7 is the 1 of
  // "Viewed 12".
  old_record[6 + 7] = '\0';
  std::ofstream(path, std::ios::binary | std::ios::trunc) << old_record;
  EXPECT_TRUE(LogRecord::IsWritten(reinterpret_cast<const uint8_t*>(old_record.data())));
  WriteLogRecord(data_dir_, 3, "after");
  const std::string bytes = platform::testing::ReadBytes(path);
  ASSERT_EQ(bytes.size(), 2 * LogRecord::kLength);
  EXPECT_EQ(bytes.substr(0, 58), old_record);
  EXPECT_EQ(TextsOf(bytes).back(), "after");
}

// The records of a save's group go over a zeroed last record as well, each after the
// one before though that one is still held back by the group.
TEST_F(ActivityLogTest, GroupRecordsGoOverAZeroedLastRecordOneAfterAnother) {
  const std::string path = dir_.File("3.log");
  for (const bool staged : {false, true}) {
    SCOPED_TRACE(staged ? "a stage of its own" : "in a save's group");
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        << RecordBytes("whole") + std::string(58, '\0');
    if (staged) {
      platform::StagedSave save(dir_.File("jtest.001"), dir_.File("vtest.001"));
      save.Begin("payload");
      LogStage(save, 5, data_dir_, 3, {"first", "second"});
      save.End();
    } else {
      SaveLog log(data_dir_, 3);
      std::vector<platform::OpenRequest> requests;
      log.AddTo(&requests);
      platform::Group group = platform::OpenGroup(requests);
      log.Write(group, "first");
      // The position must come from the first Write, not from another look at the disk. "first"
      // went over the zeros at 58, so the size is still 116 both on disk and with the held-back
      // write; LogAppendPosition would see the old zeros and return 58 again. SaveLog remembers 58
      // + 58 = 116 instead.
      log.Write(group, "second");
      group.Release();
    }
    const std::string bytes = platform::testing::ReadBytes(path);
    EXPECT_EQ(bytes.size(), 3 * LogRecord::kLength);
    EXPECT_EQ(TextsOf(bytes), (std::vector<std::string>{"whole", "first", "second"}));
    EXPECT_FALSE(platform::FileExists(path + ".jnl"));
  }
}

// A lone record (no part of a save) is one flush of the log and no journal; the append
// that makes the log flushes its directory too, once.
TEST(LoneLogRecordTest, OneFlushOfTheLogAndNoJournal) {
  platform::InstallRunErrorHandler([](int) -> platform::RunErrorAction {
    throw platform::ProgramEnd{1};
  });
  platform::testing::TestEnv env;
  platform::testing::PowerCutFileSystem cut(&env.memory());
  platform::SetFileSystemForTest(&cut);
  // The order counts: the first pass makes 4.log and the second finds it there.
  for (const bool made : {true, false}) {
    SCOPED_TRACE(made ? "the log made" : "the log there");
    const size_t from = cut.log().size();
    WriteLogRecord("", 4, "Checked Account details for all Customers");
    int file_flushes = 0, directory_flushes = 0;
    for (size_t k = from; k < cut.log().size(); ++k) {
      const platform::testing::PowerCutOp& op = cut.log()[k];
      file_flushes += op.kind == platform::testing::PowerCutOp::kSync ? 1 : 0;
      directory_flushes += op.kind == platform::testing::PowerCutOp::kSyncDirectory ? 1 : 0;
      EXPECT_EQ(op.path.find(".jnl"), std::string::npos) << op.path;
    }
    EXPECT_EQ(file_flushes, 1);
    EXPECT_EQ(directory_flushes, made ? 1 : 0);
  }
  EXPECT_EQ(TextsOf(env.ReadFile("4.log")).size(), 2u);
  platform::InstallRunErrorHandler(nullptr);
}

// A lone record cut off by a power cut at any moment leaves every record before it as it
// was and itself whole or not read; the next append then leaves no damaged record
// between the records.
TEST(LoneLogRecordTest, PowerCutAnywhereLeavesTheRecordsBeforeItAndAtMostItself) {
  platform::InstallRunErrorHandler([](int) -> platform::RunErrorAction {
    throw platform::ProgramEnd{1};
  });
  for (const bool log_there : {true, false}) {
    SCOPED_TRACE(log_there ? "appended to a log of two records" : "the log made");
    const std::string before = log_there ? RecordBytes("one", 4) + RecordBytes("two", 4) : "";
    const std::vector<std::string> old_texts = TextsOf(before);
    platform::testing::PowerCutLog log;
    {
      // The append runs once in full to record its operations. They are copied out before this
      // block ends, as the replays below set up environments of their own.
      platform::testing::TestEnv env;
      if (log_there) env.WriteFile("4.log", before);
      platform::testing::PowerCutFileSystem cut(&env.memory());
      platform::SetFileSystemForTest(&cut);
      WriteLogRecord("", 4, "three");
      log = cut.log();
    }
    // What was on disk before the append, from which the crash states are built; it has to match
    // the files the recording started with.
    const platform::testing::InitialFiles initial =
        [&](const std::string& path) -> std::optional<std::string> {
      if (log_there && path == "4.log") return before;
      return std::nullopt;
    };
    int with = 0, without = 0;
    for (size_t k = 0; k <= log.size(); ++k) {
      for (const platform::testing::CrashState& state :
           platform::testing::CrashStatesAt(log, k, initial, 1, 16)) {
        SCOPED_TRACE("cut before operation " + std::to_string(k) + ": " + state.how);
        platform::testing::TestEnv env;
        if (log_there) env.WriteFile("4.log", before);
        ASSERT_EQ(platform::testing::ApplyCrashState(env.memory(), state), 0);
        std::vector<std::string> texts = TextsOf(env.ReadFile("4.log"));
        std::vector<std::string> expected = old_texts;
        // A log with more records than before must have gained exactly "three"; otherwise the old
        // records alone are expected. The counters prove later that both outcomes occurred.
        if (texts.size() > old_texts.size()) {
          expected.push_back("three");
          ++with;
        } else {
          ++without;
        }
        ASSERT_EQ(texts, expected);
        WriteLogRecord("", 4, "four");
        expected.push_back("four");
        const std::string bytes = env.ReadFile("4.log");
        // For the log of two records this is 4 × 58 = 232 bytes with "three" kept and 174 without
        // it, so remains of the cut append must have been written over.
        EXPECT_EQ(bytes.size(), expected.size() * LogRecord::kLength);
        EXPECT_EQ(TextsOf(bytes), expected);
        // LogRecordsOf tests the last record only, so a damaged one further up would be read as if
        // whole; here each is checked.
        for (size_t off = 0; off + LogRecord::kLength <= bytes.size(); off += LogRecord::kLength) {
          EXPECT_TRUE(LogRecord::IsWritten(reinterpret_cast<const uint8_t*>(bytes.data() + off)));
        }
      }
    }
    EXPECT_GT(with, 0);
    EXPECT_GT(without, 0);
  }
  platform::InstallRunErrorHandler(nullptr);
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
      // Skips destructors and exit handlers: the child must not tear down the fixture it shares
      // with its parent or go on as a second test runner. For the same reason the exceptions are
      // caught above.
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
  // 800 × 58 = 46400 bytes. Two appends at the same position would leave the file shorter.
  ASSERT_EQ(bytes.size(), 2 * kPerTerminal * LogRecord::kLength);
  std::set<std::string> texts;
  for (size_t off = 0; off < bytes.size(); off += LogRecord::kLength) {
    const LogRecord r = LogRecord::Decode(bytes.data() + off);
    EXPECT_EQ(r.user_no, 5);
    EXPECT_EQ(r.log_date, 20010309);
    texts.insert(r.log_text.substr(0, r.log_text.find_last_not_of(' ') + 1));
  }
  // The 800 texts differ, so finding them all in 800 records means none was lost or doubled. How
  // the records of the two terminals interleave is left open.
  for (char terminal : {'A', 'B'}) {
    for (int i = 0; i < kPerTerminal; ++i) {
      EXPECT_TRUE(texts.count(std::string("terminal ") + terminal + " " + std::to_string(i)))
          << terminal << i;
    }
  }
}

}  // namespace
}  // namespace frame
