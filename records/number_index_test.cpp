/*
 * Tests numbering against real index and line files: the first numbers, the refusals, the peek,
 * and two terminals allocating at once. TakeDocketFiles opens both files as one group, whose
 * lifetime is the time the numbering is locked. Tests therefore let the group go out of scope
 * before they look at the files or open them again.
 */
#include "records/number_index.h"

#include <gtest/gtest.h>

#include "platform/testing.h"
#include "records/docket_line.h"
#include "records/record_file.h"
#include "records/run_errors.h"
#include "records/test_support.h"

namespace records {
namespace {

using platform::Access;
using platform::Deny;
using platform::Disposition;
using platform::OpenRequest;

// The index comes first and the line file second, so g[0] and g[1] match the parameter order of
// AllocateNumber. Missing files are created.
platform::Group TakeDocketFiles(const std::string& dir) {
  return platform::OpenGroup({
      OpenRequest{dir + kDocketIdx, Access::kReadWrite, Deny::kWrite, Disposition::kOpenOrCreate},
      OpenRequest{dir + kDocketDat, Access::kReadWrite, Deny::kWrite, Disposition::kOpenOrCreate},
  });
}

std::string IndexImage(std::initializer_list<std::pair<std::string, int32_t>> entries) {
  std::vector<NumberIndexRecord> recs;
  for (const auto& [number, first] : entries) {
    NumberIndexRecord r;
    r.number = number;
    r.first_record = first;
    recs.push_back(r);
  }
  return test::Image(recs);
}

// The first allocation appends no lines, yet the second still gets number 2: numbers follow the
// index, while first_record follows the line file. The torn line does not count, so 250 whole
// lines give 251.
TEST(AllocateNumber, EmptyIndexGivesOneAndFirstRecordFollowsTheLineFile) {
  platform::testing::TestEnv env;
  test::InstallTestHandler();
  {
    auto g = TakeDocketFiles("");
    auto got = AllocateNumber(g[0], g[1], DocketLineRecord::kLength);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->number, "      1");
    EXPECT_EQ(got->first_record, 1);
  }
  // 250 docket lines and a torn 251st: the next docket's lines start at record 251.
  env.WriteFile(kDocketDat, std::string(250 * DocketLineRecord::kLength + 40, ' '));
  {
    auto g = TakeDocketFiles("");
    auto got = AllocateNumber(g[0], g[1], DocketLineRecord::kLength);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->number, "      2");
    EXPECT_EQ(got->first_record, 251);
    EXPECT_EQ(got->index_record, 2);
  }
  EXPECT_EQ(env.ReadFile(kDocketIdx), IndexImage({{"      1", 1}, {"      2", 251}}));
  EXPECT_TRUE(test::SeenErrors().empty());
}

// The refusals cover a last number already at the limit, one with a letter in it, and a last
// record of zeros. In the damaged cases the sound entry 7 before it must not be used instead.
TEST(AllocateNumber, RefusesBeforeWritingAnything) {
  struct Case {
    const char* what;
    std::string index;
    int error;
  } cases[] = {
      {"the number would need 8 digits", IndexImage({{"9999998", 1}, {"9999999", 2}}),
       kErrNumberOverflow},
      {"last number is not a number", IndexImage({{"      7", 1}, {"   X 12", 2}}),
       kErrDamagedIndex},
      {"last record is zeros", IndexImage({{"      7", 1}}) + std::string(12, '\0'),
       kErrDamagedIndex},
  };
  for (const Case& c : cases) {
    platform::testing::TestEnv env;
    test::InstallTestHandler();
    env.WriteFile(kDocketIdx, c.index);
    {
      auto g = TakeDocketFiles("");
      EXPECT_FALSE(AllocateNumber(g[0], g[1], DocketLineRecord::kLength)) << c.what;
    }
    // The index must be the same byte for byte after the refusal, and the fault is reported
    // exactly once.
    EXPECT_EQ(env.ReadFile(kDocketIdx), c.index) << c.what;
    EXPECT_EQ(test::SeenErrors(), std::vector<int>{c.error}) << c.what;
    // The peek refuses the same way.
    test::SeenErrors().clear();
    EXPECT_FALSE(PeekNextNumber(kDocketIdx)) << c.what;
    EXPECT_EQ(test::SeenErrors(), std::vector<int>{c.error}) << c.what;
  }
}

