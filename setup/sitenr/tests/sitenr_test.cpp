// sitenr, whole program: the interactive maintenance of job sites, the job picker's
// answers, several terminals adding at once, and dockets taking a job through it.
// The job files are read back byte by byte at the offsets of their record layouts.
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "records/code_index.h"
#include "records/coding.h"
#include "records/customer.h"
#include "records/job_site.h"
#include "records/test_support.h"
#include "tests/e2e/fixture.h"
#include "tests/e2e/harness.h"
#include "tests/e2e/power_cut.h"

namespace {

using records::PadTo;

constexpr size_t kIndexLen = 25;
constexpr size_t kSiteLen = 225;

struct Job {
  const char* job_no;
  const char* customer;
  const char* name;
  char flag;
};
// In job number order; site record n is the n-th job here.
const Job kJobs[] = {
    {"B200", "ACCT", "BRIDGE SITE", ' '},
    {"K100", "OTHER", "KIOSK SITE", ' '},
    {"M300", "ACCT", "MALL SITE", 'P'},  // has transactions
};

records::CustomerRecord Customer(const char* name) {
  records::CustomerRecord c;
  c.name = name;
  c.street = "1 MAIN ST";
  c.suburb = "GREENVALE";
  c.state = "N.S.W";
  c.postcode = "2150";
  c.account_flag = 'Y';
  return c;
}

records::JobSiteRecord Site(const char* name) {
  records::JobSiteRecord s;
  s.name = name;
  s.street = std::string("9 ") + name;
  s.suburb = "RYDE";
  s.state = "NSW";
  s.postcode = "2112";
  s.notes_2 = "SECOND NOTES";
  return s;
}

// A site record written out by hand from its layout.
std::string SiteBytes(std::string_view name, std::string_view street, std::string_view suburb,
                      std::string_view state, std::string_view postcode, std::string_view phone,
                      std::string_view notes, std::string_view notes_2) {
  return records::test::Bytes(kSiteLen)
      .Text(0, PadTo(name, 30))
      .Text(30, PadTo(street, 30))
      .Text(60, PadTo(suburb, 30))
      .Text(90, PadTo(state, 8))
      .Text(98, PadTo(postcode, 8))
      .Text(106, PadTo(phone, 18))
      .Text(124, PadTo("", 18))
      .Text(142, PadTo("", 20))
      .Text(162, PadTo(notes, 30))
      .Text(192, PadTo(notes_2, 30))
      .str();
}

// An index entry written out by hand.
std::string EntryBytes(std::string_view job_no, std::string_view customer, uint8_t site,
                       char flag = ' ') {
  return records::test::Bytes(kIndexLen)
      .Text(0, PadTo(job_no, 10))
      .Text(10, PadTo(customer, 10))
      .Raw(20, {site, 0, 0, 0})
      .Text(24, std::string(1, flag))
      .str();
}
// A letter slot written out by hand; letter 127 and 0 is a free slot.
std::string SlotBytes(char letter, uint8_t first) {
  return records::test::Bytes(5).Text(0, std::string(1, letter)).Raw(1, {first, 0, 0, 0}).str();
}
std::string FreeSlot() { return SlotBytes('\x7f', 0); }

void WriteCompany(const e2e::Terminal& t, bool with_jobs = true) {
  e2e::WriteCustomers(t, {{"ACCT", Customer("ACCOUNT BUILDERS")},
                          {"NEWCO", Customer("NEW COMPANY")},
                          {"OTHER", Customer("OTHER PEOPLE")}});
  if (!with_jobs) return;
  std::string index, sites;
  std::vector<std::string> keys;
  int n = 0;
  for (const Job& j : kJobs) {
    ++n;
    index += EntryBytes(j.job_no, j.customer, static_cast<uint8_t>(n), j.flag);
    sites += records::test::Encoded(Site(j.name));
    keys.push_back(j.job_no);
  }
  t.WriteDataFile(records::kJobIndexFile, index);
  t.WriteDataFile(records::kJobSiteFile, sites);
  t.WriteDataFile(records::kJobLetterFile,
                  records::test::Image(records::LetterStartsFor(keys, 1)));
}

std::vector<std::string> LogTexts(const e2e::Terminal& t) {
  const std::string log = t.ReadDataFile("7.log");
  std::vector<std::string> out;
  for (size_t off = 0; off + 58 <= log.size(); off += 58) {
    out.push_back(std::string(records::TrimRight(log.substr(off + 6, 50))));
  }
  return out;
}

std::string Rec(const std::string& file, size_t length, int n) {
  return file.substr(static_cast<size_t>(n - 1) * length, length);
}

// The answer line the picker left.
std::string Answer(const e2e::Terminal& t) { return t.ReadFile("cust8-1.001"); }

// Keys: the customer ACCT chosen from the customer list, then the job menu item.
const char kAcct[] = "ACCT<Enter><Enter>";
const char kAdd[] = "<Enter>";
const char kModify[] = "<Down><Enter>";
const char kDelete[] = "<Down><Down><Enter>";
// From a job number field: back to the menu, to the customer field, out.
const char kLeave[] = "<Esc><Esc><Esc>";
// The nine site fields of a new job: five required, four optional.
std::string NewSite(std::string_view name) {
  return std::string(name) + "<Enter>5 NEW RD<Enter>parramatta<Enter>nsw<Enter>2150<Enter>" +
         "<Enter><Enter><Enter>call first<Enter>";
}

std::string JobLaunch(char mode, std::string_view customer, std::string_view job) {
  return e2e::Launch(std::string(1, mode) + PadTo(customer, 10) + PadTo(job, 10));
}

TEST(SitenrTest, AddInsertsInOrderWithExactLetterSlotsSiteRecordAndLog) {
  e2e::Terminal t;
  WriteCompany(t);
  const e2e::RunResult r =
      t.Run("sitenr", e2e::Launch(),
            std::string(kAcct) + kAdd + "c150<Enter>" + NewSite("civic centre") + "<Snap>Y" + kLeave);
  ASSERT_EQ(r.status, e2e::kStatusNormal) << r.screen().ToString() << r.stderr_text;
  ASSERT_GE(r.snaps.size(), 2u);
  const e2e::Screen& form = r.snaps[0];
  EXPECT_EQ(form.Text(5, 20, 10), "C150      ") << form.ToString();
  EXPECT_EQ(form.Text(6, 20, 12), "CIVIC CENTRE");
  EXPECT_EQ(form.Text(5, 63, 10), "ACCT      ");
  EXPECT_EQ(form.Text(6, 52, 16), "ACCOUNT BUILDERS");
  EXPECT_EQ(form.Text(19, 34, 15), "\u2524 DATA ACCEPT \u251c");
  EXPECT_EQ(form.Attr(21, 20), e2e::Attribute(15, 4));

  EXPECT_EQ(t.ReadDataFile(records::kJobIndexFile),
            EntryBytes("B200", "ACCT", 1) + EntryBytes("C150", "ACCT", 4) +
                EntryBytes("K100", "OTHER", 2) + EntryBytes("M300", "ACCT", 3, 'P'));
  EXPECT_EQ(t.ReadDataFile(records::kJobLetterFile),
            SlotBytes('B', 1) + SlotBytes('C', 2) + SlotBytes('K', 3) + SlotBytes('M', 4));
  const std::string sites = t.ReadDataFile(records::kJobSiteFile);
  ASSERT_EQ(sites.size(), 4 * kSiteLen);
  EXPECT_EQ(Rec(sites, kSiteLen, 4).substr(0, 222),
            SiteBytes("CIVIC CENTRE", "5 NEW RD", "PARRAMATTA", "NSW", "2150", "", "CALL FIRST", "")
                .substr(0, 222));
  EXPECT_EQ(LogTexts(t), std::vector<std::string>{"Added Jobnumber C150"});
  EXPECT_FALSE(t.Exists("customer.001"));
  EXPECT_FALSE(t.Exists("cust2-2.001"));
}

TEST(SitenrTest, ModifyKeepingEveryFieldRewritesTheRecordUnchangedAndAChangeIsWritten) {
  e2e::Terminal t;
  WriteCompany(t);
  const std::string before = t.ReadDataFile(records::kJobSiteFile);
  // Down keeps the stored company name, and Enter each of the eight other fields' values.
  e2e::RunResult r =
      t.Run("sitenr", e2e::Launch(),
            std::string(kAcct) + kModify + "B200<Enter>" +
                "<Down><Enter><Enter><Enter><Enter><Enter><Enter><Enter><Enter>Y" + kLeave);
  ASSERT_EQ(r.status, e2e::kStatusNormal) << r.screen().ToString();
  EXPECT_EQ(t.ReadDataFile(records::kJobSiteFile), before);
  EXPECT_EQ(LogTexts(t), std::vector<std::string>{"Modified Jobnumber B200"});

  // A changed suburb and phone; the untouched fields, notes_2 and the index stay.
  const std::string index = t.ReadDataFile(records::kJobIndexFile);
  r = t.Run("sitenr", e2e::Launch(),
            std::string(kAcct) + kModify + "B200<Enter><Down><Enter>ermington<Enter><Enter>" +
                "<Enter>9999 1234<Enter><Down><Down><Down>Y" + kLeave);
  ASSERT_EQ(r.status, e2e::kStatusNormal) << r.screen().ToString();
  const std::string after = t.ReadDataFile(records::kJobSiteFile);
  EXPECT_EQ(Rec(after, kSiteLen, 1).substr(0, 222),
            SiteBytes("BRIDGE SITE", "9 BRIDGE SITE", "ERMINGTON", "NSW", "2112", "9999 1234", "",
                      "SECOND NOTES")
                .substr(0, 222));
  EXPECT_EQ(after.substr(kSiteLen), before.substr(kSiteLen));
  EXPECT_EQ(t.ReadDataFile(records::kJobIndexFile), index);
}

TEST(SitenrTest, DeleteCompactsTheIndexKeepsTheSiteAndATransactionFlagRefuses) {
  e2e::Terminal t;
  WriteCompany(t);
  const std::string sites = t.ReadDataFile(records::kJobSiteFile);
  // M300 has transactions: refused (any key), then B200 deleted.
  const e2e::RunResult r =
      t.Run("sitenr", e2e::Launch(),
            std::string(kAcct) + kDelete + "M300<Enter><Snap>x" + "B200<Enter>Y" + kLeave);
  ASSERT_EQ(r.status, e2e::kStatusNormal) << r.screen().ToString();
  const e2e::Screen& refused = r.snaps[0];
  EXPECT_TRUE(refused.Contains("TRANSACTIONS EXISTS")) << refused.ToString();
  EXPECT_TRUE(refused.Contains("DELETION REFUSED"));
  EXPECT_TRUE(refused.Row(25).find("You CAN NOT delete this record as a purchase exists") !=
              std::string::npos);

  EXPECT_EQ(t.ReadDataFile(records::kJobIndexFile),
            EntryBytes("K100", "OTHER", 2) + EntryBytes("M300", "ACCT", 3, 'P') +
                EntryBytes("DELETED", "ACCT", 1));
  EXPECT_EQ(t.ReadDataFile(records::kJobLetterFile),
            SlotBytes('K', 1) + SlotBytes('M', 2) + FreeSlot() + FreeSlot());
  EXPECT_EQ(t.ReadDataFile(records::kJobSiteFile), sites);
  EXPECT_EQ(LogTexts(t), std::vector<std::string>{"Deleted Jobnumber B200"});
}

// The job files and the user's log, read after another terminal has opened each of
// them (which rolls back what a dead terminal left half written).
std::map<std::string, std::string> JobFiles(const e2e::Terminal& t) {
  const char* const names[] = {records::kJobIndexFile, records::kJobLetterFile,
                               records::kJobSiteFile, "7.log"};
  std::vector<std::string> paths;
  for (const char* name : names) paths.push_back(t.DataPath(name));
  e2e::TakeFiles(t, paths);
  std::map<std::string, std::string> files;
  for (const char* name : names) files[name] = t.ReadDataFile(name);
  return files;
}

// A job added and a job deleted, each run once, then every state a power cut before any
// of its changes can leave (a fixed-seed sample of the cuts, all of them with
// TOKA_POWER_CUT_FULL=1): the job files are all as before or all as after.
TEST(SitenrTest, PowerCutAtEveryChangeOfAJobAddAndDeleteLeavesItWholeOrNotAtAll) {
  const struct {
    const char* what;
    std::string keys;
  } saves[] = {
      {"job add", std::string(kAcct) + kAdd + "c150<Enter>" + NewSite("civic centre") + "Y" + kLeave},
      {"job delete", std::string(kAcct) + kDelete + "B200<Enter>Y" + kLeave},
  };
  for (const auto& save : saves) {
    SCOPED_TRACE(save.what);
    e2e::Terminal t;
    WriteCompany(t);
    const std::map<std::string, std::string> before = JobFiles(t);
    e2e::PowerCutSweep sweep(t);
    const e2e::RunResult r = sweep.Record("sitenr", e2e::Launch(), save.keys, {});
    ASSERT_EQ(r.status, e2e::kStatusNormal) << r.screen().ToString() << r.stderr_text;
    const std::map<std::string, std::string> after = JobFiles(t);
    ASSERT_NE(before, after);
    int recovered = 0;
    const int tried = sweep.ForEachState(
        0, sweep.operations(), 10,
        [&](const platform::testing::CrashState&) {
          const std::map<std::string, std::string> now = JobFiles(t);
          EXPECT_TRUE(now == before || now == after);
          for (const std::string& name : t.ListDataFiles()) {
            EXPECT_EQ(name.find(".jnl"), std::string::npos) << name;
          }
        },
        &recovered);
    std::cerr << "power cuts of a sitenr " << save.what << ": " << tried << " states tried, "
              << recovered << " recovered (" << sweep.operations() << " changes)\n";
    EXPECT_EQ(recovered, tried);
  }
}

// Each job save killed at every change it makes: the job files as they were with no log
// record, or as the save leaves them with exactly one.
TEST(SitenrCrashTest, EachSaveKilledAtAnyWriteIsThereWithItsLogRecordOrNotAtAll) {
  const struct {
    const char* what;
    std::string keys;
    const char* log_text;
  } saves[] = {
      {"add", std::string(kAcct) + kAdd + "c150<Enter>" + NewSite("civic centre") + "Y" + kLeave,
       "Added Jobnumber C150"},
      {"modify",
       std::string(kAcct) + kModify + "B200<Enter><Down><Enter>ermington<Enter>" +
           "<Enter><Enter><Enter><Enter><Enter><Enter>Y" + kLeave,
       "Modified Jobnumber B200"},
      {"delete", std::string(kAcct) + kDelete + "B200<Enter>Y" + kLeave, "Deleted Jobnumber B200"},
  };
  for (const auto& save : saves) {
    SCOPED_TRACE(save.what);
    std::map<std::string, std::string> before, after;
    {
      e2e::Terminal t;
      WriteCompany(t);
      before = JobFiles(t);
      const e2e::RunResult r = t.Run("sitenr", e2e::Launch(), save.keys);
      ASSERT_EQ(r.status, e2e::kStatusNormal) << r.screen().ToString() << r.stderr_text;
      after = JobFiles(t);
      ASSERT_EQ(LogTexts(t), std::vector<std::string>{save.log_text});
    }
    int finished_at = 0, saved = 0;
    for (int k = 1; k < 100 && finished_at == 0; ++k) {
      SCOPED_TRACE("killed at write " + std::to_string(k));
      e2e::Terminal t;
      WriteCompany(t);
      e2e::RunOptions crash;
      crash.env.push_back({"TOKA_CRASH_AT_WRITE", std::to_string(k)});
      const e2e::RunResult r = t.Run("sitenr", e2e::Launch(), save.keys, crash);
      ASSERT_FALSE(r.timed_out);
      if (r.status == e2e::kStatusNormal) {
        finished_at = k;
      } else {
        ASSERT_EQ(r.status, -1) << r.screen().ToString() << r.stderr_text;
      }
      e2e::PrepareRecovery();
      const std::map<std::string, std::string> now = JobFiles(t);
      EXPECT_TRUE(now == before || now == after);
      saved += now == after ? 1 : 0;
      for (const std::string& name : t.ListDataFiles()) {
        EXPECT_EQ(name.find(".jnl"), std::string::npos) << name;
      }
      if (::testing::Test::HasFailure()) return;
    }
    std::cerr << "job " << save.what << ": " << finished_at - 1 << " kill points, saved after "
              << saved - 1 << " of them\n";
    EXPECT_GT(saved, 1) << "no kill fell after the commit";
  }
}

// A job number is one job whatever customer it is filed under: an add refuses another
// customer's number, while a modify or a delete takes that job (under the customer
// selected) and leaves it filed under its own customer.
TEST(SitenrTest, AnotherCustomersNumberIsRefusedAtAddAndTakenByModifyAndDelete) {
  e2e::Terminal t;
  WriteCompany(t);
  const std::string index = t.ReadDataFile(records::kJobIndexFile);
  const std::string letters = t.ReadDataFile(records::kJobLetterFile);
  const std::string sites = t.ReadDataFile(records::kJobSiteFile);
  // Add K100 (OTHER's): a beep and the other job's site shown; "DELETED" likewise
  // refused; then Esc.
  e2e::RunResult r = t.Run("sitenr", e2e::Launch(),
                           std::string(kAcct) + kAdd + "K100<Enter><Snap>deleted<Enter><Snap>" +
                               kLeave,
                           [&] {
                             e2e::RunOptions o;
                             o.env.push_back({"TOKA_BEEPS", t.Path("beeps")});
                             return o;
                           }());
  ASSERT_EQ(r.status, e2e::kStatusNormal) << r.screen().ToString();
  EXPECT_EQ(r.snaps[0].Text(6, 20, 10), "KIOSK SITE") << r.snaps[0].ToString();
  EXPECT_EQ(r.snaps[1].Text(5, 20, 10), "DELETED   ");
  EXPECT_EQ(t.ReadFile("beeps").empty(), false);
  EXPECT_EQ(t.ReadDataFile(records::kJobIndexFile), index);
  EXPECT_EQ(t.ReadDataFile(records::kJobLetterFile), letters);
  EXPECT_EQ(t.ReadDataFile(records::kJobSiteFile), sites);

  // Modify K100 through ACCT: its site is taken and its suburb changed; then, the menu
  // back on MODIFY, one Down to DELETE, and K100 deleted.
  r = t.Run("sitenr", e2e::Launch(),
            std::string(kAcct) + kModify + "K100<Enter><Snap>" +
                "<Down><Enter>north ryde<Enter><Enter><Enter><Enter><Enter><Enter><Enter>Y" +
                "<Esc><Down><Enter>K100<Enter><Snap>Y" + kLeave);
  ASSERT_EQ(r.status, e2e::kStatusNormal) << r.screen().ToString();
  ASSERT_EQ(r.snaps.size(), 3u);  // and the last screen
  for (const e2e::Screen& taken : {r.snaps[0], r.snaps[1]}) {
    EXPECT_EQ(taken.Text(5, 20, 10), "K100      ") << taken.ToString();
    EXPECT_EQ(taken.Text(6, 20, 10), "KIOSK SITE");
    EXPECT_EQ(taken.Text(5, 63, 10), "ACCT      ");  // the customer selected stays
  }
  EXPECT_FALSE(r.snaps[0].Contains("Job Number Index Search Section"));
  EXPECT_TRUE(r.snaps[1].Contains("Delete Data [Y] YES  [N] NO")) << r.snaps[1].ToString();
  records::JobSiteRecord kiosk = Site("KIOSK SITE");
  kiosk.suburb = "NORTH RYDE";
  const std::string after = t.ReadDataFile(records::kJobSiteFile);
  EXPECT_EQ(Rec(after, kSiteLen, 2).substr(0, 222), records::test::Encoded(kiosk).substr(0, 222));
  EXPECT_EQ(Rec(after, kSiteLen, 1), Rec(sites, kSiteLen, 1));
  EXPECT_EQ(Rec(after, kSiteLen, 3), Rec(sites, kSiteLen, 3));
  // Deleted under its own customer, OTHER.
  EXPECT_EQ(t.ReadDataFile(records::kJobIndexFile), EntryBytes("B200", "ACCT", 1) +
                                                        EntryBytes("M300", "ACCT", 3, 'P') +
                                                        EntryBytes("DELETED", "OTHER", 2));
  EXPECT_EQ(LogTexts(t),
            (std::vector<std::string>{"Modified Jobnumber K100", "Deleted Jobnumber K100"}));
}

// A number that is no job opens the customer's job list at it; Esc there asks again.
TEST(SitenrTest, ANumberThatIsNoJobOpensTheCustomersListAtIt) {
  e2e::Terminal t;
  WriteCompany(t);
  const e2e::RunResult r = t.Run("sitenr", e2e::Launch(),
                                 std::string(kAcct) + kModify + "C1<Enter><Snap><Esc>" + kLeave);
  ASSERT_EQ(r.status, e2e::kStatusNormal) << r.screen().ToString();
  ASSERT_EQ(r.snaps.size(), 2u);  // and the last screen
  const e2e::Screen& list = r.snaps[0];
  EXPECT_TRUE(list.Contains("Job Number Index Search Section")) << list.ToString();
  EXPECT_EQ(list.Text(5, 2, 10), "M300      ");  // the first of ACCT's not less than C1
  EXPECT_FALSE(list.Contains("K100"));
  EXPECT_TRUE(LogTexts(t).empty());
}

// In a modify the company name refuses an empty entry (Enter, or Esc as the first key)
// as an add does; Down keeps the stored name. The other fields keep theirs on Enter.
TEST(SitenrTest, ModifyRefusesAnEmptyCompanyNameAndDownKeepsIt) {
  e2e::Terminal t;
  WriteCompany(t);
  const std::string sites = t.ReadDataFile(records::kJobSiteFile);
  e2e::RunOptions o;
  o.env.push_back({"TOKA_BEEPS", t.Path("beeps")});
  const e2e::RunResult r =
      t.Run("sitenr", e2e::Launch(),
            std::string(kAcct) + kModify + "B200<Enter><Enter><Esc><Snap><Down>" +
                "<Enter><Enter><Enter><Enter><Enter><Enter><Enter><Enter>Y" + kLeave,
            o);
  ASSERT_EQ(r.status, e2e::kStatusNormal) << r.screen().ToString();
  ASSERT_EQ(r.snaps.size(), 2u);  // and the last screen
  const e2e::Screen& name = r.snaps[0];
  EXPECT_TRUE(name.Contains("\u2524 COMPANY NAME \u251c")) << name.ToString();
  EXPECT_EQ(name.Text(6, 20, 11), "BRIDGE SITE");
  const std::string beeps = t.ReadFile("beeps");
  EXPECT_EQ(std::count(beeps.begin(), beeps.end(), '\n'), 2) << beeps;
  EXPECT_EQ(t.ReadDataFile(records::kJobSiteFile), sites);
  EXPECT_EQ(LogTexts(t), std::vector<std::string>{"Modified Jobnumber B200"});
}

// Rows 18 to 24 outside the help box (19,20)-(23,59) are blank: no frame of a wider box
// drawn there before is left.
void ExpectOnlyTheHelpBoxBelowTheForm(const e2e::Screen& s) {
  for (int row = 18; row <= 24; ++row) {
    SCOPED_TRACE(row);
    if (row == 18 || row == 24) {
      EXPECT_EQ(s.Text(row, 1, 80), std::string(80, ' ')) << s.ToString();
    } else {
      EXPECT_EQ(s.Text(row, 1, 19), std::string(19, ' ')) << s.ToString();
      EXPECT_EQ(s.Text(row, 60, 21), std::string(21, ' ')) << s.ToString();
    }
  }
}

// After "N" in the accept box of an add and of a delete, and after the refusal of a
// delete, the next field's help box stands alone.
TEST(SitenrTest, TheBoxesWiderThanTheHelpBoxLeaveNoFrameUnderIt) {
  e2e::Terminal t;
  WriteCompany(t);
  e2e::RunResult r = t.Run("sitenr", e2e::Launch(),
                           std::string(kAcct) + kAdd + "c150<Enter>" + NewSite("civic centre") +
                               "N<Snap><Enter>Y" + kLeave);
  ASSERT_EQ(r.status, e2e::kStatusNormal) << r.screen().ToString();
  ASSERT_EQ(r.snaps.size(), 2u);  // and the last screen
  EXPECT_TRUE(r.snaps[0].Contains("\u2524 NOTES ABOUT CUSTOMER \u251c")) << r.snaps[0].ToString();
  ExpectOnlyTheHelpBoxBelowTheForm(r.snaps[0]);

  r = t.Run("sitenr", e2e::Launch(),
            std::string(kAcct) + kDelete + "B200<Enter>N<Snap>M300<Enter><Snap>x<Snap>" + kLeave);
  ASSERT_EQ(r.status, e2e::kStatusNormal) << r.screen().ToString();
  ASSERT_EQ(r.snaps.size(), 4u);  // and the last screen
  EXPECT_TRUE(r.snaps[1].Contains("DELETION REFUSED")) << r.snaps[1].ToString();
  for (size_t i : {0u, 2u}) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(r.snaps[i].Contains("\u2524 CODE NAME \u251c")) << r.snaps[i].ToString();
    ExpectOnlyTheHelpBoxBelowTheForm(r.snaps[i]);
  }
}

