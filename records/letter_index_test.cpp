/*
 * Checks how a code is found through three files: the letter starts give the entry where the scan
 * of the index begins, and the matching index entry gives the number of the record to read. The
 * fixture writes customers and a fixed index, and the tests add the letter file, so its state can
 * vary while the expected answers stay the same. Other tests cover rebuilding the letter starts,
 * counting live entries, finding a job with its site, and a letter file over its size bound. Run
 * errors reach an installed handler whose list is checked at the end of a test.
 */
#include "records/letter_index.h"

#include <gtest/gtest.h>

#include "platform/testing.h"
#include "records/code_index.h"
#include "records/coding.h"
#include "records/customer.h"
#include "records/job_site.h"
#include "records/record_file.h"
#include "records/run_errors.h"
#include "records/test_support.h"

namespace records {
namespace {

using test::Entry;
using test::Image;

const std::string kDir = "data/";

LetterStartRecord Letter(char c, int32_t first) {
  LetterStartRecord l;
  l.letter = c;
  l.first_entry = first;
  return l;
}

// Customer data and index are in place before the test body runs, but there is no letter start
// file until a test calls Letters or writes one itself. A lookup made before that meets a missing
// file.
class LookupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::InstallTestHandler();
    std::vector<CustomerRecord> customers(6);
    // Record n is named "CUSTOMER n", counting from 1, so the name read back proves which record
    // was fetched: customers[4] is record 5, "CUSTOMER 5".
    for (size_t i = 0; i < customers.size(); ++i)
      customers[i].name = "CUSTOMER " + std::to_string(i + 1);
    env_.WriteFile(kDir + kCustomerDat, Image(customers));
    // Keys ascend through entry 8; the two DELETED entries at the end break that order and still
    // carry a record number. Entries 6 to 8 have keys that can be matched but numbers outside the
    // six customers, so a match alone is not enough for a successful lookup.
    env_.WriteFile(kDir + kCustomerIdx, Image(std::vector<CodeIndexRecord>{
                                            Entry("AARDVARK  ", 1),   // 1
                                            Entry("ACME      ", 2),   // 2
                                            Entry("BAKER     ", 3),   // 3
                                            Entry("DELTA     ", 4),   // 4
                                            Entry("DELTA2    ", 5),   // 5
                                            Entry("DX        ", 0),   // 6: names no record
                                            Entry("DY        ", -1),  // 7
                                            Entry("DZ        ", 99),  // 8: past the end
                                            Entry("DELETED   ", 6),   // 9
                                            Entry("DELETED   ", 6),   // 10
                                        }));
  }
  // Sets the whole letter file for the next lookup; an empty vector gives a file that exists but
  // holds no slots.
  void Letters(const std::vector<LetterStartRecord>& letters) {
    env_.WriteFile(kDir + kCustomerSin, Image(letters));
  }

  platform::testing::TestEnv env_;
};

TEST_F(LookupTest, EdgeCases) {
  // These are the true starts for the fixture's index: A covers entries 1 and 2, B starts at 3 and
  // D at 4. The last slot is free.
  const std::vector<LetterStartRecord> normal = {Letter('A', 1), Letter('B', 3), Letter('D', 4),
                                                 Letter(kFreeSlotLetter, 0)};
  // Starts that lie before the real run must cost only extra reading. For "DELTA2" the scan begins
  // at entry 2 and has to pass ACME, BAKER and DELTA before it matches entry 5.
  const std::vector<LetterStartRecord> early = {Letter('A', 1), Letter('B', 1), Letter('D', 2)};
  // With slots present but no letter in them, BAKER must still be found at entry 3.
  const std::vector<LetterStartRecord> free_only = {Letter(kFreeSlotLetter, 0)};
  struct Case {
    const char* what;
    const std::vector<LetterStartRecord>* letters;  // nullptr: empty letter file
    // Codes are compared as given: "BAKER" without its blanks and "baker" in lower case both miss,
    // so the caller must pass the padded, upper case form.
    std::string code;
    int32_t record_no;
  } cases[] = {
      {"first key", &normal, "AARDVARK  ", 1},
      {"exact letter", &normal, "DELTA2    ", 5},
      {"letter below all", &normal, "0ZERO     ", 0},
      {"letter without a run", &normal, "CAT       ", 0},
      {"greater than every key, through trailing DELETED", &normal, "ZEBRA     ", 0},
      {"short code", &normal, "BAKER", 0},
      {"lower case", &normal, "baker     ", 0},
      {"empty text", &normal, "", 0},
      {"empty letter file", nullptr, "DELTA     ", 4},
      {"only free slots", &free_only, "BAKER     ", 3},
      {"letters pointing early", &early, "DELTA2    ", 5},
      {"record number 0", &normal, "DX        ", 0},
      {"negative record number", &normal, "DY        ", 0},
      {"record number past the end", &normal, "DZ        ", 0},
  };
  for (const Case& c : cases) {
    Letters(c.letters ? *c.letters : std::vector<LetterStartRecord>{});
    CustomerRecord rec;
    // A marker that a failed lookup must leave alone, so that callers can rely on rec being
    // unchanged when 0 is returned.
    rec.name = "untouched";
    const int32_t n =
        LookupByLetterIndex(kDir, kCustomerFiles, CodeIndexRecord::kLength, c.code, &rec);
    EXPECT_EQ(n, c.record_no) << c.what;
    if (c.record_no != 0) {
      // The name comes back from the file padded to its field width, hence the trim before
      // comparing.
      EXPECT_EQ(TrimRight(rec.name), "CUSTOMER " + std::to_string(c.record_no)) << c.what;
    } else {
      EXPECT_EQ(rec.name, "untouched") << c.what;
    }
  }
  // A miss is an ordinary answer, and so is an index entry pointing at record 0, -1 or 99: none of
  // them may reach the handler.
  EXPECT_TRUE(test::SeenErrors().empty());
}