TEST(PeekNextNumber, ReadsWithoutWritingAndAMissingIndexIsEmpty) {
  platform::testing::TestEnv env;
  test::InstallTestHandler();
  EXPECT_EQ(PeekNextNumber(kDocketIdx), 1);
  // A torn last index record is not the last number.
  env.WriteFile(kDocketIdx, IndexImage({{"     41", 1}}) + "     9");
  EXPECT_EQ(PeekNextNumber(kDocketIdx), 42);
  // One whole record of 12 bytes and 6 torn ones: the peek neither removes the tail nor adds a
  // record.
  EXPECT_EQ(env.ReadFile(kDocketIdx).size(), 18u);
  EXPECT_FALSE(platform::FileExists(kDocketDat));
  EXPECT_TRUE(test::SeenErrors().empty());
}

// Two terminals accepting dockets at the same time on one data directory.
TEST(AllocateNumber, TwoProcessesGetConsecutiveNumbersAndTheirOwnLines) {
  const test::ScratchDir dir("records_alloc");
  const std::string data = dir.prefix();
  constexpr int kEach = 200;

  EXPECT_TRUE(test::RunTerminals(2, [&](int t) {
    int bad = 0;
    for (int i = 0; i < kEach; ++i) {
      // The group lives until the end of the loop body, so the lines below are appended before the
      // other terminal can take a number.
      auto g = TakeDocketFiles(data);
      auto got = AllocateNumber(g[0], g[1], DocketLineRecord::kLength);
      if (!got) {
        ++bad;
        continue;
      }
      // A docket of one to three lines, each carrying the number and who wrote it.
      std::vector<DocketLineRecord> lines(1 + (i + t) % 3);
      for (DocketLineRecord& l : lines) {
        l.doc_no = got->number;
        l.sent_by = static_cast<int16_t>(t + 1);
      }
      // The position where the lines really landed must be the one already written in the index.
      if (AppendRecords(g[1], lines) != got->first_record) ++bad;
    }
    return bad == 0;
  }));

  test::InstallTestHandler();
  auto index = RecordFile<NumberIndexRecord>::Open(data + kDocketIdx, Access::kRead, Deny::kNone);
  auto lines = RecordFile<DocketLineRecord>::Open(data + kDocketDat, Access::kRead, Deny::kNone);
  ASSERT_EQ(index.Count(), 2 * kEach);
  std::vector<NumberIndexRecord> entries;
  index.ReadBlock(1, index.Count(), &entries);
  std::vector<DocketLineRecord> all;
  lines.ReadBlock(1, lines.Count(), &all);
  for (int32_t k = 0; k < 2 * kEach; ++k) {
    const NumberIndexRecord& e = entries[k];
    ASSERT_EQ(e.number, FormatDocNumber(k + 1));
    // A docket's lines run up to the next docket's first line, and the last docket's up to the end
    // of the file. If two entries start at 1 and 3, the first owns records 1 and 2.
    const int32_t end = k + 1 < 2 * kEach ? entries[k + 1].first_record : lines.Count() + 1;
    ASSERT_GE(e.first_record, 1);
    ASSERT_LT(e.first_record, end) << "docket " << k + 1 << " has no lines";
    // Record numbers count from 1 and the vector from 0, hence the minus 1. The first line sets
    // the writer the docket's other lines must share; a mixture would mean the terminals had
    // interleaved.
    const int16_t writer = all[e.first_record - 1].sent_by;
    for (int32_t r = e.first_record; r < end; ++r) {
      ASSERT_EQ(all[r - 1].doc_no, e.number) << "line " << r;
      ASSERT_EQ(all[r - 1].sent_by, writer) << "line " << r;
    }
  }
}

}  // namespace
}  // namespace records
