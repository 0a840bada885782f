// A save's journal lies in the company's data directory, which every terminal writes: one
// put there well formed, with its stages marked done, makes no program of the terminal
// act. Its folder does not vouch for it, so it is named in the damaged-file box and left:
// the terminal's folder keeps every byte it held (the docket in hand too), nothing is
// written in the data directory or off it, and no log record is made.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "counter/credits/tests/company.h"
#include "counter/dockets/tests/company.h"
#include "counter/payment/tests/company.h"
#include "platform/group_journal.h"
#include "tests/e2e/harness.h"

namespace {

namespace fs = std::filesystem;

void Put(std::string* out, uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out->push_back(static_cast<char>(v >> (8 * i)));
}
uint32_t Sum(const std::string& bytes) {
  return platform::JournalChecksum(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

// A save's journal as this build writes it, sealed, with `stages` marked done (any
// token: none can be known outside the terminal's folder).
std::string SaveJournal(const std::vector<int>& stages) {
  const std::string id = "0123456789abcdef";
  std::string j = "TOKASAV2";
  Put(&j, id.size(), 4);
  Put(&j, Sum(id), 4);
  Put(&j, Sum(j), 4);
  j += id;
  for (int stage : stages) {
    j += 'Y';
    j += static_cast<char>(stage);
    Put(&j, 0, 2);
    Put(&j, 1, 4);
    j += "tokentok";
  }
  return j;
}

// A journal as the earlier build wrote it, the payload inside: a payment of user
// `user` whose payload names `dir`, its files' stage done.
std::string EarlierPaymentJournal(int16_t user, const std::string& dir) {
  std::string payload = records::PadTo("CASHD", 10);
  Put(&payload, 5000, 8);
  Put(&payload, 5000, 8);
  Put(&payload, 20240312, 4);
  Put(&payload, static_cast<uint16_t>(user), 2);
  Put(&payload, 0, 4);
  Put(&payload, dir.size(), 2);
  payload += dir;
  std::string j = "TOKASAVE";
  Put(&j, payload.size(), 4);
  Put(&j, Sum(payload), 4);
  Put(&j, Sum(j), 4);
  return j + payload + std::string("Y\0\0\0\0\0\0\0", 8);
}

using Files = std::map<std::string, std::string>;

// Every file under `dir` but the claims a start takes (empty, never written).
Files FilesUnder(const std::string& dir) {
  Files files;
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    if (!e.is_regular_file()) continue;
    if (e.path().filename().string().starts_with("t") && e.file_size() == 0) continue;
    files[fs::relative(e.path(), dir).string()] = e2e::ReadBytes(e.path().string());
  }
  return files;
}

struct Case {
  const char* what;
  const char* program;
  std::function<void(const e2e::Terminal&)> company;
  const char* journal_name;
  std::function<std::string(const std::string& elsewhere)> journal;
  const char* box;
  std::function<e2e::RunOptions(const e2e::Terminal&)> options = [](const e2e::Terminal&) {
    return e2e::RunOptions{};
  };
};

TEST(PlantedSaveJournalTest, AJournalTheTerminalsFolderDoesNotVouchForMakesNothingHappen) {
  const auto dockets = [](const e2e::Terminal& t) {
    dockets_company::WriteCompany(t);
    // The docket in hand: ten blades, their stock out.
    t.WriteFile("invoi.001", dockets_company::WorkLine(dockets_company::P("BLADE9"), 'S', 495, 10));
  };
  const auto payment = [](const e2e::Terminal& t) {
    payment_test::WriteCustomers(t);
    payment_test::WriteSettings(t);
  };
  const Case cases[] = {
      {"a docket accepted, invoiced and printed", "dockets", dockets, "jdockets.001",
       [](const std::string&) { return SaveJournal({0, 1, 2, 3, 4, 5}); },
       "File Damaged:- jdockets.001"},
      {"a docket's number taken, nothing more", "dockets", dockets, "jdockets.001",
       [](const std::string&) { return SaveJournal({0}); }, "File Damaged:- jdockets.001"},
      {"a payment's files saved", "payment", payment, "jpayment.001",
       [](const std::string&) { return SaveJournal({0}); }, "File Damaged:- jpayment.001",
       payment_test::Printer},
      {"an earlier build's payment of user 32767 naming another folder", "payment", payment,
       "jpayment.001", [](const std::string& elsewhere) { return EarlierPaymentJournal(32767, elsewhere); },
       "Journal Of An Earlier Build:- jpayment.001", payment_test::Printer},
      {"an earlier build's payment of user -1", "payment", payment, "jpayment.001",
       [](const std::string&) { return EarlierPaymentJournal(-1, ""); },
       "Journal Of An Earlier Build:- jpayment.001", payment_test::Printer},
      {"a return with its credit invoice, stock back and logged", "credits", credits_test::WriteCompany,
       "jcredits.001", [](const std::string&) { return SaveJournal({0, 1, 2, 3}); },
       "File Damaged:- jcredits.001"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    e2e::Terminal t;
    c.company(t);
    const std::string elsewhere = fs::path(t.dir()).parent_path().string() + "/elsewhere/";
    fs::create_directory(elsewhere);
    const std::string journal = c.journal(elsewhere);
    t.WriteDataFile(c.journal_name, journal);
    const Files terminal = FilesUnder(t.dir());
    const Files data = FilesUnder(t.data_dir());

    const e2e::RunResult r = t.Run(c.program, e2e::Launch(), "<Esc><Esc><Esc>", c.options(t));
    EXPECT_TRUE(r.screen().Contains(c.box)) << r.screen().ToString();
    EXPECT_EQ(FilesUnder(t.dir()), terminal);
    EXPECT_EQ(FilesUnder(t.data_dir()), data);  // no log made, the journal left
    EXPECT_TRUE(fs::is_empty(elsewhere));
  }
}

}  // namespace