TEST_F(LookupTest, RebuiltLetterStartsFindEveryLiveKey) {
  const std::vector<std::string> keys = {"AARDVARK  ", "ACME      ", "BAKER     ",
                                         "DELTA     ", "DELTA2    ", "DELETED   "};
  // The second argument asks for 2 free slots after the letters: A, B and D plus 2 gives the 5
  // checked below, with the first free slot at letters[3].
  const auto letters = LetterStartsFor(keys, 2);
  ASSERT_EQ(letters.size(), 5u);
  EXPECT_EQ(letters[1].letter, 'B');
  EXPECT_EQ(letters[1].first_entry, 3);
  EXPECT_EQ(letters[3].letter, kFreeSlotLetter);
  Letters(letters);
  // The loop stops before the last key, DELETED, which is not live. For the five others, key i
  // sits at entry i + 1 and names record i + 1 in the fixture's index.
  for (size_t i = 0; i + 1 < keys.size(); ++i) {
    CustomerRecord rec;
    EXPECT_EQ(LookupByLetterIndex(kDir, kCustomerFiles, 15, keys[i], &rec),
              static_cast<int32_t>(i + 1));
  }
}

// The file absent here is the letter start file: SetUp wrote the customer data and the index, and
// this test never calls Letters. Unlike an empty letter file, a missing one is reported, once, and
// the lookup returns 0.
TEST_F(LookupTest, MissingCustomerFileGoesToTheHandler) {
  CustomerRecord rec;
  EXPECT_EQ(LookupByLetterIndex(kDir, kCustomerFiles, 15, "ACME      ", &rec), 0);
  EXPECT_EQ(test::SeenErrors(), std::vector<int>{platform::kErrNotFound});
}

// Only an unbroken run of DELETED at the end is left out. In A, DELETED, B the middle entry still
// counts, giving 3, because later entries keep their positions. "DELETED  X" is an ordinary key,
// as the whole ten characters must match.
TEST(CountLiveIndexEntries, LeavesOutOnlyTrailingDeleted) {
  platform::testing::TestEnv env;
  test::InstallTestHandler();
  struct Case {
    std::vector<std::string> keys;
    int32_t live;
  } cases[] = {
      {{}, 0},
      {{"DELETED   ", "DELETED   "}, 0},
      {{"A         ", "B         ", "DELETED   ", "DELETED   "}, 2},
      {{"A         ", "DELETED   ", "B         "}, 3},
      {{"A         ", "DELETED  X"}, 2},
  };
  for (const Case& c : cases) {
    std::vector<CodeIndexRecord> entries;
    // DELETED entries get record number 1 like the others, so the key text alone can decide the
    // count.
    for (const std::string& k : c.keys) entries.push_back(Entry(k, 1));
    // A torn last entry is not counted either.
    env.WriteFile("x.idx", Image(entries) + "DELET");
    auto f = platform::SharedFile::Open("x.idx", platform::Access::kRead, platform::Deny::kNone);
    EXPECT_EQ(CountLiveIndexEntries(f, CodeIndexRecord::kLength), c.live);
  }
}

