/*
 * Checks how files of fixed-length records are read, appended to, scanned in blocks, shifted and
 * written, by comparing exact bytes or record numbers with ones worked out in the test. Records
 * are numbered from 1, so record n starts at byte (n - 1) * length, and a partial record at the
 * end of a file does not count. Typed tests go through RecordFile and RecordScan, while the raw
 * ones give BlockScan or ShiftRecordsOn a shared file and a record length. A TestEnv supplies the
 * files and the test handler gathers run errors in SeenErrors. The kill test instead uses a real
 * directory and a forked child, because its file must outlive the process that changes it.
 */
#include "records/record_file.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include "platform/env.h"
#include "platform/group_journal.h"
#include "platform/testing.h"
#include "records/code_index.h"
#include "records/coding.h"
#include "records/deposit.h"
#include "records/test_support.h"

namespace records {
namespace {

using platform::Access;
using platform::Deny;

// The file is 19 bytes long and a record is 15, so the count is 19 / 15 = 1. The append goes to
// byte 15, right after the last whole record, covers the four torn bytes and leaves exactly 30.
// Appending at the physical end would put record 2 at byte 19, where no reader would look for it.
TEST(RecordFile, TornLastRecordIsNeverReadAndAppendOverwritesIt) {
  platform::testing::TestEnv env;
  test::InstallTestHandler();
  test::Bytes one(15);
  one.Text(0, "A         ").Raw(10, {1, 0, 0, 0});
  env.WriteFile("x.idx", one.str() + "TORN");  // a record and 4 bytes of another
  auto f = RecordFile<CodeIndexRecord>::Open("x.idx", Access::kReadWrite, Deny::kWrite);
  EXPECT_EQ(f.Count(), 1);
  CodeIndexRecord rec;
  EXPECT_FALSE(f.Read(2, &rec));
  // Numbers start at 1, so 0 is refused just like a number past the count.
  EXPECT_FALSE(f.Read(0, &rec));
  CodeIndexRecord b;
  b.code = "B";
  b.record_no = 2;
  EXPECT_EQ(f.Append(b), 2);
  EXPECT_EQ(f.Count(), 2);
  f.Close();
  test::Bytes two(15);
  two.Text(0, "B         ").Raw(10, {2, 0, 0, 0});
  EXPECT_EQ(env.ReadFile("x.idx"), one.str() + two.str());
}

// A file that is allowed to be missing gives an unopened object that still answers Count with 0.
// The deposit total likewise comes to 0 cents, and neither path raises a run error.
TEST(RecordFile, MissingFileReadsAsEmptyWhenAllowed) {
  platform::testing::TestEnv env;
  test::InstallTestHandler();
  auto f = RecordFile<DepositRecord>::OpenIfExists("deposit.dat", Access::kRead, Deny::kNone);
  EXPECT_FALSE(f.is_open());
  EXPECT_EQ(f.Count(), 0);
  EXPECT_EQ(DepositHeldCents(std::string(), "ACME"), 0);
  EXPECT_TRUE(test::SeenErrors().empty());
}

// At 63 bytes a record, 65536 / 63 gives 1040 whole records a block, so 3000 records span three
// blocks and both scans cross block edges. Each deposit holds its own record number in cents,
// which shows up a skipped, repeated or misaligned record at once.
TEST(RecordScan, ForwardAndBackwardAcrossBlocksFromACountTakenOnce) {
  platform::testing::TestEnv env;
  test::InstallTestHandler();
  auto f = RecordFile<DepositRecord>::Open("deposit.dat", Access::kReadWrite, Deny::kWrite,
                                           platform::Disposition::kOpenOrCreate);
  const int32_t n = 3000;  // several 64 KiB blocks of 63-byte records
  std::vector<DepositRecord> recs(n);
  for (int32_t i = 0; i < n; ++i) recs[i].deposit_cents = i + 1;
  f.AppendAll(recs);

  RecordScan<DepositRecord> fwd(f, RecordScan<DepositRecord>::Direction::kForward);
  // The forward scan fixed its end at 3000 when it was constructed. The file now holds 3001
  // records, yet the loop below must stop with expect at 3001.
  f.Append(recs[0]);  // appended after the scan began: not seen
  DepositRecord r;
  int32_t at = 0, expect = 1;
  while (fwd.Next(&r, &at)) {
    ASSERT_EQ(at, expect);
    ASSERT_EQ(r.deposit_cents, expect);
    ++expect;
  }
  EXPECT_EQ(expect, n + 1);

  // The start is given as n because the file has grown to 3001 records; starting at 3000 leaves
  // the appended one out.
  RecordScan<DepositRecord> back(f, RecordScan<DepositRecord>::Direction::kBackward, n);
  expect = n;
  while (back.Next(&r, &at)) {
    ASSERT_EQ(at, expect);
    ASSERT_EQ(r.deposit_cents, expect == n + 1 ? 1 : expect);
    --expect;
  }
  EXPECT_EQ(expect, 0);
}

// Record n of a file of 10-byte records: "R" + five digits of n + code letter + "...".
std::string TenByteRecord(int n) {
  // One letter, five digits, the code letter and three dots make 10 characters, and the eleventh
  // byte takes snprintf's terminator, which the returned string leaves off. Record 4 is
  // "R00004B...", since 4 % 3 = 1.
  char buf[11];
  std::snprintf(buf, sizeof buf, "R%05d%c...", n, static_cast<char>('A' + n % 3));
  return std::string(buf, 10);
}

// The image is 237 bytes, so 23 records count and the last 7 bytes must never be handed out, not
// even by a backward scan, which starts at that end.
TEST(BlockScan, BothDirectionsOverBlockEdgesAndATornTail) {
  platform::testing::TestEnv env;
  test::InstallTestHandler();
  // 1..23 whole records and 7 bytes of a 24th. Blocks of 4 records (a block size that is
  // not a whole number of records rounds down), and of exactly one record.
  std::string image;
  for (int n = 1; n <= 23; ++n) image += TenByteRecord(n);
  env.WriteFile("f.dat", image + "R00024B");
  auto file = platform::SharedFile::Open("f.dat", Access::kRead, Deny::kNone);
  const struct {
    ScanDirection dir;
    // Zero means the natural start: record 1 going forward, the last record going backward. A
    // backward start past the end (99) is brought down to 23, while a forward start past the end
    // (24) yields nothing.
    int32_t from;
    // 45 bytes hold 4 records of 10 and round down to 40. A size below one record, such as 1,
    // still reads one record at a time.
    size_t block_bytes;
    // The first and last numbers expected, in scan order; a first of 0 means that no record is
    // expected.
    int first, last;
  } cases[] = {
      {ScanDirection::kForward, 0, 45, 1, 23},    {ScanDirection::kForward, 5, 45, 5, 23},
      {ScanDirection::kForward, 23, 45, 23, 23},  {ScanDirection::kForward, 24, 45, 0, 0},
      {ScanDirection::kForward, 0, 1, 1, 23},     {ScanDirection::kForward, 0, 4096, 1, 23},
      {ScanDirection::kBackward, 0, 45, 23, 1},   {ScanDirection::kBackward, 99, 45, 23, 1},
      {ScanDirection::kBackward, 9, 45, 9, 1},    {ScanDirection::kBackward, 1, 45, 1, 1},
      {ScanDirection::kBackward, 0, 10, 23, 1},   {ScanDirection::kBackward, 0, 4096, 23, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "from " << c.from << " block " << c.block_bytes);
    BlockScan scan(file, 10, c.dir, c.from);
    scan.BlockBytes(c.block_bytes);
    EXPECT_EQ(scan.count(), 23);
    std::vector<int> seen;
    int32_t n = 0;
    // Next returns the record's raw bytes and sets n to its number, or returns null at the end.
    // Comparing the bytes with TenByteRecord(n) proves that number and position agree.
    while (const uint8_t* rec = scan.Next(&n)) {
      ASSERT_EQ(std::string(reinterpret_cast<const char*>(rec), 10), TenByteRecord(n));
      seen.push_back(n);
    }
    std::vector<int> expected;
    if (c.first != 0) {
      const int step = c.dir == ScanDirection::kForward ? 1 : -1;
      // The loop ends one step beyond last, so both ends are included in either direction: 9 down
      // to 1 stops at 0, and 5 up to 23 stops at 24.
      for (int n2 = c.first; n2 != c.last + step; n2 += step) expected.push_back(n2);
    }
    EXPECT_EQ(seen, expected);
  }
}

TEST(BlockScan, RawByteTestsPickRecordsBeforeAnyDecoding) {
  platform::testing::TestEnv env;
  test::InstallTestHandler();
  std::string image;
  for (int n = 1; n <= 23; ++n) image += TenByteRecord(n);
  env.WriteFile("f.dat", image);
  auto file = platform::SharedFile::Open("f.dat", Access::kRead, Deny::kNone);

  // A fresh scan for each call, since a scan is used up by running it. The match is moved in and
  // must be set before the first Next.
  const auto numbers = [&](ScanDirection dir, RecordMatch match) {
    BlockScan scan(file, 10, dir);
    scan.BlockBytes(30).Match(std::move(match));
    std::vector<int> out;
    int32_t n = 0;
    while (scan.Next(&n)) out.push_back(n);
    return out;
  };
  // Code letter B (n % 3 == 1), both directions.
  EXPECT_EQ(numbers(ScanDirection::kForward, RecordMatch().Where(6, "B")),
            (std::vector<int>{1, 4, 7, 10, 13, 16, 19, 22}));
  // Record 23 has 23 % 3 = 2, letter C, so the backward scan begins with 22.
  EXPECT_EQ(numbers(ScanDirection::kBackward, RecordMatch().Where(6, "B")),
            (std::vector<int>{22, 19, 16, 13, 10, 7, 4, 1}));
  // Every test must hold: letter A and not 00012.
  EXPECT_EQ(numbers(ScanDirection::kForward, RecordMatch().Where(6, "A").WhereNot(1, "00012")),
            (std::vector<int>{3, 6, 9, 15, 18, 21}));
  // Text fields compare blank-padded; a text wider than its field matches nothing; a
  // test reaching past the record matches nothing.
  env.WriteFile("g.dat", "AB  xAB   ");
  // Two 5-byte records, "AB  x" and "AB   ". Over the first 4 bytes both equal "AB" padded with
  // blanks; over all 5 the x rules out the first.
  auto g = platform::SharedFile::Open("g.dat", Access::kRead, Deny::kNone);
  const auto g_numbers = [&](RecordMatch match) {
    BlockScan scan(g, 5, ScanDirection::kForward);
    scan.Match(std::move(match));
    std::vector<int> out;
    int32_t n = 0;
    while (scan.Next(&n)) out.push_back(n);
    return out;
  };
  EXPECT_EQ(g_numbers(RecordMatch().WhereText(0, 4, "AB")), (std::vector<int>{1, 2}));
  EXPECT_EQ(g_numbers(RecordMatch().WhereText(0, 5, "AB")), (std::vector<int>{2}));
  // Five characters do not fit a 4-byte field, so nothing matches even though the surplus is a
  // blank.
  EXPECT_EQ(g_numbers(RecordMatch().WhereText(0, 4, "AB   ")), (std::vector<int>{}));
  // Three bytes from offset 3 would need byte 5, but the record ends at byte 4; the test must fail
  // rather than look into the next record.
  EXPECT_EQ(g_numbers(RecordMatch().Where(3, "  x")), (std::vector<int>{}));
  EXPECT_EQ(g_numbers(RecordMatch()), (std::vector<int>{1, 2}));
}

TEST(RecordScan, DecodesOnlyTheMatchesAndHandsOutBytes) {
  platform::testing::TestEnv env;
  test::InstallTestHandler();
  auto f = RecordFile<DepositRecord>::Open("deposit.dat", Access::kReadWrite, Deny::kWrite,
                                           platform::Disposition::kOpenOrCreate);
  std::vector<DepositRecord> recs(40);
  // ACME falls on i = 0, 4, ... 36, which gives cents 1, 5, ... 37: ten matches, met from 37
  // downwards by the backward scan.
  for (int i = 0; i < 40; ++i) {
    recs[i].customer_code = i % 4 == 0 ? "ACME" : "OTHER";
    recs[i].deposit_cents = i + 1;
  }
  f.AppendAll(recs);
  RecordScan<DepositRecord> scan(f, ScanDirection::kBackward);
  // 100 bytes hold one 63-byte record, so every record is a block of its own. The customer code is
  // the 10-byte field at offset 11.
  scan.BlockBytes(100).WhereText(11, 10, "ACME");
  DepositRecord r;
  std::vector<int> cents;
  while (scan.Next(&r)) cents.push_back(r.deposit_cents);
  EXPECT_EQ(cents, (std::vector<int>{37, 33, 29, 25, 21, 17, 13, 9, 5, 1}));
  RecordScan<DepositRecord> bytes(f, ScanDirection::kForward);
  // WhereNot compares raw bytes, so the code is written out with its padding. Record 1 is ACME and
  // is passed over; record 2 comes first, with its 2 cents at offset 51.
  bytes.WhereNot(11, "ACME      ");
  int32_t n = 0;
  const uint8_t* first = bytes.NextBytes(&n);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(GetInt32(first + 51), 2);
}

// Source and target overlap, so the blocks have to be copied from the end. Moving record 5 to
// place 7 first would destroy record 7 before it was read. The places vacated keep their old
// bytes: moving 5..23 on by two leaves 5 and 6 where they were and grows the file to 25 records.
TEST(ShiftRecordsOn, MovesTheTailOnInBlocksFromTheEnd) {
  platform::testing::TestEnv env;
  test::InstallTestHandler();
  std::string image;
  for (int n = 1; n <= 23; ++n) image += TenByteRecord(n);
  const auto records_of = [](const std::string& bytes) {
    std::vector<std::string> out;
    for (size_t at = 0; at + 10 <= bytes.size(); at += 10) out.push_back(bytes.substr(at + 1, 5));
    return out;
  };
  const struct {
    int32_t first, last, by;
    size_t block_bytes;
    std::vector<int> expected;  // record numbers now at 1, 2, ...
  } cases[] = {
      // The tail from 5 two places on, in blocks of 4 and of 1 record, and in one block.
      {5, 23, 2, 45, {1, 2, 3, 4, 5, 6, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19,
                      20, 21, 22, 23}},
      {5, 23, 2, 10, {1, 2, 3, 4, 5, 6, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19,
                      20, 21, 22, 23}},
      {5, 23, 2, 1 << 20, {1, 2, 3, 4, 5, 6, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18,
                           19, 20, 21, 22, 23}},
      // The whole file one place on (an insert at the head); the last record alone.
      {1, 23, 1, 30, {1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20,
                      21, 22, 23}},
      {23, 23, 1, 30, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20,
                       21, 22, 23, 23}},
      // Nothing to move.
      {24, 23, 1, 30, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20,
                       21, 22, 23}},
  };
  for (const bool in_group : {false, true})
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.first << ".." << c.last << " by " << c.by << " block "
                                    << c.block_bytes << (in_group ? " in a group" : ""));
    // Each case changes the file, so the image is written afresh for each one.
    env.WriteFile("f.dat", image);
    if (in_group) {  // journaled, the overwritten bytes kept from the blocks read
      // The group lives only in this block; its changes must be settled, and its journal gone,
      // before the file is read below.
      platform::Group g = platform::OpenGroup({{"f.dat", Access::kReadWrite, Deny::kWrite}});
      ShiftRecordsOn(g[0], 10, c.first, c.last, c.by, c.block_bytes);
    } else {
      auto file = platform::SharedFile::Open("f.dat", Access::kReadWrite, Deny::kWrite);
      ShiftRecordsOn(file, 10, c.first, c.last, c.by, c.block_bytes);
    }
    std::vector<std::string> expected;
    for (int n : c.expected) expected.push_back(TenByteRecord(n).substr(1, 5));
    EXPECT_EQ(records_of(env.ReadFile("f.dat")), expected);
    EXPECT_FALSE(env.memory().Exists("f.dat.jnl"));
  }
  EXPECT_TRUE(test::SeenErrors().empty());
}

