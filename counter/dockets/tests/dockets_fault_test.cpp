// dockets with bad files and a bad installation: what is refused before anything is
// written, and what the operator sees.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "counter/dockets/tests/company.h"
#include "platform/files.h"
#include "records/number_index.h"
#include "records/test_support.h"
#include "tests/e2e/harness.h"

namespace {

using namespace dockets_company;

// Whether one of the run's screens (the pickers' last screens are among them) shows `text`.
bool AnySnapContains(const e2e::RunResult& r, std::string_view text) {
  for (const e2e::Screen& snap : r.snaps) {
    if (snap.Contains(text)) return true;
  }
  return false;
}

// A hire docket for the account customer, accepted (the printer chooser's finish menu
// and the empty docket after it when it goes through).
std::string AcceptHireDocket() {
  return FinishAndPick("ACCT") + NoDeliveryOrder("") + "<Enter>Y" + kPrintedAndDone;
}

// Any page of at least one line prints (a short one closes a page after every line);
// no lines, a negative length or more than a printer holds is refused before anything
// is written.
TEST(DocketFaultTest, PageLengthOfPrintTerIsOneLineUpTo255) {
  struct Case {
    const char* page_length;
    bool usable;
  } cases[] = {
      {"0", false},
      {"-5", false},
      {"1", true},
      {"12", true},
      {"36", true},
      {"37", true},
      {"66", true},
      {"255", true},
      {"256", false},
      {"2147483647", false},
      {"99999999999999999999", false},
      {"ABC", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page_length);
    e2e::Terminal t;
    WriteCompany(t, "N\r\n " + std::string(c.page_length) + " \r\n1N1\r\n");
    const std::string work = WorkLine(P("DRILL01"), 'H', 4500, 2);
    t.WriteFile("invoi.001", work);
    e2e::RunOptions options = Printer(t);
    const e2e::RunResult r = t.Run("dockets", e2e::Launch(), AcceptHireDocket(), options);
    ASSERT_FALSE(r.timed_out);
    if (c.usable) {
      EXPECT_EQ(r.status, e2e::kStatusNormal) << r.screen().ToString();
      EXPECT_EQ(Records(t.ReadDataFile("docket.dat"), kDocketLineLen).size(), 1u);
      const std::string printed = t.ReadFile("lpt1.out");
      EXPECT_EQ(CountOf(printed, "DRILL01"), 1);
    } else {
      EXPECT_EQ(r.status, e2e::kStatusUnforeseen);
      EXPECT_TRUE(r.screen().Contains("File Incomplete:- print.ter")) << r.screen().ToString();
      EXPECT_EQ(t.ReadFile("invoi.001"), work);
      EXPECT_FALSE(t.DataExists("docket.idx"));
      EXPECT_FALSE(t.DataExists("docket.dat"));
      EXPECT_FALSE(t.Exists("lpt1.out"));
    }
  }
}

// An invoice number that cannot be allocated is known before the docket is written: the
// operator sees why, nothing is written, and the docket waits in the work file, however
// often it is tried.
TEST(DocketFaultTest, InvoiceIndexFullOrDamagedWritesNothing) {
  struct Case {
    const char* what;
    std::string last_number;
    const char* shown;
  } cases[] = {
      {"full", "9999999", "No Numbers Left In:- invoice.idx"},
      {"damaged", "ABC1234", "File Damaged:- invoice.idx"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    e2e::Terminal t;
    WriteCompany(t);
    records::NumberIndexRecord last;
    last.number = c.last_number;
    last.first_record = 1;
    const std::string index = records::test::Encoded(last);
    t.WriteDataFile("invoice.idx", index);
    const std::string work =
        WorkLine(P("BLADE9"), 'S', 495, 10) + WorkLine(P("DRILL01"), 'H', 4500, 2);
    t.WriteFile("invoi.001", work);
    for (int attempt = 1; attempt <= 3; ++attempt) {
      const e2e::RunResult r = t.Run("dockets", e2e::Launch(),
                                     FinishAndPick("CASHZ") + NoDeliveryOrder("") +
                                         "<Enter><Enter>Y<Snap><Enter>",
                                     Printer(t));
      EXPECT_EQ(r.status, e2e::kStatusUnforeseen) << r.screen().ToString();
      EXPECT_TRUE(AnySnapContains(r, c.shown)) << r.screen().ToString();
      EXPECT_TRUE(AnySnapContains(r, "Docket Not Saved - It is Kept for the Next Start"));
      EXPECT_EQ(t.ReadFile("invoi.001"), work) << attempt;
      EXPECT_EQ(t.ReadDataFile("invoice.idx"), index);
      for (const char* name : {"docket.idx", "docket.dat", "accout.dat", "deposit.dat",
                               "invoice.dat", "invoice.tot", "account.tot"}) {
        EXPECT_FALSE(t.DataExists(name)) << name << " attempt " << attempt;
      }
    }
  }
}


// Two windows started on one terminal suffix: the second is refused while the first
// runs (it would share the first one's docket in "invoi.001"), another suffix starts
// beside it, and a killed first run leaves the terminal free for the next.
TEST(DocketFaultTest, SecondWindowOnTheTerminalIsRefusedWhileTheFirstRuns) {
  e2e::Terminal t;
  WriteCompany(t);
  const std::string work = WorkLine(P("DRILL01"), 'H', 4500, 2);
  t.WriteFile("invoi.001", work);
  // The first window accepts its docket and waits behind a busy "docket.idx".
  auto index_busy =
      t.Hold(t.DataPath("docket.idx"), platform::Access::kReadWrite, platform::Deny::kReadWrite);
  std::optional<e2e::Process> first =
      t.Start("dockets", e2e::Launch(), AcceptHireDocket(), Printer(t));
  ASSERT_TRUE(e2e::WaitUntil(*first, [&] { return e2e::IsHeld(t.Path("tdockets.001")); }))
      << "the first window never held the terminal";

  const e2e::RunResult second = t.Run("dockets", e2e::Launch(), "<Enter>", Printer(t));
  EXPECT_EQ(second.status, e2e::kStatusRefused);
  EXPECT_TRUE(second.screen().Contains("Terminal 001 is in use"))
      << second.screen().ToString();
  EXPECT_EQ(t.ReadFile("invoi.001"), work);

  const e2e::RunResult other_suffix = t.Run(
      "dockets", e2e::Launch("", "0007", '2', '1', "12 MAR 2024", "002"), "<Esc>", Printer(t));
  EXPECT_NE(other_suffix.status, e2e::kStatusRefused) << other_suffix.screen().ToString();
  EXPECT_FALSE(other_suffix.screen().Contains("is in use"));
  ASSERT_TRUE(first->Running());

  first.reset();  // killed while it holds the terminal
  index_busy.reset();
  const e2e::RunResult next = t.Run("dockets", e2e::Launch(), AcceptHireDocket(), Printer(t));
  EXPECT_EQ(next.status, e2e::kStatusNormal) << next.screen().ToString() << next.stderr_text;
  EXPECT_EQ(Records(t.ReadDataFile("docket.dat"), kDocketLineLen).size(), 1u);
}

// The work file emptied while the acceptance waited for the docket files (the docket
// taken by another window): nothing is numbered, and the terminal is told.
TEST(DocketFaultTest, DocketWhoseLinesWentWhileWaitingIsNotNumbered) {
  e2e::Terminal t;
  WriteCompany(t);
  t.WriteFile("invoi.001", WorkLine(P("DRILL01"), 'H', 4500, 2));
  std::optional<e2e::Process> p;
  {
    auto index_busy =
        t.Hold(t.DataPath("docket.idx"), platform::Access::kReadWrite, platform::Deny::kWrite);
    p.emplace(t.Start("dockets", e2e::Launch(), AcceptHireDocket() + "<Snap><Enter>", Printer(t)));
    ASSERT_TRUE(e2e::WaitUntil(*p, [&] { return t.DataExists("jdockets.001"); }))
        << "the acceptance never began";
    t.WriteFile("invoi.001", "");  // the other window accepted it meanwhile
  }
  const e2e::RunResult r = p->Wait();
  EXPECT_EQ(r.status, e2e::kStatusUnforeseen) << r.screen().ToString() << r.stderr_text;
  EXPECT_TRUE(AnySnapContains(r, "This Docket Has No Lines - It Was Taken on Another Window"))
      << r.screen().ToString();
  EXPECT_EQ(t.ReadDataFile("docket.idx"), "");
  EXPECT_EQ(t.ReadDataFile("docket.dat"), "");
  EXPECT_EQ(t.ReadDataFile("accout.dat"), "");
  EXPECT_FALSE(t.DataExists("jdockets.001"));
  EXPECT_FALSE(t.Exists("lpt1.out"));
}

// A damaged work file is no docket: a line whose total leaves its 32-bit cents, whose
// quantity is not above 0, or whose product is unknown is named and refused, and
// nothing reaches the ledgers or the account.
TEST(DocketFaultTest, DamagedWorkFileLineIsRefusedAndNothingIsSaved) {
  Product unknown = P("DRILL01");
  unknown.code = "NOSUCH";
  const struct {
    const char* what;
    std::string line;
    const char* shown;
  } cases[] = {
      {"total beyond 32 bits", WorkLine(P("BLADE9"), 'S', 8900, 2147483647),
       "Line Refused:- BLADE9 Qty 2147483647 at 89.00"},
      {"quantity 0", WorkLine(P("DRILL01"), 'H', 4500, 0), "Line Refused:- DRILL01 Qty 0"},
      {"quantity below 0", WorkLine(P("DRILL01"), 'H', 4500, -3), "Line Refused:- DRILL01 Qty -3"},
      {"unknown product", WorkLine(unknown, 'H', 4500, 1), "Line Refused:- NOSUCH Qty 1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    e2e::Terminal t;
    WriteCompany(t);
    const std::string work = WorkLine(P("DRILL01"), 'H', 4500, 2) + c.line;
    t.WriteFile("invoi.001", work);
    const std::string products = t.ReadDataFile("products.dat");
    const e2e::RunResult r = t.Run(
        "dockets", e2e::Launch(),
        FinishAndPick("CASHZ") + NoDeliveryOrder("") + "<Enter><Enter>Y<Snap><Enter>", Printer(t));
    EXPECT_EQ(r.status, e2e::kStatusUnforeseen) << r.screen().ToString();
    EXPECT_TRUE(AnySnapContains(r, c.shown)) << r.screen().ToString();
    EXPECT_EQ(t.ReadFile("invoi.001"), work);
    EXPECT_EQ(t.ReadDataFile("products.dat"), products);
    for (const char* name : {"docket.idx", "docket.dat", "accout.dat", "deposit.dat", "invoice.idx",
                             "invoice.dat", "invoice.tot", "account.tot"}) {
      EXPECT_FALSE(t.DataExists(name)) << name;
    }
  }
}

// A file or folder this user may not write is no sharing conflict: the program ends on
// the unforeseen-error screen naming run error 75 (it used to wait in the busy box for
// ever), and the docket stays in the work file.
TEST(DocketFaultTest, FileOrFolderThisUserMayNotWriteEndsOnRunError75) {
  for (const bool read_only_folder : {false, true}) {
    SCOPED_TRACE(read_only_folder ? "terminal folder read-only" : "docket.dat read-only");
    e2e::Terminal t;
    if (const std::string why = t.OtherUserBlocker(); !why.empty()) GTEST_SKIP() << why;
    WriteCompany(t);
    const std::string work = WorkLine(P("DRILL01"), 'H', 4500, 2);
    t.WriteFile("invoi.001", work);
    t.WriteDataFile("docket.dat", "");
    e2e::OpenToAll(t);
    if (read_only_folder) {
      ::chmod(t.dir().c_str(), 0555);
    } else {
      ::chmod(t.DataPath("docket.dat").c_str(), 0444);
    }
    e2e::RunOptions options = Printer(t);
    options.as_other_user = true;
    const e2e::RunResult r =
        t.Run("dockets", e2e::Launch(), AcceptHireDocket() + "<Enter><Enter>", options);
    ::chmod(t.dir().c_str(), 0777);
    EXPECT_FALSE(r.timed_out) << "still waiting in the busy box";
    EXPECT_EQ(r.status, e2e::kStatusUnforeseen) << r.screen().ToString() << r.stderr_text;
    EXPECT_TRUE(r.screen().Contains("75")) << r.screen().ToString();
    EXPECT_FALSE(AnySnapContains(r, "Data File Busy"));
    EXPECT_EQ(t.ReadFile("invoi.001"), work);
    EXPECT_TRUE(t.ReadDataFile("docket.dat").empty());
    EXPECT_TRUE(t.ReadDataFile("docket.idx").empty());
  }
}

// An index entry that points at another product's record finds nothing: the code typed
// beeps and makes no line, rather than a line for the other product.
TEST(DocketFaultTest, CrossedIndexEntryFindsNothing) {
  e2e::Terminal t;
  WriteCompany(t);
  // "products.idx" with the record numbers of DRILL01 and GENSET swapped.
  std::string idx = t.ReadDataFile("products.idx");
  size_t drill = 0, genset = 0;
  for (size_t off = 0; off + 15 <= idx.size(); off += 15) {
    if (idx.substr(off, 10) == PadTo("DRILL01", 10)) drill = off;
    if (idx.substr(off, 10) == PadTo("GENSET", 10)) genset = off;
  }
  for (size_t i = 10; i < 14; ++i) std::swap(idx[drill + i], idx[genset + i]);
  t.WriteDataFile("products.idx", idx);
  const std::string products = t.ReadDataFile("products.dat");
  e2e::RunOptions options = Printer(t);
  options.env.push_back({"TOKA_BEEPS", t.Path("beeps")});

  const e2e::RunResult r =
      t.Run("dockets", e2e::Launch(), "<Enter>DRILL01<Enter><Enter><Esc>", options);
  EXPECT_EQ(r.status, e2e::kStatusNormal) << r.screen().ToString() << r.stderr_text;
  EXPECT_EQ(t.ReadFile("invoi.001"), "");  // no line, for either product
  EXPECT_EQ(t.ReadDataFile("products.dat"), products);
  EXPECT_FALSE(t.ReadFile("beeps").empty());
}

// A customer name holding ESC and other control bytes prints them as blanks: nothing
// from a record reaches the printer as a command. The page's own CR, LF and form feed
// stay.
TEST(DocketFaultTest, ControlBytesInACustomerNamePrintAsBlanks) {
  e2e::Terminal t;
  WriteCompany(t);
  records::CustomerRecord acct = CustomerOf(kCustomers[0]);
  acct.name = std::string("ACCOUNT\x1b" "E\x0f" "BUILDERS\x7f", 19);
  std::vector<std::pair<std::string, records::CustomerRecord>> customers = {{"ACCT", acct}};
  for (size_t i = 1; i < std::size(kCustomers); ++i) {
    customers.emplace_back(kCustomers[i].code, CustomerOf(kCustomers[i]));
  }
  e2e::WriteCustomers(t, customers);
  t.WriteFile("invoi.001", WorkLine(P("DRILL01"), 'H', 4500, 2));

  const e2e::RunResult r = t.Run("dockets", e2e::Launch(), AcceptHireDocket(), Printer(t));
  ASSERT_EQ(r.status, e2e::kStatusNormal) << r.screen().ToString() << r.stderr_text;
  const std::string printed = t.ReadFile("lpt1.out");
  EXPECT_EQ(CountOf(printed, "ACCOUNT E BUILDERS "), 1) << printed;
  for (char c : printed) {
    const auto b = static_cast<unsigned char>(c);
    EXPECT_TRUE(b >= 32 || b == '\r' || b == '\n' || b == '\f') << int{b};
    EXPECT_NE(b, 127);
  }
  EXPECT_EQ(CountOf(printed, "\r\f"), 1);
}

// A customer picker that cannot be started names itself in a box and ends the run,
// instead of asking for the customer again for ever with the docket's stock out: the
// docket stays in the work file and shows again at the next start.
TEST(DocketFaultTest, CustomerPickerThatCannotBeStartedEndsTheRunWithTheDocketKept) {
  e2e::Terminal t;
  WriteCompany(t);
  const std::string work = WorkLine(P("DRILL01"), 'H', 4500, 2);
  t.WriteFile("invoi.001", work);
  e2e::RunOptions options = Printer(t);
  options.env.push_back({"PATH", t.dir() + "/no-programs-here"});
  options.path_replaces = true;
  const e2e::RunResult r =
      t.Run("dockets", e2e::Launch(), FinishAndPick("ACCT") + "<Snap><Enter>", options);
  EXPECT_FALSE(r.timed_out);
  EXPECT_EQ(r.status, e2e::kStatusUnforeseen) << r.screen().ToString();
  EXPECT_TRUE(AnySnapContains(r, "Cannot Start Program:- customer")) << r.screen().ToString();
  EXPECT_EQ(t.ReadFile("invoi.001"), work);
  EXPECT_FALSE(t.Exists("cust8-1.001"));

  const e2e::RunResult next = t.Run("dockets", e2e::Launch(), "", Printer(t));
  EXPECT_TRUE(next.screen().Contains("DRILL01")) << next.screen().ToString();
}

}  // namespace

namespace {

// A customer or product file that is missing ends on a box naming it, not on the
// unforeseen-error screen with its bare number, and nothing is numbered.
TEST(DocketFaultTest, AMissingCustomerOrProductFileIsNamedInABox) {
  const struct {
    const char* removed;
    const char* shown;
  } cases[] = {
      {"customer.dat", "Cannot Find File:- CUSTOMER.DAT"},
      {"products.dat", "Cannot Find File:- PRODUCTS.DAT"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.removed);
    e2e::Terminal t;
    WriteCompany(t);
    t.WriteFile("invoi.001", WorkLine(P("DRILL01"), 'H', 4500, 2));
    std::filesystem::remove(t.DataPath(c.removed));
    e2e::RunOptions options = Printer(t);
    const e2e::RunResult r = t.Run("dockets", e2e::Launch(), AcceptHireDocket(), options);
    ASSERT_FALSE(r.timed_out);
    EXPECT_EQ(r.status, e2e::kStatusUnforeseen) << r.screen().ToString();
    EXPECT_TRUE(r.screen().Contains(c.shown)) << r.screen().ToString();
    EXPECT_TRUE(r.screen().Contains("Please Press Any Key to Return To Dos!"));
    EXPECT_FALSE(r.screen().Contains("not been foreseen")) << r.screen().ToString();
    EXPECT_FALSE(t.DataExists("docket.dat"));
  }
}

}  // namespace
