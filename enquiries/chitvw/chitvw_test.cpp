// chitvw's searches: the match rule of every search code on docket lines written out
// field by field, and the outstanding summaries against the sorted insert they stand
// for (a result file kept sorted through a stack file), over random lines.
#include "enquiries/chitvw/chitvw.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "frame/kit_test_console.h"
#include "frame/run_error_handler.h"
#include "frame/session.h"
#include "platform/testing.h"
#include "records/coding.h"
#include "records/docket_line.h"

namespace chitvw {
namespace {

using records::DocketLineRecord;

// Builds a line with its texts padded to the stored widths. The number is right-aligned, "1234"
// becoming "   1234"; it may have at most 7 characters, since the unsigned subtraction would wrap
// for a longer one.
DocketLineRecord Line(std::string_view doc, std::string_view customer, std::string_view job,
                      std::string_view product, char type, int32_t out, int32_t returned) {
  DocketLineRecord l;
  l.doc_no = records::PadTo(std::string(7 - doc.size(), ' ') + std::string(doc), 7);
  l.customer_code = records::PadTo(customer, 10);
  l.job_no = records::PadTo(job, 10);
  l.deliver_code = records::PadTo("", 10);
  l.product_code = records::PadTo(product, 10);
  l.product_name = records::PadTo("NAME", 23);
  l.line_type = type;
  l.price_per = 'D';
  l.unit_price_cents = 1000;
  l.qty_out = out;
  l.qty_returned = returned;
  l.date_out = 20240301;
  l.cross_ref = records::PadTo("", 7);
  l.order_no = records::PadTo("", 10);
  return l;
}

std::vector<uint8_t> Bytes(const DocketLineRecord& l) {
  std::vector<uint8_t> b(DocketLineRecord::kLength);
  l.EncodeTo(b.data());
  return b;
}

// An empty matcher counts as no match, which is how the unknown code 13 comes out false.
bool Matches(int code, std::string_view criterion, const DocketLineRecord& l) {
  const enquiry::Matcher m = MakeMatcher(code, criterion);
  return m && m(Bytes(l).data());
}

TEST(ChitvwMatchTest, EachSearchCodeTestsItsField) {
  DocketLineRecord hire = Line("1234", "ABBEYCON", "J100", "DRILL01", 'H', 5, 2);
  hire.cross_ref = "   2001";
  hire.sent_by = 7;
  hire.received_by = 8;
  hire.date_out = 20240212;
  const struct {
    int code;
    const char* criterion;
    bool match;
  } kCases[] = {
      {1, "   1234", true},
      {1, "1234", false},
      {1, "0001234", false},
      {2, "   1000   2000", true},
      {2, "   2000   1000", false},  // FROM above TO
      {2, "   1235   2000", false},
      {3, "20240212", true},
      {3, "20240213", false},
      {4, "ABBEYCON  ", true},
      {4, "ABBEYCON", false},
      {5, "DRILL01   ", true},
      {6, "J100      ABBEYCON  ", true},
      {6, "J100      FORBES    ", false},
      {7, "H", true},
      {7, "S", false},
      {10, "   2001", true},
      {11, "7", true},
      {11, "8", false},
      {12, "0008", true},
      {12, "70000", false},
      {13, "   1234", false},  // no such search
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(Matches(c.code, c.criterion, hire), c.match) << c.code << " '" << c.criterion << "'";
  }
  // An empty criterion must find nothing in the searches that compare text. Codes 8 and 9 are left
  // out because they take no notice of the criterion.
  for (const int code : {1, 2, 4, 5, 6, 7, 10}) EXPECT_FALSE(Matches(code, "", hire)) << code;
}

TEST(ChitvwMatchTest, OpenAndFinishedLines) {
  const DocketLineRecord hire_out = Line("1", "A", "", "P", 'H', 5, 2);
  const DocketLineRecord hire_back = Line("1", "A", "", "P", 'H', 5, 5);
  const DocketLineRecord sale = Line("1", "A", "", "P", 'S', 10, 0);
  const DocketLineRecord sale_even = Line("1", "A", "", "P", 'S', 0, 0);
  EXPECT_TRUE(Matches(8, "", hire_out));
  EXPECT_FALSE(Matches(8, "", hire_back));
  EXPECT_FALSE(Matches(8, "", sale));  // sales are never outstanding
  EXPECT_FALSE(Matches(9, "", hire_out));
  EXPECT_TRUE(Matches(9, "", hire_back));
  EXPECT_TRUE(Matches(9, "", sale_even));  // finished takes no notice of the line type
}

TEST(ChitvwMatchTest, PersonBlanksAreNoOneAndWideNumbersMatchNothing) {
  DocketLineRecord l = Line("1", "A", "", "P", 'H', 1, 0);
  EXPECT_TRUE(Matches(11, "             ", l));
  // 70000 - 65536 = 4464, so a matcher that cut the criterion down to the field's 16 bits would
  // wrongly find this line for 70000.
  l.sent_by = 4464;  // 70000 in 16 bits
  EXPECT_FALSE(Matches(11, "70000", l));
  EXPECT_TRUE(Matches(11, "4464", l));
}

// ---- the summaries against the sorted insert ----

// The key of a summary code, part by part: codes as 10-character texts, prices as signed
// 32-bit numbers.
struct Key {
  // The defaulted comparison goes through the members in this order: texts first, then the price
  // as a number. has_price is the same for all keys of one code and so does not affect the order.
  std::vector<std::string> texts;
  int64_t price = 0;
  bool has_price = false;
  auto operator<=>(const Key&) const = default;
};
// States the grouping again without SummaryKey. The price stays a number here, so the test also
// checks that the bytes PriceKey makes sort like signed values.
Key KeyOf(int code, const DocketLineRecord& l) {
  switch (code) {
    case 41:
    case 61:
      return {{l.product_code}, l.unit_price_cents, true};
    case 42:
      return {{l.job_no, l.product_code}};
    case 51:
      return {{l.customer_code}, l.unit_price_cents, true};
    default:
      return {{l.job_no}};
  }
}

// The sorted insert as a result file and a stack file would do it, one matching line at
// a time, newest first.
std::vector<DocketLineRecord> SortedSummaryInsert(int code,
                                                  const std::vector<DocketLineRecord>& lines) {
  std::vector<DocketLineRecord> file;
  for (DocketLineRecord line : lines) {
    // From here on qty_out is the outstanding quantity, as StartSummary leaves it.
    line.qty_out = line.qty_out - line.qty_returned;
    // k counts records from the front, so file[k - 1] is the one compared. The walk starts at the
    // last record and goes towards the first.
    size_t k = file.size();
    std::vector<DocketLineRecord> stack;
    if (k == 0) {
      file.push_back(line);
      continue;
    }
    // Puts B into A, C like this: C is larger and goes on the stack, k drops to 1, A is smaller,
    // so B goes on the stack too. Unwinding then writes B over index 1 and appends C at index 2.
    for (;;) {
      DocketLineRecord& rec = file[k - 1];
      const Key have = KeyOf(code, rec), want = KeyOf(code, line);
      if (have < want) {
        stack.push_back(line);
        break;
      }
      // The records passed on the way are copies on the stack and still stand in the file, so the
      // stack can simply be dropped once the quantity is added.
      if (have == want) {
        rec.qty_out += line.qty_out;
        stack.clear();
        break;
      }
      stack.push_back(rec);
      // The new line sorts before all others and takes index 0. k stays 1, so unwinding puts the
      // old records back from index 1 on.
      if (k == 1) {
        file[0] = line;
        break;
      }
      --k;
    }
    // The last record stacked is the smallest, so taking them from the back restores ascending
    // order. The file grows by one record, at its end.
    while (!stack.empty()) {
      if (k < file.size()) {
        file[k] = stack.back();
      } else {
        file.push_back(stack.back());
      }
      ++k;
      stack.pop_back();
    }
  }
  return file;
}

// Runs the real search over a docket file and compares the result file with the model's bytes, so
// order, totals and the fields kept from the first line all have to agree.
TEST(ChitvwSummaryTest, TheMapLeavesWhatTheSortedInsertLeavesByteForByte) {
  platform::testing::TestEnv env;
  frame::InstallHandleRunError(frame::HandlerKind::kReference);
  frame::UseKitTestConsole("");
  frame::Session& s = frame::TheSession();
  // The suffix ends the names of this terminal's work files, hence chitvw.001 and chitvw1.001
  // below.
  s.launch.terminal_suffix = "001";
  s.data_dir = "data/";

  // The fixed seed makes the generator give the same numbers on every run.
  std::mt19937 rng(14);
  const char* customers[] = {"ABBEYCON", "FORBES", "BRIGGS"};
  const char* jobs[] = {"", "J100", "J20", "ZZ9"};
  const char* products[] = {"DRILL01", "GENSET", "BLADE9", "PUMP"};
  // A negative price, zero and the largest 32-bit value try out the sign handling in the price
  // key.
  const int32_t prices[] = {-500, 0, 1000, 4500, 2147483647};
  std::vector<DocketLineRecord> lines;
  std::string data;
  for (int i = 0; i < 600; ++i) {
    // Quantities out run from 0 to 5 and returned from 0 to 3, so finished lines and negative
    // outstanding quantities occur as well.
    DocketLineRecord l = Line(std::to_string(i + 1), customers[rng() % 3], jobs[rng() % 4],
                              products[rng() % 4], rng() % 5 ? 'H' : 'S',
                              static_cast<int32_t>(rng() % 6), static_cast<int32_t>(rng() % 4));
    l.unit_price_cents = prices[rng() % 5];
    // A name of its own for each line makes visible which line a summary took its fields from.
    l.product_name = records::PadTo("NAME " + std::to_string(i), 23);
    lines.push_back(l);
    const auto b = Bytes(l);
    data.append(b.begin(), b.end());
  }
  env.WriteFile("data/docket.dat", data);

  const struct {
    int code;
    std::string criterion;
  } kSearches[] = {
      {41, records::PadTo("ABBEYCON", 10)},
      {42, records::PadTo("FORBES", 10)},
      {51, records::PadTo("DRILL01", 10)},
      {52, records::PadTo("PUMP", 10)},
      {61, records::PadTo("J100", 10) + records::PadTo("BRIGGS", 10)},
  };
  for (const auto& search : kSearches) {
    std::vector<DocketLineRecord> matching;
    const enquiry::Matcher m = MakeMatcher(search.code, search.criterion);
    // Goes from the last line to the first, because a summary keeps the fields of the first line
    // it meets and the model must meet them in the order of the search.
    for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
      if (m(Bytes(*it).data())) matching.push_back(*it);
    }
    // Guards against a comparison of empty or nearly empty results, which would pass without
    // showing anything.
    ASSERT_GT(matching.size(), 3u) << search.code;
    std::string want;
    for (const auto& l : SortedSummaryInsert(search.code, matching)) {
      const auto b = Bytes(l);
      want.append(b.begin(), b.end());
    }
    // Plants a stack file from an earlier run; the search has to remove it and must not let it
    // into the result.
    env.WriteFile("chitvw1.001", "left over");
    enquiry::RecordSearch(ChitvwProgram(), s, search.code, search.criterion);
    EXPECT_EQ(env.ReadFile("chitvw.001"), want) << search.code;
    EXPECT_FALSE(env.memory().Exists("chitvw1.001"));
  }
}

}  // namespace
}  // namespace chitvw
