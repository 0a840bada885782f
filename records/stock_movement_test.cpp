/*
 * Runs stock movements against small product, index and category files, then reads the files back
 * and compares them with the expected records. MakeProducts must run before each movement test,
 * since it writes the products, their index and the deliberately outdated category copies. The
 * tests go from one movement per fixture, through refusal at the 32-bit limits and several
 * movements in one group, to two terminals working on the same product. Where records are compared
 * in encoded form, a change outside the three counts also fails the test.
 */
#include "records/stock_movement.h"

#include <gtest/gtest.h>

#include <climits>

#include "platform/testing.h"
#include "records/code_index.h"
#include "records/coding.h"
#include "records/product.h"
#include "records/record_file.h"
#include "records/test_support.h"

namespace records {
namespace {

using test::Entry;

using platform::Access;
using platform::Deny;
using test::Encoded;

// The counts 10 available, 2 on hire and 5 hired in total are the starting point of the expected
// numbers in the tests below, so changing them here changes those too.
ProductRecord Product(std::string_view code, char controlled, int16_t cat) {
  ProductRecord p;
  p.product_code = std::string(code);
  p.product_name = "MAIN " + std::string(code);
  p.stock_controlled = controlled;
  p.category_file_no = cat;
  p.stock_available = 10;
  p.on_hire_qty = 2;
  p.total_hired = 5;
  p.raw[116] = 0xAB;  // reserved bytes written by the product maintenance
  p.raw[190] = 0xCD;
  return p;
}

// Replaces the whole file, so it can also overwrite a fixture already made. The order in recs
// fixes the record numbers, which start at 1.
template <class R>
void WriteAll(const std::string& path, const std::vector<R>& recs) {
  auto f = RecordFile<R>::Open(path, Access::kWrite, Deny::kWrite,
                               platform::Disposition::kCreateTruncate);
  f.AppendAll(recs);
}

// products.dat: 1 AAA, 2 DRILL1, 3 NOSTOCK (not counted), 4 LOST (not in its category
// index), 5 NOCAT (category 9, whose files do not exist). Category 3 holds stale
// copies of AAA, DRILL1 and NOSTOCK, DRILL1's at record 2.
void MakeProducts(const std::string& dir) {
  WriteAll<ProductRecord>(dir + kProductsDat, {Product("AAA", 'Y', 3), Product("DRILL1", 'Y', 3),
                                               Product("NOSTOCK", 'N', 3), Product("LOST", 'Y', 3),
                                               Product("NOCAT", 'Y', 9)});
  // Entries stand in code order, so entry and record numbers part company: entry 3 is LOST, which
  // is record 4. Confusing the two numbers would move the wrong product.
  WriteAll<CodeIndexRecord>(
      dir + kProductsIdx, {Entry("AAA", 1), Entry("DRILL1", 2), Entry("LOST", 4), Entry("NOCAT", 5),
                           Entry("NOSTOCK", 3)});
  std::vector<ProductRecord> copies = {Product("AAA", 'Y', 3), Product("DRILL1", 'Y', 3),
                                       Product("NOSTOCK", 'N', 3)};
  // The different name shows whether a movement replaced the whole copy or merely adjusted its
  // counts.
  for (ProductRecord& c : copies) c.product_name = "STALE COPY";
  WriteAll<ProductRecord>(dir + CategoryDataFile(3), copies);
  WriteAll<CodeIndexRecord>(dir + CategoryIndexFile(3),
                            {Entry("AAA", 1), Entry("DRILL1", 2), Entry("NOSTOCK", 3)});
}

// Element i of the result is record i + 1 of the file.
template <class R>
std::vector<R> ReadAll(const std::string& path) {
  auto f = RecordFile<R>::Open(path, Access::kRead, Deny::kNone);
  std::vector<R> out;
  f.ReadBlock(1, f.Count(), &out);
  return out;
}

// record_no counts only for kDocketLineSaved; the other occasions find it by scanning the index,
// so they pass 0. kGoodsReturned ignores line_stock_controlled and tests the product record
// instead.
StockMovement Move(StockOccasion occasion, std::string_view code, int32_t quantity, char type,
                   int32_t record_no, char line_stock_controlled) {
  return {occasion, std::string(code), quantity, type, record_no, line_stock_controlled};
}

TEST(ApplyStockMovement, Occasions) {
  using O = StockOccasion;
  using Res = StockMoveResult;
  // Expected counts start from 10, 2 and 5. A saved hire line of 3 gives 7, 5 and 8; a returned
  // hire line of 2 gives 12, 0 and 3; an aborted sale line of 4 gives 14 and leaves the other two
  // alone. With main_record 0 the three counts are not looked at.
  struct Case {
    const char* what;
    StockMovement move;
    Res result;
    int32_t main_record;  // the record that must change (0: none)
    int32_t stock, on_hire, hired;
    int32_t copy_record;  // the category copy that must be rewritten (0: none)
  } cases[] = {
      {"saved hire line goes out", Move(O::kDocketLineSaved, "DRILL1", 3, 'H', 2, 'Y'), Res::kMoved,
       2, 7, 5, 8, 2},
      {"aborted sale line comes back, stock only",
       Move(O::kDocketAborted, "DRILL1", 4, 'S', 0, 'Y'), Res::kMoved, 2, 14, 2, 5, 2},
      {"returned hire line", Move(O::kGoodsReturned, "DRILL1", 2, 'H', 0, ' '), Res::kMoved, 2, 12,
       0, 3, 2},
      {"stock may go below zero", Move(O::kDocketLineSaved, "AAA", 15, 'S', 1, 'Y'), Res::kMoved, 1,
       -5, 2, 5, 1},
      {"line copy not stock-controlled", Move(O::kDocketLineSaved, "DRILL1", 3, 'H', 2, 'N'),
       Res::kNotStockControlled, 0, 0, 0, 0, 0},
      {"return tests the product record", Move(O::kGoodsReturned, "NOSTOCK", 3, 'H', 0, 'Y'),
       Res::kNotStockControlled, 0, 0, 0, 0, 0},
      {"not in its category index", Move(O::kGoodsReturned, "LOST", 1, 'S', 0, ' '), Res::kMoved, 4,
       11, 2, 5, 0},
      {"category files missing", Move(O::kDocketAborted, "NOCAT", 1, 'S', 0, 'Y'), Res::kMoved, 5,
       11, 2, 5, 0},
      {"unknown code", Move(O::kGoodsReturned, "NOSUCH", 1, 'S', 0, ' '), Res::kNotFound, 0, 0, 0,
       0, 0},
      {"record no longer holds the code", Move(O::kDocketLineSaved, "DRILL1", 3, 'H', 1, 'Y'),
       Res::kNotFound, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    platform::testing::TestEnv env;
    test::InstallTestHandler();
    MakeProducts("d/");
    const auto main_before = ReadAll<ProductRecord>("d/products.dat");
    const auto copies_before = ReadAll<ProductRecord>("d/p3.dat");

    EXPECT_EQ(ApplyStockMovement("d/", c.move), c.result) << c.what;

    const auto main_after = ReadAll<ProductRecord>("d/products.dat");
    const auto copies_after = ReadAll<ProductRecord>("d/p3.dat");
    for (size_t i = 0; i < main_after.size(); ++i) {
      const int32_t n = static_cast<int32_t>(i + 1);
      // With main_record 0 this holds for every record, so the whole file must be unchanged.
      if (n != c.main_record) {
        EXPECT_EQ(Encoded(main_after[i]), Encoded(main_before[i])) << c.what << " record " << n;
        continue;
      }
      ProductRecord expect = main_before[i];  // only the three counts change
      expect.stock_available = c.stock;
      expect.on_hire_qty = c.on_hire;
      expect.total_hired = c.hired;
      EXPECT_EQ(Encoded(main_after[i]), Encoded(expect)) << c.what;
    }
    for (size_t i = 0; i < copies_after.size(); ++i) {
      // As n starts at 1, a copy_record of 0 matches no copy. The main_record - 1 index is
      // therefore used only in cases that name a main record.
      const int32_t n = static_cast<int32_t>(i + 1);
      // The copy becomes the whole main record, reserved bytes and all.
      const ProductRecord& expect =
          n == c.copy_record ? main_after[c.main_record - 1] : copies_before[i];
      EXPECT_EQ(Encoded(copies_after[i]), Encoded(expect)) << c.what << " copy " << n;
    }
    // NOCAT's category is left out of the group when its files are missing, so the movement must
    // not bring them into being.
    EXPECT_FALSE(platform::FileExists("d/p9.dat")) << c.what;
    EXPECT_FALSE(platform::FileExists("d/p9.idx")) << c.what;
    EXPECT_TRUE(test::SeenErrors().empty()) << c.what;
  }
}

// A count taken past the 32-bit range is refused, and nothing of the group is written:
// not the other movement, not the rider's line.
TEST(ApplyStockMovement, CountAtThe32BitEdgeIsRefusedBeforeAnythingIsWritten) {
  // Each refused case misses the range by one: INT32_MIN + 2 less 3 is one too low, and INT32_MAX
  // - 1 plus 2 is one too high. In that hire case the stock itself, 10 - 2 = 8, would fit, so the
  // hire counts alone cause the refusal. INT32_MIN + 3 less 3 lands exactly on the limit and is
  // allowed.
  struct Case {
    const char* what;
    int32_t available, on_hire;
    StockMovement move;
    bool refused;
  } cases[] = {
      {"out past the lowest stock", INT32_MIN + 2, 0,
       Move(StockOccasion::kDocketLineSaved, "DRILL1", 3, 'S', 2, 'Y'), true},
      {"out to the lowest stock", INT32_MIN + 3, 0,
       Move(StockOccasion::kDocketLineSaved, "DRILL1", 3, 'S', 2, 'Y'), false},
      {"hire out past the highest on hire", 10, INT32_MAX - 1,
       Move(StockOccasion::kDocketLineSaved, "DRILL1", 2, 'H', 2, 'Y'), true},
      {"back past the highest stock", INT32_MAX, 0,
       Move(StockOccasion::kDocketAborted, "DRILL1", 1, 'S', 0, 'Y'), true},
  };
  for (const Case& c : cases) {
    platform::testing::TestEnv env;
    test::InstallTestHandler();
    MakeProducts("d/");
    auto products = ReadAll<ProductRecord>("d/products.dat");
    products[1].stock_available = c.available;
    products[1].on_hire_qty = c.on_hire;
    // total_hired gets the same start as on_hire_qty, so both reach the limit together in the hire
    // case.
    products[1].total_hired = c.on_hire;
    WriteAll<ProductRecord>("d/products.dat", products);
    // Taken after the edge counts are written, so that it holds the state a refusal must preserve.
    const std::string before = env.ReadFile("d/products.dat");
    const std::string copies_before = env.ReadFile("d/p3.dat");

    MovementRider rider{{{"invoi.001", Access::kReadWrite, Deny::kNone,
                          platform::Disposition::kOpenOrCreate}},
                        [](platform::Group& g, size_t first) {
                          // first depends on the movements: products.dat and the two files of
                          // category 3 make it 3, and an aborted line adds the product index in
                          // front, making it 4.
                          const uint8_t line[] = {'L'};
                          g[first].WriteAt(0, line);
                        }};
    // The AAA movement is valid by itself and comes first, so its new count is already worked out
    // in memory when c.move is refused. It must still report kOutOfRange and stay unwritten.
    const std::vector<StockMoveResult> results = ApplyStockMovements(
        "d/", {Move(StockOccasion::kDocketLineSaved, "AAA", 1, 'S', 1, 'Y'), c.move}, &rider);
    if (c.refused) {
      EXPECT_EQ(results, std::vector<StockMoveResult>(2, StockMoveResult::kOutOfRange)) << c.what;
      EXPECT_EQ(env.ReadFile("d/products.dat"), before) << c.what;
      EXPECT_EQ(env.ReadFile("d/p3.dat"), copies_before) << c.what;
      // The group is opened before the counts are checked, so the refused run may already have
      // created this file; the test is that it has no content.
      EXPECT_EQ(env.ReadFile("invoi.001"), "") << c.what;
    } else {
      EXPECT_EQ(results, std::vector<StockMoveResult>(2, StockMoveResult::kMoved)) << c.what;
      EXPECT_EQ(ReadAll<ProductRecord>("d/products.dat")[1].stock_available, INT32_MIN) << c.what;
      EXPECT_EQ(env.ReadFile("invoi.001"), "L") << c.what;
    }
  }
}

// A saved line replacing another: the old line's stock back and the new line's out in
// one group, on one product or two, with the category copies equal to the main records.
TEST(ApplyStockMovement, SeveralMovementsInOneGroup) {
  platform::testing::TestEnv env;
  test::InstallTestHandler();
  MakeProducts("d/");
  // The second DRILL1 movement starts from the first one's result in memory, not from the file:
  // stock goes 10, 13, 8 and on hire goes 2, -1, 4. Reading the file again would lose the 3 that
  // came back.
  const std::vector<StockMoveResult> results = ApplyStockMovements(
      "d/", {Move(StockOccasion::kDocketAborted, "DRILL1", 3, 'H', 0, 'Y'),
             Move(StockOccasion::kDocketLineSaved, "DRILL1", 5, 'H', 2, 'Y'),
             Move(StockOccasion::kDocketLineSaved, "AAA", 1, 'S', 1, 'Y')});
  EXPECT_EQ(results, std::vector<StockMoveResult>(3, StockMoveResult::kMoved));
  const auto main = ReadAll<ProductRecord>("d/products.dat");
  const auto copies = ReadAll<ProductRecord>("d/p3.dat");
  EXPECT_EQ(main[1].stock_available, 10 + 3 - 5);
  EXPECT_EQ(main[1].on_hire_qty, 2 - 3 + 5);
  EXPECT_EQ(main[0].stock_available, 9);
  EXPECT_EQ(Encoded(copies[0]), Encoded(main[0]));
  EXPECT_EQ(Encoded(copies[1]), Encoded(main[1]));
}

// Two terminals moving the same product out and back at the same time lose nothing.
TEST(ApplyStockMovement, TwoProcessesKeepTheCountsExact) {
  const test::ScratchDir dir("records_stock");
  // File names are appended to this string as it is, so it must end in a separator, like "d/"
  // above.
  const std::string data = dir.prefix();
  test::InstallTestHandler();
  MakeProducts(data);
  constexpr int kEach = 200;

  EXPECT_TRUE(test::RunTerminals(2, [&](int) {
    int bad = 0;
    for (int i = 0; i < kEach; ++i) {
      // Out 3 on a docket line, back 2 by a return or now and then an aborted docket
      // (which holds every file against writes anyway).
      if (ApplyStockMovement(data, {StockOccasion::kDocketLineSaved, "DRILL1", 3, 'H', 2, 'Y'}) !=
          StockMoveResult::kMoved) {
        // A group that could not be opened also comes back as kNotFound, so a movement lost to
        // contention is counted here.
        ++bad;
      }
      // i % 4 is 0 in the first round and every fourth after it, so each terminal makes 50 aborts
      // and 150 returns.
      const StockOccasion back =
          i % 4 ? StockOccasion::kGoodsReturned : StockOccasion::kDocketAborted;
      if (ApplyStockMovement(data, {back, "DRILL1", 2, 'H', 0, 'Y'}) != StockMoveResult::kMoved) {
        ++bad;
      }
    }
    return bad == 0;
  }));
  const auto main = ReadAll<ProductRecord>(data + kProductsDat);
  const auto copies = ReadAll<ProductRecord>(data + CategoryDataFile(3));
  // One round is 3 out and 2 back, a net 1 out. Two terminals with 200 rounds each make 400, so
  // stock ends at -390, on hire at 402 and total hired at 405.
  EXPECT_EQ(main[1].stock_available, 10 - 2 * kEach);
  EXPECT_EQ(main[1].on_hire_qty, 2 + 2 * kEach);
  EXPECT_EQ(main[1].total_hired, 5 + 2 * kEach);
  // Main record and copy are written under one group, so whichever terminal finishes last leaves
  // them equal.
  EXPECT_EQ(Encoded(copies[1]), Encoded(main[1]));
}

}  // namespace
}  // namespace records
