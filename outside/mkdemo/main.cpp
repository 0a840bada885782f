// `mkdemo <data-dir> <terminal-dir> [<drive-root>]`: writes a demo equipment-hire
// company with a few months of trade up to today (the clock, or TOKA_CLOCK), its shared
// files in the data directory and a terminal's "menu.con" and "print.ter" in the
// terminal directory. With a drive root (the TOKA_DRIVE_ROOT the programs will run
// with), "menu.con" names the data directory by its DOS path from it ("\data\"), as a
// shop whose machines mount the drive at different places names it, and the other
// edition's "kemo.con" is written under it too; without, by this machine's path.
// Refuses to write over a company that is already there.
//
// `mkdemo --register <data-dir> <terminal-suffix>`: registers the demo's terminal of that
// suffix in the company's terminal register as set-up's installation would
// (outside::RegisterDemoTerminal), so that a terminal set-up installs beside the demo
// never gets a suffix the demo's terminals run on. scripts/demo runs it before each
// start of the launcher.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "frame/run_error_handler.h"
#include "frame/pictures.h"
#include "outside/kit/demo_company.h"
#include "outside/mkdemo/demo_history.h"
#include "platform/clock.h"
#include "platform/env.h"
#include "platform/group_journal.h"
#include "platform/run_error.h"
#include "platform/shared_file.h"
#include "records/account_total.h"
#include "records/customer.h"
#include "records/deposit.h"
#include "records/docket_line.h"
#include "records/invoice.h"
#include "records/menu_con.h"
#include "records/payment.h"
#include "records/product.h"
#include "records/record_file.h"
#include "records/setup_files.h"

