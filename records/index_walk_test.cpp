// Walks in index order and the binary search of a sorted index.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/testing.h"
#include "records/coding.h"
#include "records/record_file.h"
#include "records/test_support.h"

namespace records {
namespace {

using platform::Access;
using platform::Deny;

// A 15-byte index entry: the key, the record number, one flag byte.
std::string Entry(std::string_view key, int32_t record_no) {
  test::Bytes e(15);
  e.Text(0, PadTo(key, 10));
  uint8_t n[4];
  PutInt32(n, record_no);
  e.Raw(10, {n[0], n[1], n[2], n[3]});
  return e.str();
}

// An 8-byte data record naming its number.
std::string DataRecord(int n) {
  char buf[9];
  std::snprintf(buf, sizeof buf, "D%06d.", n);
  return std::string(buf, 8);
}

std::string Key(int k) {
  char buf[11];
  std::snprintf(buf, sizeof buf, "K%04d", k);
  return buf;
}

TEST(FirstNotBefore, FindsTheFirstKeyNotBelowWhateverTheBlockSize) {
  platform::testing::TestEnv env;
  test::InstallTestHandler();
  // Keys K0002, K0004, ... K0200 (100 entries).
  std::string image;
  for (int k = 1; k <= 100; ++k) image += Entry(Key(2 * k), k);
  env.WriteFile("x.idx", image);
  auto index = platform::SharedFile::Open("x.idx", Access::kRead, Deny::kNone);
  const struct {
    std::string sought;
    int32_t first, last;
    int32_t expected;
  } cases[] = {
      {"", 1, 100, 1},          {"K0001", 1, 100, 1},     {"K0002", 1, 100, 1},
      {"K0003", 1, 100, 2},     {"K0100", 1, 100, 50},    {"K0101", 1, 100, 51},
      {"K0200", 1, 100, 100},   {"K0201", 1, 100, 101},   {"K0201", 1, 99, 100},
      {"K0001", 40, 100, 40},   {"K0150", 40, 60, 61},    {"K0100", 50, 50, 50},
      {"K0100", 51, 50, 51},    {"K0100", 0, 500, 50},    {"K0201", 1, 500, 101},
  };
  for (int32_t block : {1, 2, 7, 256}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << "block " << block << " sought " << c.sought << " in "
                                      << c.first << ".." << c.last);
      const int32_t got = FirstNotBefore(
          index, 15, c.first, c.last,
          [&](const uint8_t* e) {
            return std::string_view(reinterpret_cast<const char*>(e), 10) < c.sought;
          },
          block);
      EXPECT_EQ(got, c.expected);
    }
  }
}

// The record numbers a walk hands out, checking each record's bytes against its number.
std::vector<int32_t> Walked(IndexOrderWalk& walk) {
  std::vector<int32_t> seen;
  int32_t n = 0;
  while (const uint8_t* rec = walk.Next(&n)) {
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(rec), 8), DataRecord(n));
    seen.push_back(n);
  }
  return seen;
}