// An insert in a journaled group (the tail moved on in blocks, then the new record
// written into the gap) in a child process killed at its k-th change of a file (the k-th
// write torn in half), for every k until it finishes: the next opener finds the file as
// before or as after, never a record lost or twice.
TEST(ShiftRecordsOn, InsertKilledAtEveryWriteIsAllOrNothing) {
  std::string before;
  for (int n = 1; n <= 23; ++n) before += TenByteRecord(n);
  // Records 1 to 4 fill the first 40 bytes, so the new record becomes number 5 and the old 5..23
  // become 6..24.
  const std::string after = before.substr(0, 40) + std::string(10, '*') + before.substr(40);
  int finished_at = 0;
  // k rises until the child survives, which means k has passed its last change. The limit of 200
  // keeps a child that never finishes from looping forever.
  for (int k = 1; k < 200 && finished_at == 0; ++k) {
    SCOPED_TRACE(k);
    platform::testing::TempDir dir;
    const std::string path = dir.File("f.dat");
    {
      // This block closes the file before the fork, so the child can open it denying other
      // writers.
      std::unique_ptr<platform::FileSystem> fs = platform::MakePosixFileSystem();
      std::unique_ptr<platform::File> f;
      ASSERT_EQ(fs->Open(path, Access::kWrite, Deny::kNone,
                         platform::Disposition::kCreateTruncate, &f), 0);
      ASSERT_EQ(f->WriteAt(0, {reinterpret_cast<const uint8_t*>(before.data()), before.size()}),
                0);
    }
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    // The child leaves through _exit, so it runs none of the exit handlers and flushes none of the
    // buffers copied from the parent. A run error exits with 2, which the parent's assertion on
    // the status reports as a failure.
    if (pid == 0) {
      std::unique_ptr<platform::FileSystem> posix = platform::MakePosixFileSystem();
      platform::testing::CrashingFileSystem crashing(posix.get(), k);
      platform::SetFileSystemForTest(&crashing);
      platform::InstallRunErrorHandler([](int) -> platform::RunErrorAction { ::_exit(2); });
      {
        // The inner braces end the group before _exit, which runs no destructors. The commit
        // therefore happens here and its writes are among those that k can hit.
        platform::Group g = platform::OpenGroup({{path, Access::kReadWrite, Deny::kWrite}});
        ShiftRecordsOn(g[0], 10, 5, 23, 1, 40);  // blocks of 4 records
        const std::string added(10, '*');
        // Byte 40 is (5 - 1) * 10, the start of record 5. This has to follow the shift; written
        // earlier, it would overwrite record 5 before its copy was made.
        g[0].WriteAt(40, {reinterpret_cast<const uint8_t*>(added.data()), added.size()});
      }
      ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A kill is the expected end for a small k and a clean exit for the last one; any other status
    // stops the test.
    const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    ASSERT_TRUE(killed || (WIFEXITED(status) && WEXITSTATUS(status) == 0)) << status;
    if (!killed) finished_at = k;
    test::InstallTestHandler();
    {
      // Opening the file is what settles a journal left by the killed child, so the probe must
      // come before the raw bytes are read and the journal is looked for.
      platform::SharedFile probe;
      ASSERT_EQ(platform::SharedFile::TryOpen(path, Access::kRead, Deny::kNone,
                                              platform::Disposition::kOpenExisting, &probe),
                0);
    }
    const std::string now = platform::testing::ReadBytes(path);
    EXPECT_TRUE(now == before || now == after) << now;
    if (!killed) {
      // A child that finished has committed, so the old contents are no longer an acceptable
      // result.
      EXPECT_EQ(now, after);
    }
    EXPECT_FALSE(platform::FileExists(path + platform::kJournalSuffix));
  }
  // This also fails if no child finished, as finished_at is then still 0.
  EXPECT_GT(finished_at, 4);  // journal, its name, records, blocks, the commit
}

TEST(BlockWriter, EveryByteLandsOnceInOrderWhateverThePieces) {
  platform::testing::TestEnv env;
  test::InstallTestHandler();
  constexpr size_t kBlock = BlockWriter::kWriteBytes;
  // Pieces that fill the block exactly, cross its edge, outgrow it alone (after bytes
  // still waiting and with none waiting), and records encoded in place.
  const struct {
    const char* what;
    std::vector<size_t> pieces;  // 0: one deposit record encoded in place
    // Where the writer starts in the file. The bytes before it are never written and are expected
    // to read as zeros.
    uint64_t offset;
  } kCases[] = {
      {"a block exactly, then one byte", {kBlock, 1}, 0},
      {"records across several blocks", std::vector<size_t>(3 * kBlock / 198 + 7, 198), 0},
      {"more than a block after bytes waiting", {5, 2 * kBlock + 3, 9}, 0},
      {"more than a block with nothing waiting", {3 * kBlock}, 0},
      {"encoded records across a block edge, from byte 11",
       std::vector<size_t>(kBlock / DepositRecord::kLength + 3, 0), 11},
  };
  DepositRecord rec;
  rec.customer_code = "ACME";
  rec.deposit_cents = 1234;
  std::string encoded(DepositRecord::kLength, '\0');
  rec.EncodeTo(reinterpret_cast<uint8_t*>(encoded.data()));
  for (const auto& c : kCases) {
    auto file = platform::SharedFile::Open("out.wrk", Access::kReadWrite, Deny::kNone,
                                           platform::Disposition::kCreateTruncate);
    std::string expected(c.offset, '\0');
    BlockWriter out(file, c.offset);
    // The counter runs on through all pieces of a case and wraps from 255 to 0, so neighbouring
    // pieces differ and a shifted byte shows.
    uint8_t next = 1;
    for (size_t n : c.pieces) {
      if (n == 0) {
        out.AddRecord(rec);
        expected += encoded;
      } else {
        std::string piece(n, '\0');
        for (char& ch : piece) ch = static_cast<char>(next++);
        out.Add(piece);
        expected += piece;
      }
      // The position includes the starting offset and bytes still waiting in memory: from 11, one
      // 63-byte record brings it to 74.
      EXPECT_EQ(out.position(), expected.size()) << c.what;
    }
    // Bytes short of a full block are still waiting here, so they must be flushed while the file
    // is open.
    out.Flush();
    file.Close();
    EXPECT_TRUE(env.ReadFile("out.wrk") == expected) << c.what;
  }
}

// ACME holds (5000 - 2000) + (3000 - 0) = 6000 cents.
TEST(Deposits, HeldIsDepositsLessClaims) {
  platform::testing::TestEnv env;
  test::InstallTestHandler();
  auto f = RecordFile<DepositRecord>::Open("d/deposit.dat", Access::kWrite, Deny::kWrite,
                                           platform::Disposition::kOpenOrCreate);
  DepositRecord a;
  a.customer_code = "ACME";
  a.deposit_cents = 5000;
  a.claimed_cents = 2000;
  DepositRecord b = a;
  b.deposit_cents = 3000;
  b.claimed_cents = 0;
  DepositRecord other = a;
  // The whole code has to match, not just its beginning; counting ACMEX as well would give 9000.
  other.customer_code = "ACMEX";
  f.AppendAll({a, other, b});
  f.Close();
  EXPECT_EQ(DepositHeldCents(std::string("d/"), "ACME"), 6000);
}

}  // namespace
}  // namespace records