namespace {

namespace fs = std::filesystem;

constexpr size_t kMenuConDirectoryWidth = records::MenuConRecord::kDataDirectoryWidth;
constexpr size_t kKemoConDirectoryWidth = 16;

std::string WithSlash(std::string dir) {
  if (dir.empty() || dir.back() != '/') dir += '/';
  return dir;
}

// The data directory as "menu.con" names it without a drive root: the absolute path
// when it fits the 60-character field, else the path relative to the terminal directory
// (the programs run in the terminal directory); empty when neither fits.
std::string MenuConDirectory(const fs::path& data, const fs::path& terminal) {
  std::error_code ec;
  const std::string absolute = WithSlash(fs::absolute(data, ec).lexically_normal().string());
  if (!ec && absolute.size() <= kMenuConDirectoryWidth) return absolute;
  const fs::path relative = fs::relative(data, terminal, ec);
  if (ec) return {};
  const std::string text = WithSlash(relative.string());
  return text.size() <= kMenuConDirectoryWidth ? text : std::string();
}

// The data directory as a DOS path from the drive root ("\data\"), at most `width`
// characters; empty when it does not lie under the drive root or does not fit.
std::string DosDirectory(const fs::path& data, const fs::path& drive_root, size_t width) {
  std::error_code ec;
  const fs::path relative =
      fs::relative(fs::absolute(data, ec), fs::absolute(drive_root, ec), ec);
  if (ec || relative.empty() || relative.string().starts_with("..")) return {};
  std::string text = relative == "." ? "\\" : "\\" + relative.string() + "\\";
  std::replace(text.begin(), text.end(), '/', '\\');
  return text.size() <= width ? text : std::string();
}

// "<drive root>/kemo/data/kemo.con" with record 1 naming the demo company.
void WriteKemoCon(const fs::path& drive_root, const std::string& data_directory) {
  std::error_code ec;
  fs::create_directories(drive_root / "kemo" / "data", ec);
  records::KemoConRecord rec;
  rec.business_name = "DEMO HIRE";
  rec.data_directory = data_directory;
  const std::string path = (drive_root / "kemo" / "data" / "kemo.con").string();
  records::RecordFile<records::KemoConRecord> file = records::RecordFile<records::KemoConRecord>::Open(
      path, platform::Access::kWrite, platform::Deny::kWrite, platform::Disposition::kCreateTruncate);
  file.Write(1, rec);
}

int Fail(const std::string& message) {
  std::fprintf(stderr, "mkdemo: %s\n", message.c_str());
  return 1;
}

// A busy file waits as in the suite; any other failure ends the run.
void InstallHandler(const char* what) {
  platform::InstallRunErrorHandler([what](int error) {
    if (error == platform::kErrBusy) {
      frame::PauseBeforeRetry();
      return platform::RunErrorAction::kRetry;
    }
    std::fprintf(stderr, "mkdemo: run error %d while %s\n", error, what);
    throw platform::ProgramEnd{1};
  });
}

int Register(const std::string& data_dir, const std::string& suffix) {
  std::error_code ec;
  if (!fs::is_directory(data_dir, ec)) return Fail("no data directory " + data_dir);
  const std::string dir = WithSlash(data_dir);
  std::string here;
  platform::TheEnv().files->CurrentDirectory(&here);
  platform::SetJournalRoots({dir, here, {}, {}});
  InstallHandler("registering the terminal");
  try {
    outside::RegisterDemoTerminal(dir, suffix);
  } catch (const platform::ProgramEnd& end) {
    return end.status;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "--register") return Register(argv[2], argv[3]);
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr,
                 "usage: mkdemo <data-dir> <terminal-dir> [<drive-root>]\n"
                 "       mkdemo --register <data-dir> <terminal-suffix>\n");
    return 2;
  }
  const fs::path data(argv[1]);
  const fs::path terminal(argv[2]);
  std::error_code ec;
  fs::create_directories(data, ec);
  if (ec) return Fail("cannot make " + data.string() + ": " + ec.message());
  fs::create_directories(terminal, ec);
  if (ec) return Fail("cannot make " + terminal.string() + ": " + ec.message());

  outside::DemoPlaces places;
  places.data_dir = WithSlash(data.string());
  places.terminal_dir = WithSlash(terminal.string());
  places.today = frame::DateNumber(platform::TheEnv().clock->Now());
  std::string kemo_con;
  if (argc == 4) {
    const fs::path drive_root(argv[3]);
    places.menu_con_data_dir = DosDirectory(data, drive_root, kMenuConDirectoryWidth);
    kemo_con = DosDirectory(data, drive_root, kKemoConDirectoryWidth);
    if (kemo_con.empty()) {
      return Fail(
          "the data directory is not under the drive root, or its DOS path is longer "
          "than KEMO.CON can hold (16 characters)");
    }
  } else {
    places.menu_con_data_dir = MenuConDirectory(data, terminal);
    if (places.menu_con_data_dir.empty()) {
      return Fail("the data directory's path is longer than MENU.CON can hold (60 characters)");
    }
  }
  for (const char* name : {records::kCustomerDat, records::kProductsDat, records::kDocketDat,
                           records::kInvoiceDat, records::kInvoiceTot, records::kAccountTot,
                           records::kPaymentDat, records::kDepositDat, records::kReturnsDat}) {
    if (platform::FileExists(places.data_dir + name)) {
      return Fail(places.data_dir + " already holds a company (" + name + "); nothing written");
    }
  }

  // The company's files are journaled as the suite journals them, by their places.
  platform::SetJournalRoots({places.data_dir, places.terminal_dir,
                             argc == 4 ? std::string(argv[3]) : std::string(), {}});

  InstallHandler("writing the company");
  try {
    outside::WriteDemoCompany(places);
    mkdemo::WriteDemoHistory(places.data_dir, places.today);
    if (argc == 4) WriteKemoCon(fs::path(argv[3]), kemo_con);
  } catch (const platform::ProgramEnd& end) {
    return end.status;
  }
  std::printf("mkdemo: demo company written: data %s, terminal %s (menu.con names %s)\n",
              places.data_dir.c_str(), places.terminal_dir.c_str(),
              places.menu_con_data_dir.c_str());
  return 0;
}