TEST(IndexOrderWalk, HandsOutRecordsInIndexOrderAcrossBatchesAndBlocks) {
  platform::testing::TestEnv env;
  test::InstallTestHandler();
  // 40 data records; an index over them in a scattered order, with a record named twice,
  // record numbers past the end and below 1, and two deleted entries at the end.
  std::string data;
  for (int n = 1; n <= 40; ++n) data += DataRecord(n);
  env.WriteFile("x.dat", data + "TORN");
  std::vector<int32_t> order;
  for (int k = 0; k < 40; ++k) order.push_back((k * 17) % 40 + 1);
  order.insert(order.begin() + 5, 41);
  order.insert(order.begin() + 9, 0);
  order.insert(order.begin() + 12, -3);
  order.insert(order.begin() + 20, 7);
  std::string image;
  for (size_t k = 0; k < order.size(); ++k) image += Entry(Key(static_cast<int>(k)), order[k]);
  image += Entry("DELETED", 3) + Entry("DELETED", 4);
  env.WriteFile("x.idx", image);
  auto index = platform::SharedFile::Open("x.idx", Access::kRead, Deny::kNone);
  auto file = platform::SharedFile::Open("x.dat", Access::kRead, Deny::kNone);

  std::vector<int32_t> valid;
  for (int32_t n : order) {
    if (n >= 1 && n <= 40) valid.push_back(n);
  }
  const struct {
    size_t batch_bytes, block_bytes;
  } sizes[] = {{8, 8}, {24, 16}, {64, 1}, {1 << 20, 8}, {1 << 20, 24}, {1 << 20, 1 << 20}};
  // Batches of a few scattered records are read run by run; a batch of every record is
  // read as one span, in blocks of one record, of three (the last one short) or whole.
  for (const auto& sz : sizes) {
    SCOPED_TRACE(testing::Message() << "batch " << sz.batch_bytes << " block " << sz.block_bytes);
    {
      IndexOrderWalk walk(index, 15, file, 8);
      walk.Sizes(sz.batch_bytes, sz.block_bytes);
      std::vector<int32_t> expected = valid;
      expected.push_back(3);
      expected.push_back(4);
      EXPECT_EQ(Walked(walk), expected) << "every entry";
    }
    {
      // Deleted entries end the walk; entries from the 10th on; odd records skipped.
      IndexOrderWalk walk(index, 15, file, 8, 10);
      walk.Sizes(sz.batch_bytes, sz.block_bytes);
      walk.Where([](const uint8_t* e) {
        if (std::string_view(reinterpret_cast<const char*>(e), 7) == "DELETED") {
          return EntryTest::kStop;
        }
        return IndexRecordNo(e, 15) % 2 == 0 ? EntryTest::kTake : EntryTest::kSkip;
      });
      std::vector<int32_t> expected;
      for (size_t k = 9; k < order.size(); ++k) {
        if (order[k] >= 1 && order[k] <= 40 && order[k] % 2 == 0) expected.push_back(order[k]);
      }
      EXPECT_EQ(Walked(walk), expected) << "from entry 10, even records";
    }
    {
      IndexOrderWalk walk(index, 15, file, 8, 3, 4);
      walk.Sizes(sz.batch_bytes, sz.block_bytes);
      EXPECT_EQ(Walked(walk), (std::vector<int32_t>{order[2], order[3]})) << "entries 3 and 4";
    }
  }
  // A closed data file, or one past the end of the index, walks nothing.
  platform::SharedFile closed;
  IndexOrderWalk none(index, 15, closed, 8);
  EXPECT_EQ(none.Next(), nullptr);
  IndexOrderWalk past(index, 15, file, 8, 500);
  EXPECT_EQ(past.Next(), nullptr);
}

TEST(BlockScan, BlocksThatStartSmallHandOutTheSameRecords) {
  platform::testing::TestEnv env;
  test::InstallTestHandler();
  std::string data;
  for (int n = 1; n <= 100; ++n) data += DataRecord(n);
  env.WriteFile("x.dat", data);
  auto file = platform::SharedFile::Open("x.dat", Access::kRead, Deny::kNone);
  for (const auto dir : {ScanDirection::kForward, ScanDirection::kBackward}) {
    for (size_t first_bytes : {size_t{1}, size_t{8}, size_t{24}, size_t{4096}}) {
      BlockScan scan(file, 8, dir);
      scan.BlockBytes(80).StartSmall(first_bytes);
      int32_t n = 0, expected = dir == ScanDirection::kForward ? 1 : 100;
      while (const uint8_t* rec = scan.Next(&n)) {
        ASSERT_EQ(n, expected);
        ASSERT_EQ(std::string(reinterpret_cast<const char*>(rec), 8), DataRecord(n));
        expected += dir == ScanDirection::kForward ? 1 : -1;
      }
      EXPECT_EQ(expected, dir == ScanDirection::kForward ? 101 : 0);
    }
  }
}

}  // namespace
}  // namespace records