TEST(SitenrTest, IdleMenuOpensTheHighlightedOperation) {
  e2e::Terminal t;
  WriteCompany(t);
  const e2e::RunResult r =
      t.Run("sitenr", e2e::Launch(), std::string(kAcct) + "<Down><Idle><Snap>" + kLeave);
  ASSERT_EQ(r.status, e2e::kStatusNormal) << r.screen().ToString();
  EXPECT_TRUE(r.snaps[0].Contains(" MODIFY CUSTOMERS & SUPPLIERS  ")) << r.snaps[0].ToString();
  EXPECT_TRUE(r.snaps[0].Row(25).find("Type part of code & [ENTER] to search or <ESC> to exit") !=
              std::string::npos);
}

TEST(SitenrPickerTest, AnswersByteForByte) {
  const struct {
    const char* what;
    bool jobs;
    std::string launch;
    std::string keys;
    std::string answer;
  } cases[] = {
      {"mode 1: a job picked from the customer's list", true, JobLaunch('1', "ACCT", "C"),
       "<Enter>", "M300      ACCT      \r\n"},
      {"mode 1: list opens at the text, Up picks the job before", true,
       JobLaunch('1', "ACCT", "M"), "<Up><Enter>", "B200      ACCT      \r\n"},
      {"mode 1: a customer without jobs adds one", true, JobLaunch('1', "NEWCO", ""),
       "n1<Enter>" + NewSite("new site") + "Y", "N1        \r\n"},
      {"mode 1: Esc in the add form after a refused number", true, JobLaunch('1', "NEWCO", ""),
       "K100<Enter><Esc>", "\r\n"},
      {"mode 1: Esc in the list goes to the add form", true, JobLaunch('1', "ACCT", ""),
       "<Esc>a9<Enter><Up><Esc>", "\r\n"},
      {"mode 3: the list of every job", true, JobLaunch('3', "", "K"), "<Enter>",
       "K100      OTHER     \r\n"},
      {"mode 3: Esc", true, JobLaunch('3', "", ""), "<Esc>", "\r\n"},
      {"mode 3: no job index at all", false, JobLaunch('3', "", ""), "", "\r\n"},
      {"mode 0: a customer", true, JobLaunch('0', "ACCT", "N"), "<Enter>",
       "NEWCO     \r\n"},
      {"mode 0 Esc: the add form for the launch customer", true, JobLaunch('0', "OTHER", ""),
       "<Esc>z1<Enter>" + NewSite("zed") + "Y", "Z1        \r\n"},
      {"another mode: straight to the add form", true, JobLaunch('7', "ACCT", "B200"),
       "a1<Enter>" + NewSite("a site") + "Y", "A1        \r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    e2e::Terminal t;
    WriteCompany(t, c.jobs);
    const e2e::RunResult r = t.Run("sitenr", c.launch, c.keys);
    ASSERT_EQ(r.status, e2e::kStatusNormal) << r.screen().ToString() << r.stderr_text;
    EXPECT_EQ(Answer(t), c.answer);
  }
}

// The job list file "job.001" holds each list's index entries as stored, in index
// order, deleted ones included; a list shorter than the one before leaves nothing of
// it behind, and a torn last entry of the index is no entry.
TEST(SitenrPickerTest, JobListFileHoldsEachListsEntriesAsStored) {
  e2e::Terminal t;
  WriteCompany(t);
  const std::string live = t.ReadDataFile(records::kJobIndexFile);
  const std::string deleted = EntryBytes("DELETED", "ACCT", 2);
  t.WriteDataFile(records::kJobIndexFile, live + deleted + "K9");
  const std::string all = live + deleted;
  const std::string acct = Rec(live, kIndexLen, 1) + Rec(live, kIndexLen, 3) + deleted;
  const struct {
    std::string launch;
    std::string keys;
    std::string list;
    std::string answer;
  } runs[] = {
      {JobLaunch('3', "", ""), "<Enter>", all, "B200      ACCT      \r\n"},
      {JobLaunch('1', "ACCT", "C"), "<Enter>", acct, "M300      ACCT      \r\n"},
      {JobLaunch('3', "", "K"), "<Enter>", all, "K100      OTHER     \r\n"},
      {JobLaunch('1', "NEWCO", ""), "<Esc>", "", "\r\n"},
      {JobLaunch('3', "", "Z"), "<Enter>", all, "M300      ACCT      \r\n"},
  };
  for (const auto& run : runs) {
    SCOPED_TRACE(run.launch);
    const e2e::RunResult r = t.Run("sitenr", run.launch, run.keys);
    ASSERT_EQ(r.status, e2e::kStatusNormal) << r.screen().ToString() << r.stderr_text;
    EXPECT_EQ(t.ReadFile("job.001"), run.list);
    EXPECT_EQ(Answer(t), run.answer);
  }
}

TEST(SitenrPickerTest, EmptyIndexShowsNoList) {
  e2e::Terminal t;
  WriteCompany(t, false);
  t.WriteDataFile(records::kJobIndexFile, EntryBytes("DELETED", "ACCT", 1));
  const e2e::RunResult r = t.Run("sitenr", JobLaunch('3', "", ""), "");
  ASSERT_EQ(r.status, e2e::kStatusNormal);
  EXPECT_EQ(Answer(t), "\r\n");
  EXPECT_FALSE(r.screen().Contains("Job Number Index Search Section"));
}

TEST(SitenrPickerTest, AddedJobIsInTheIndexAfterThePicker) {
  e2e::Terminal t;
  WriteCompany(t, false);  // job files missing: the add creates them
  const e2e::RunResult r =
      t.Run("sitenr", JobLaunch('1', "NEWCO", ""), "q7<Enter>" + NewSite("quarry") + "Y");
  ASSERT_EQ(r.status, e2e::kStatusNormal) << r.screen().ToString();
  EXPECT_EQ(t.ReadDataFile(records::kJobIndexFile), EntryBytes("Q7", "NEWCO", 1));
  EXPECT_EQ(t.ReadDataFile(records::kJobLetterFile), SlotBytes('Q', 1));
  EXPECT_EQ(Answer(t), "Q7        \r\n");
}

TEST(SitenrConcurrencyTest, TwoTerminalsAddingOneNumberEndWithOneEntry) {
  e2e::Terminal t;
  WriteCompany(t);
  // Another terminal holds the site file, so both pass the free number at the job number
  // field and then wait in their save until both have typed everything up to "Y" (the
  // headless console keeps the position each has reached beside its key script).
  auto held = t.Hold(t.DataPath(records::kJobSiteFile), platform::Access::kRead,
                     platform::Deny::kWrite);
  const std::string keys =
      std::string(kAcct) + kAdd + "D5<Enter>" + NewSite("dup") + "Y<Snap>x<Snap>" + kLeave;
  const size_t after_y = keys.find("Y<Snap>") + 1;
  e2e::Process a = t.Start("sitenr", e2e::Launch(), keys);
  e2e::Process b = t.Start("sitenr", e2e::Launch("", "0007", '2', '1', "12 MAR 2024", "002"), keys);
  EXPECT_TRUE(a.WaitForKeysRead(after_y));
  EXPECT_TRUE(b.WaitForKeysRead(after_y));
  held.reset();
  const e2e::RunResult ra = a.Wait();
  const e2e::RunResult rb = b.Wait();
  const std::string index = t.ReadDataFile(records::kJobIndexFile);
  int d5 = 0;
  for (size_t off = 0; off + kIndexLen <= index.size(); off += kIndexLen) {
    if (index.substr(off, 10) == PadTo("D5", 10)) ++d5;
  }
  EXPECT_EQ(d5, 1);
  EXPECT_EQ(LogTexts(t), std::vector<std::string>{"Added Jobnumber D5"});
  EXPECT_EQ(t.ReadDataFile(records::kJobSiteFile).size(), 4 * kSiteLen);
  int told = 0;
  for (const e2e::RunResult* r : {&ra, &rb}) {
    ASSERT_EQ(r->snaps.size(), 3u);  // and the last screen
    if (!r->snaps[0].Contains("Customer Code Already Used")) continue;
    ++told;
    // The box has no help line: the accept box's question is not left on row 25. Once it
    // is gone, the job number's help box stands alone.
    EXPECT_EQ(r->snaps[0].Row(25).find("Press the <Y> key"), std::string::npos)
        << r->snaps[0].ToString();
    EXPECT_TRUE(r->snaps[1].Contains("\u2524 CODE NAME \u251c")) << r->snaps[1].ToString();
    ExpectOnlyTheHelpBoxBelowTheForm(r->snaps[1]);
  }
  EXPECT_EQ(told, 1);
}

TEST(SitenrConcurrencyTest, TwoTerminalsAddingDifferentNumbersBothGetIn) {
  e2e::Terminal t;
  WriteCompany(t);
  const auto keys = [](const char* job) {
    return std::string(kAcct) + kAdd + job + "<Enter>" + NewSite("site") + "Y" + kLeave;
  };
  e2e::Process a = t.Start("sitenr", e2e::Launch(), keys("A1"));
  e2e::Process b =
      t.Start("sitenr", e2e::Launch("", "0007", '2', '1', "12 MAR 2024", "002"), keys("Z1"));
  EXPECT_EQ(a.Wait().status, e2e::kStatusNormal);
  EXPECT_EQ(b.Wait().status, e2e::kStatusNormal);
  const std::string index = t.ReadDataFile(records::kJobIndexFile);
  ASSERT_EQ(index.size(), 5 * kIndexLen);
  std::vector<std::string> keys_found;
  for (size_t off = 0; off < index.size(); off += kIndexLen) {
    keys_found.push_back(std::string(records::TrimRight(index.substr(off, 10))));
  }
  EXPECT_EQ(keys_found, (std::vector<std::string>{"A1", "B200", "K100", "M300", "Z1"}));
  EXPECT_EQ(t.ReadDataFile(records::kJobLetterFile),
            SlotBytes('A', 1) + SlotBytes('B', 2) + SlotBytes('K', 3) + SlotBytes('M', 4) +
                SlotBytes('Z', 5));
}

}  // namespace