JobIndexRecord Job(std::string_view no, std::string_view customer, int32_t site) {
  JobIndexRecord j;
  j.job_no = std::string(no);
  j.customer_code = std::string(customer);
  j.site_record = site;
  return j;
}

// Unlike the customer lookup, FindJob accepts the short "J1" for the stored ten-character key.
TEST(FindJob, ByNumberWhateverTheCustomer) {
  platform::testing::TestEnv env;
  test::InstallTestHandler();
  // Job files that do not exist yet read as empty.
  EXPECT_FALSE(FindJob(kDir, "J1").found);
  EXPECT_TRUE(test::SeenErrors().empty());

  // Two sites make a wrong choice visible: the entry for J1 names record 2, so "OLD SITE" would
  // mean the number came from elsewhere.
  std::vector<JobSiteRecord> sites(2);
  sites[0].name = "OLD SITE";
  sites[1].name = "NEW SITE";
  env.WriteFile(kDir + kJobSiteFile, Image(sites));
  // The customer code at offset 10 holds digits: the site record is taken from offset 20.
  env.WriteFile(kDir + kJobIndexFile,
                Image(std::vector<JobIndexRecord>{Job("J1        ", "1234567890", 2),
                                                  Job("DELETED   ", "ACME      ", 1)}));
  env.WriteFile(kDir + kJobLetterFile, Image(std::vector<LetterStartRecord>{Letter('J', 1)}));
  const JobLookup job = FindJob(kDir, "J1");
  ASSERT_TRUE(job.found);
  EXPECT_EQ(job.index.customer_code, "1234567890");
  EXPECT_EQ(job.site.name.substr(0, 8), "NEW SITE");
  // J2 shares its first letter with J1, so the scan does start at entry 1 and then ends without a
  // match, again without an error.
  EXPECT_FALSE(FindJob(kDir, "J2").found);
  EXPECT_TRUE(test::SeenErrors().empty());
}

// A letter start file is read whole: up to 256 slots (and a torn one) it is read; one
// byte more names the file to the handler as damaged and reads as no letters, the index
// then scanned from entry 1.
TEST_F(LookupTest, LetterStartFileBeyondItsBoundIsDamaged) {
  std::vector<int> errors;
  std::vector<std::string> paths;
  // Replaces the handler from SetUp, because this test also needs the path that failed. kSkip lets
  // the lookup carry on after the error, so its result can be checked too.
  platform::InstallRunErrorHandler([&](int error) {
    errors.push_back(error);
    paths.push_back(platform::FailingOpenPath());
    return platform::RunErrorAction::kSkip;
  });
  std::vector<LetterStartRecord> slots = {Letter('A', 1), Letter('B', 3), Letter('D', 4)};
  slots.resize(kMostLetterSlots);  // free slots after the letters
  // The longest file still accepted: every slot in use plus one byte less than another whole slot.
  // One more byte completes a slot beyond the bound.
  const std::string at_bound = Image(slots) + std::string(LetterStartRecord::kLength - 1, '\0');
  const struct {
    const char* what;
    std::string bytes;
    bool damaged;
  } cases[] = {
      {"256 slots", Image(slots), false},
      {"256 slots and a torn one", at_bound, false},
      {"one byte more", at_bound + '\0', true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    errors.clear();
    paths.clear();
    env_.WriteFile(kDir + kCustomerSin, c.bytes);
    CustomerRecord rec;
    // DELTA2 is found either way: from its letter's first entry, or from entry 1.
    EXPECT_EQ(LookupByLetterIndex(kDir, kCustomerFiles, CodeIndexRecord::kLength, "DELTA2    ",
                                  &rec),
              5);
    // The lookup gives 5 in every case, so the run is asked for directly: first is 4 when the
    // letters were read and 0 when they were refused.
    platform::Group letters = platform::OpenGroup({{kDir + kCustomerSin, platform::Access::kRead,
                                                    platform::Deny::kWrite}});
    const LetterRun run = FindLetterRun(letters[0], "DELTA2    ");
    EXPECT_EQ(run.first, c.damaged ? 0 : 4);
    if (c.damaged) {
      // Two errors, since the lookup and FindLetterRun each read the file once after the lists
      // were cleared.
      EXPECT_EQ(errors, (std::vector<int>{kErrFileDamaged, kErrFileDamaged}));
      ASSERT_EQ(paths.size(), 2u);
      EXPECT_EQ(paths[0], kDir + kCustomerSin);
    } else {
      EXPECT_TRUE(errors.empty());
    }
  }
}

}  // namespace
}  // namespace records
