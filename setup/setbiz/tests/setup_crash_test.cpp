// The set-up programs killed at every write of each of their saves, and cut off by a
// power failure before any of their operations; then the shop starts again as it
// would: the same terminal's launcher or an enquiry program, and a program on another
// terminal of the same company, in either order. Each start must run clean (no damaged
// file, no unforeseen error; a company the save had not begun to make is named as not
// found; the launcher names an installation cut short, which is then typed again, as
// its box says), and the files of one save must end all as they were or all as the save leaves
// them: the company's shared files, and the terminal's own files that follow them by
// way of the terminal's record. An installation killed at every write is then typed
// again, and must leave what one installation never cut short leaves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/group_journal.h"
#include "platform/run_error.h"
#include "platform/shared_file.h"
#include "records/coding.h"
#include "setup/setbiz/tests/company.h"
#include "tests/e2e/harness.h"
#include "tests/e2e/power_cut.h"

namespace {

namespace fs = std::filesystem;
using records::PadTo;
using setup_test::Content;
using setup_test::Differences;
using setup_test::DirectoryKeys;
using setup_test::FirstTerminal;
using setup_test::kMessagesModeKeys;
using setup_test::KemoConRecord;
using setup_test::kNoFile;
using setup_test::kOwnerKeys;
using setup_test::kOwnerModeKeys;
using setup_test::kToka;
using setup_test::Tree;

// Two terminals of one company. A (suffix 001) saves; B (002) is another terminal of
// the same company. A's tree holds the shop's drive: "\kemo\data\kemo.con" below its
// root, and the company's data directory, "\data\" from there.
struct Shop {
  e2e::Terminal a, b;

  std::string Drive() const { return fs::path(a.dir()).parent_path().string(); }
  std::string KemoCon() const { return Drive() + "/kemo/data/kemo.con"; }
  e2e::RunOptions Options() const {
    e2e::RunOptions o;
    o.env.push_back({"TOKA_DRIVE_ROOT", Drive()});
    return o;
  }
  // Every file and folder of both terminals' trees but the harness's own run files.
  std::vector<fs::path> Entries() const {
    std::vector<fs::path> out;
    for (const e2e::Terminal* t : {&a, &b}) {
      const fs::path root = fs::path(t->dir()).parent_path();
      for (auto it = fs::recursive_directory_iterator(root); it != fs::end(it); ++it) {
        if (it->path().filename() == "run" && it.depth() == 0) {
          it.disable_recursion_pending();
          continue;
        }
        out.push_back(it->path());
      }
    }
    return out;
  }
};

const char kKemo1[] =
    "000012\r\n000345\r\nBOB\r\nBOBS WRECKERS\r\n1 PIT ST\r\nRYDE\r\nNSW\r\n2112\r\n111\r\n"
    "222\r\n333\r\n444\r\nBOB SMITH\r\n99\r\n\r\n\r\n\r\n\r\n\r\n\r\n";

// The same in kemo1, business name to dealer's licence.
const char kKemo1OwnerKeys[] =
    "bob<Enter>bobs wreckers<Enter>1 pit st<Enter>ryde<Enter>nsw<Enter>2112<Enter>111<Enter>"
    "222<Enter>333<Enter>444<Enter>bob smith<Enter>99<Enter>";

void WriteKemoCon(const Shop& s, std::string_view data_directory) {
  fs::create_directories(fs::path(s.KemoCon()).parent_path());
  e2e::WriteBytes(s.KemoCon(), KemoConRecord("OLD NAME", data_directory));
}

// A start of a program after the save: on terminal A or B, its launch line and keys.
struct Start {
  const char* name;
  bool other_terminal;
  const char* program;
  std::function<std::string(const Shop&)> keys;
  std::string launch;
  bool logs = false;  // debtvw's record of user 7
};

const char kDebtvwLog[] = "Checked Account details for all Customers";

// The launcher, run as the terminal the folder's installation names.
Start Menu() {
  return {"the launcher", false, "menu", [](const Shop&) { return "<Esc>"; }, ""};
}

// The launcher's box for a folder whose installation was cut short: it runs nothing there
// until the installation is typed again.
constexpr char kNotFinished[] = "The installation of this terminal is not finished";
bool NamedNotFinished(const e2e::RunResult& r) {
  return r.status == e2e::kStatusRefused && r.screen().Contains(kNotFinished);
}
Start Debtvw(bool other, const char* suffix = "001") {
  return {other ? "debtvw on the other terminal" : "debtvw",
          other,
          "debtvw",
          [](const Shop&) { return "<Enter><Esc>"; },
          e2e::Launch("", "0007", '2', '1', "12 MAR 2024", other ? "002" : suffix),
          true};
}
Start OwnerEsc(const char* program) {
  return {program, true, program, [](const Shop&) { return "<Esc>"; },
          e2e::SetupLaunch('5', "0007", '2', '0', '1', "12 MAR 2024", "002")};
}

// One save of a set-up program on terminal A: the company it starts from, the keys
// that make it, and its files: the shared ones of its group (the log among them where
// it logs), the terminal's own files that follow them, and files written on their own
// once the save is done (each as before or as after by itself).
struct SaveKind {
  const char* name;
  const char* program;
  char mode;
  std::function<void(const Shop&)> company;
  std::function<std::string(const Shop&)> keys;
  std::function<std::vector<std::string>(const Shop&)> shared;
  std::vector<std::string> own;  // in A's directory
  std::function<std::vector<std::string>(const Shop&)> loose;
  // What the other terminal starts, in turn (each opens some shared file of the save).
  std::vector<Start> others;
  // Where the company does not exist before the save, the other terminal's set-up stops
  // on this box while the company's first shared file is missing.
  const char* missing_box = nullptr;
  // An installation: cut short, it is finished by typing it again.
  bool installation = false;
  // The suffix of terminal A after the save, on which its own programs start: an
  // installation's is the terminal's it installs (run by hand on 001, a second terminal
  // is 002).
  const char* suffix = "001";
};

std::vector<std::string> None(const Shop&) { return {}; }

// The other terminal's setbiz going as far as the company's terminal register and
// owner's details, then out.
Start SetbizDirectory() {
  return {"setbiz's directory", true, "setbiz",
          [](const Shop& s) { return DirectoryKeys(s.a.data_dir()) + "<Up><Esc>"; },
          e2e::SetupLaunch('1', "0007", '2', '0', '1', "12 MAR 2024", "002")};
}

const SaveKind kSaves[] = {
    {"setbiz_owner",
     "setbiz",
     '5',
     [](const Shop& s) {
       WriteKemoCon(s, "\\data\\");
       s.a.WriteDataFile("toka.dat", kToka);
       s.a.WriteDataFile("7.log", std::string(58, 'L'));
       s.a.WriteFile("termin.dat", "x\r\n001\r\nSERVER\r\n");
     },
     [](const Shop&) { return kOwnerModeKeys; },
     [](const Shop& s) -> std::vector<std::string> {
       return {s.a.DataPath("toka.dat"), s.a.DataPath("7.log")};
     },
     {"menu.con"},
     None,
     {Debtvw(true), OwnerEsc("setbiz")}},
    {"setbiz_messages",
     "setbiz",
     '6',
     [](const Shop& s) {
       WriteKemoCon(s, "\\data\\");
       s.a.WriteFile("termin.dat", "D\r\n001\r\nSERVER\r\nACME\r\nOLD ONE\r\n\r\n\r\n\r\n\r\n\r\n");
     },
     [](const Shop&) { return kMessagesModeKeys; },
     [](const Shop& s) -> std::vector<std::string> { return {s.a.DataPath("7.log")}; },
     {"termin.dat"},
     None,
     {Debtvw(true)}},
    {"setbiz_first_installation",
     "setbiz",
     '2',
     [](const Shop&) {},
     [](const Shop& s) { return DirectoryKeys(s.a.data_dir()) + kOwnerKeys + "Y"; },
     [](const Shop& s) -> std::vector<std::string> {
       return {s.a.DataPath("terminal.dat"), s.a.DataPath("toka.dat"), s.a.DataPath("dateinv.dat"),
               s.a.DataPath("datemain.dat")};
     },
     {"termin.dat", "toka.bac"},
     [](const Shop& s) -> std::vector<std::string> {
       return {s.a.Path("print.ter"), s.a.Path("kemo1.tmp")};
     },
     {SetbizDirectory()},
     nullptr,
     true},
    {"setbiz_second_terminal",
     "setbiz",
     '1',
     [](const Shop& s) {
       s.a.WriteDataFile("terminal.dat", FirstTerminal());
       s.a.WriteDataFile("toka.dat", kToka);
     },
     [](const Shop& s) { return DirectoryKeys(s.a.data_dir()) + "front desk<Enter>Y"; },
     [](const Shop& s) -> std::vector<std::string> { return {s.a.DataPath("terminal.dat")}; },
     {"termin.dat", "toka.bac"},
     [](const Shop& s) -> std::vector<std::string> { return {s.a.Path("print.ter")}; },
     {SetbizDirectory()},
     nullptr,
     true,
     "002"},
    {"kemo1_owner",
     "kemo1",
     '5',
     [](const Shop& s) {
       WriteKemoCon(s, "\\data\\");
       s.a.WriteDataFile("kemo1.dat", kKemo1);
     },
     [](const Shop&) {
       return "<Down>new name     <Enter><Down><Down><Down><Down><Down><Down>"
              "<Down><Down><Down><Down>Y";
     },
     [](const Shop& s) -> std::vector<std::string> {
       return {s.a.DataPath("kemo1.dat"), s.KemoCon(), s.a.DataPath("7.log")};
     },
     {},
     None,
     {Debtvw(true), OwnerEsc("kemo1")}},
    {"kemo1_messages",
     "kemo1",
     '6',
     [](const Shop& s) {
       WriteKemoCon(s, "\\data\\");
       s.a.WriteDataFile("kemo1.dat", kKemo1);
       s.a.WriteDataFile("kemo1-1.dat", "\r\n");
     },
     [](const Shop&) { return "Cash only<Enter><Enter><Enter><Enter><Enter><Enter>Y"; },
     [](const Shop& s) -> std::vector<std::string> {
       return {s.a.DataPath("kemo1.dat"), s.a.DataPath("kemo1-1.dat"), s.a.DataPath("7.log")};
     },
     {},
     None,
     {Debtvw(true), OwnerEsc("kemo1")}},
    {"kemo1_first_installation",
     "kemo1",
     '1',
     [](const Shop& s) {
       WriteKemoCon(s, "\\term\\DATA\\");
       fs::create_directory(s.a.Path("DATA"));
     },
     [](const Shop&) { return "<Enter>" + std::string(kKemo1OwnerKeys) + "12<Enter>345<Enter>Y"; },
     [](const Shop& s) -> std::vector<std::string> {
       return {s.a.Path("DATA/kemo1.dat"), s.a.Path("DATA/kemo1-1.dat")};
     },
     {},
     [](const Shop& s) -> std::vector<std::string> {
       return {s.a.Path("kemo1.tmp"), s.a.Path("DATA/kemo1.001")};
     },
     {OwnerEsc("kemo1")},
     "Cannot Find",
     true},
    {"kemo1_new_company",
     "kemo1",
     '2',
     [](const Shop& s) { WriteKemoCon(s, "\\term\\NEW1\\"); },
     [](const Shop&) { return std::string(kKemo1OwnerKeys) + "7<Enter>8<Enter>new1<Enter>Y"; },
     [](const Shop& s) -> std::vector<std::string> {
       return {s.a.Path("NEW1/kemo1.dat"), s.a.Path("NEW1/kemo1-1.dat")};
     },
     {},
     [](const Shop& s) -> std::vector<std::string> {
       return {s.a.Path("kemo1.tmp"), s.a.Path("NEW1/kemo1.001")};
     },
     {OwnerEsc("kemo1")},
     "Cannot Find",
     true},
};

// The orders the shop starts in after the save: the same terminal (its launcher, or
// debtvw, which reads the company and logs) and another terminal, each first.
enum class Next { kLauncher, kDebtvw, kOther };
struct Order {
  const char* name;
  std::vector<Next> starts;
};
const Order kOrders[] = {
    {"the launcher, then the other terminal", {Next::kLauncher, Next::kOther}},
    {"the other terminal, then the launcher", {Next::kOther, Next::kLauncher}},
    {"debtvw, then the other terminal", {Next::kDebtvw, Next::kOther}},
    {"the other terminal, then debtvw", {Next::kOther, Next::kDebtvw}},
};

// The log without the `logged` records debtvw added at the end.
std::string WithoutDebtvw(std::string log, int logged) {
  constexpr size_t kRecord = 58;
  for (int i = 0; i < logged; ++i) {
    if (log.size() < kRecord || log.substr(log.size() - kRecord + 6, 50) != PadTo(kDebtvwLog, 50)) {
      ADD_FAILURE() << "debtvw's " << logged << " records are not at the end of the log";
      return log;
    }
    log.resize(log.size() - kRecord);
  }
  return log;
}

struct Files {
  std::vector<std::string> shared, own, loose;
};

// Everything of both terminals' trees but the harness's run files, by its place in
// terminal A's tree ("a/...") or B's ("b/...").
Tree TreeOf(const Shop& s) {
  const auto root = [](const e2e::Terminal& t) { return fs::path(t.dir()).parent_path().string(); };
  return setup_test::TreeOf({{"a", root(s.a)}, {"b", root(s.b)}});
}

Files Read(const Shop& s, const SaveKind& kind, int logged) {
  Files f;
  for (const std::string& p : kind.shared(s)) {
    std::string c = Content(p);
    if (fs::path(p).filename() == "7.log" && logged > 0) {
      c = WithoutDebtvw(c, logged);
      if (c.empty()) c = kNoFile;  // debtvw's own log
    }
    f.shared.push_back(c);
  }
  for (const std::string& name : kind.own) f.own.push_back(Content(s.a.Path(name)));
  for (const std::string& p : kind.loose(s)) f.loose.push_back(Content(p));
  return f;
}

// Journals anywhere in the shop, and pending changes in a terminal's folder. (A
// terminal's record stays in the company's data directory from one save to the next.)
std::vector<std::string> Leftovers(const Shop& s) {
  std::vector<std::string> found;
  for (const fs::path& p : s.Entries()) {
    const std::string name = p.filename().string();
    const bool in_terminal_folder =
        p.parent_path() == fs::path(s.a.dir()) || p.parent_path() == fs::path(s.b.dir());
    if (name.ends_with(".jnl") || (in_terminal_folder && name.starts_with("tfile."))) {
      found.push_back(p.string());
    }
  }
  return found;
}

// Terminal A's pending changes to its own files (a save cut short before they were
// made).
bool PendingThere(const Shop& s, const SaveKind& kind) {
  return s.a.Exists(std::string("tfile.") + kind.suffix);
}

std::string Show(const std::vector<std::string>& contents) {
  std::string out;
  for (const std::string& c : contents) out += "[" + c + "]\n";
  return out;
}

// The whole of both terminals' trees: restored before each round (the drive back at
// the root it had, so every path in a file stays as the first save wrote it).
class ShopState {
 public:
  explicit ShopState(const Shop& s) : root_(e2e::DriveNow()) {
    for (const fs::path& p : s.Entries()) {
      if (fs::is_directory(p)) {
        dirs_.insert(p.string());
      } else {
        files_[p.string()] = e2e::ReadBytes(p.string());
      }
    }
  }
  void Restore(const Shop& s) const {
    e2e::MoveDriveTo(root_);
    for (const fs::path& p : s.Entries()) {
      if (dirs_.count(p.string()) == 0 && files_.count(p.string()) == 0) {
        std::error_code ec;
        fs::remove_all(p, ec);
      }
    }
    for (const std::string& d : dirs_) fs::create_directories(d);
    // Each file made anew: a name a run gave a further name of (a journal's second
    // name) shares nothing with the other once put back.
    for (const auto& [path, bytes] : files_) {
      std::error_code ec;
      fs::remove(path, ec);
      e2e::WriteBytes(path, bytes);
    }
  }

 private:
  std::string root_;
  std::set<std::string> dirs_;
  std::map<std::string, std::string> files_;
};

class SetupSaves : public ::testing::TestWithParam<SaveKind> {
 protected:
  void SetUp() override {
    const SaveKind& kind = GetParam();
    kind.company(shop_);
    // The other terminal's "menu.con" names the company's data directory.
    shop_.b.WriteMenuCon({shop_.a.data_dir()});
    before_state_ = std::make_unique<ShopState>(shop_);
    before_ = Read(shop_, kind, 0);
    const e2e::RunResult r = RunSave(0);
    ASSERT_EQ(r.status, e2e::kStatusNormal) << r.screen().ToString() << r.stderr_text;
    after_ = Read(shop_, kind, 0);
    after_tree_ = TreeOf(shop_);
    ASSERT_NE(before_.shared, after_.shared);
    ASSERT_TRUE(Leftovers(shop_).empty()) << Leftovers(shop_)[0];
    for (size_t i = 0; i < before_.shared.size(); ++i) {
      if (kind.shared(shop_)[i].ends_with("/7.log")) {
        const size_t was = before_.shared[i] == kNoFile ? 0 : before_.shared[i].size();
        ASSERT_EQ(after_.shared[i].size(), was + 58) << "one log record";
      }
    }
    before_state_->Restore(shop_);
  }

  e2e::RunResult RunSave(int crash_at) const {
    const SaveKind& kind = GetParam();
    e2e::RunOptions o = shop_.Options();
    if (crash_at > 0) o.env.push_back({"TOKA_CRASH_AT_WRITE", std::to_string(crash_at)});
    return shop_.a.Run(kind.program,
                       e2e::SetupLaunch(kind.mode, "0007", '2', '0', '1', "12 MAR 2024", "001"),
                       kind.keys(shop_), o);
  }

  std::string CompanyDir() const {
    return fs::path(GetParam().shared(shop_)[0]).parent_path().string() + "/";
  }

  // A file the save's group made, found empty where there was none, is taken as no
  // file: the group was cut short between making it and its first change, before its
  // journal began, so nothing of the save is in it. Counted with `count`.
  Files Settled(Files now, bool count) {
    const auto settle = [&](std::vector<std::string>* files, const std::vector<std::string>& was) {
      for (size_t i = 0; i < files->size(); ++i) {
        if (was[i] == kNoFile && (*files)[i].empty()) {
          (*files)[i] = kNoFile;
          made_empty_ += count ? 1 : 0;
        }
      }
    };
    settle(&now.shared, before_.shared);
    settle(&now.loose, before_.loose);
    return now;
  }

  // The shared files together as before or as after, and the terminal's own files with
  // them; while the terminal's changes are pending after the shared part was saved, the
  // terminal's files may lag in any way: its next start makes them.
  void ExpectTogether(const Files& now, bool pending) const {
    const bool before = now.shared == before_.shared;
    EXPECT_TRUE(before || now.shared == after_.shared)
        << "the shared files of one save part before, part after\nnow:\n"
        << Show(now.shared) << "before:\n"
        << Show(before_.shared) << "after:\n"
        << Show(after_.shared);
    if (!pending || before) {
      EXPECT_EQ(now.own, before ? before_.own : after_.own)
          << "the terminal's own files do not follow the shared ones";
    }
  }

  // The next starts after a kill or a cut, in `order`, each checked; then everything.
  void StartAgain(const Order& order, const Start& other) {
    const SaveKind& kind = GetParam();
    int logged = 0;
    for (Next next : order.starts) {
      const Start start = next == Next::kOther      ? other
                          : next == Next::kLauncher ? Menu()
                                                    : Debtvw(false, kind.suffix);
      SCOPED_TRACE(start.name);
      const e2e::Terminal& t = start.other_terminal ? shop_.b : shop_.a;
      const e2e::RunResult r =
          t.Run(start.program, start.launch, start.keys(shop_), shop_.Options());
      ASSERT_FALSE(r.timed_out);
      // A company that is not there yet (the save made nothing of it) is named as such.
      const bool missing = kind.missing_box != nullptr && !fs::exists(kind.shared(shop_)[0]) &&
                           r.screen().Contains(kind.missing_box);
      // The launcher in a folder whose installation was cut short names it.
      const bool not_finished = next == Next::kLauncher && kind.installation && NamedNotFinished(r);
      if (r.status != e2e::kStatusNormal && !missing && !not_finished) {
        ADD_FAILURE() << "status " << r.status << "\n" << r.screen().ToString() << r.stderr_text;
        return;
      }
      if (not_finished) {
        // As the box says: the installation typed again, then the shop goes on.
        const e2e::RunResult again = RunSave(0);
        ASSERT_EQ(again.status, e2e::kStatusNormal) << again.screen().ToString() << again.stderr_text;
        ++typed_again_;
      }
      if (start.logs) ++logged;
      if (next == Next::kOther) {
        // The other terminal met the save: its shared part is settled, all of it.
        ExpectTogether(Settled(Read(shop_, kind, logged), false), PendingThere(shop_, kind));
      }
    }
    const Files now = Settled(Read(shop_, kind, logged), true);
    ExpectTogether(now, false);
    kept_before_ += now.shared == before_.shared ? 1 : 0;
    OpenWhatIsLeft(now, logged);
  }

  // Journal names may be left beside files that none of the starts opened: the save's
  // files (a journal cut short before its group's first change, or a name of one its
  // commit had spoilt already), which must protect nothing; and the files written on
  // their own after the save, which only the other edition reads. Each such file is
  // opened here, as its next opener would (this process, with terminal A's places):
  // no byte of the save's files may change, each file written on its own is then as
  // before or as after, and nothing is left. The terminal's record is never left.
  void OpenWhatIsLeft(const Files& now, int logged) {
    const SaveKind& kind = GetParam();
    const std::vector<std::string> loose = kind.loose(shop_);
    for (size_t i = 0; i < now.loose.size(); ++i) {
      torn_loose_ += now.loose[i] != before_.loose[i] && now.loose[i] != after_.loose[i] ? 1 : 0;
    }
    const std::vector<std::string> left = Leftovers(shop_);
    if (!left.empty()) {
      platform::SetJournalRoots({CompanyDir(), shop_.a.dir(), shop_.Drive(), {shop_.KemoCon()}});
      platform::InstallRunErrorHandler([](int) { return platform::RunErrorAction::kSkip; });
      for (const std::string& name : left) {
        SCOPED_TRACE("left: " + name);
        ASSERT_TRUE(name.ends_with(".jnl"));
        const std::string file = name.substr(0, name.size() - 4);
        left_names_ += std::find(loose.begin(), loose.end(), file) == loose.end() ? 1 : 0;
        platform::SharedFile f;
        const int err =
            platform::SharedFile::TryOpen(file, platform::Access::kRead, platform::Deny::kNone,
                                          platform::Disposition::kOpenExisting, &f);
        EXPECT_TRUE(err == 0 || err == platform::kErrNotFound) << err;
      }
      platform::InstallRunErrorHandler(nullptr);
      platform::ForgetJournalRootsForTest();
      const Files opened = Settled(Read(shop_, kind, logged), false);
      EXPECT_EQ(opened.shared, now.shared);
      EXPECT_EQ(opened.own, now.own);
    }
    const Files last = Settled(Read(shop_, kind, logged), false);
    for (size_t i = 0; i < last.loose.size(); ++i) {
      EXPECT_TRUE(last.loose[i] == before_.loose[i] || last.loose[i] == after_.loose[i])
          << loose[i] << ": " << last.loose[i];
    }
    const std::vector<std::string> still = Leftovers(shop_);
    EXPECT_TRUE(still.empty()) << still[0];
  }

  const Order& OrderOf(int round) const { return kOrders[round % std::size(kOrders)]; }
  const Start& OtherOf(int round) const {
    const std::vector<Start>& others = GetParam().others;
    return others[(round / std::size(kOrders)) % others.size()];
  }

  Shop shop_;
  std::unique_ptr<ShopState> before_state_;
  Files before_, after_;
  Tree after_tree_;  // everything one save leaves
  int kept_before_ = 0;
  int made_empty_ = 0;
  int left_names_ = 0;
  int torn_loose_ = 0;
  int typed_again_ = 0;  // installations the launcher named as cut short, typed again
};

using SetupCrashTest = SetupSaves;
using SetupPowerCutTest = SetupSaves;
using SetupRetypeTest = SetupSaves;
using SetupCopiedRetypeTest = SetupSaves;

// Killed at its k-th change of a file, for every k until the save finishes.
TEST_P(SetupCrashTest, KilledAtEveryWriteTheShopStartsCleanAndTheSaveIsWholeOrNone) {
  const SaveKind& kind = GetParam();
  int finished_at = 0;
  for (int k = 1; k < 200 && finished_at == 0; ++k) {
    const int round = k - 1;
    SCOPED_TRACE("killed at write " + std::to_string(k) + "; " + OrderOf(round).name + " (" +
                 OtherOf(round).name + ")");
    before_state_->Restore(shop_);
    const e2e::RunResult r = RunSave(k);
    ASSERT_FALSE(r.timed_out);
    if (r.status == e2e::kStatusNormal) {
      finished_at = k;
    } else {
      ASSERT_EQ(r.status, -1) << r.screen().ToString() << r.stderr_text;
    }
    e2e::PrepareRecovery();
    StartAgain(OrderOf(round), OtherOf(round));
    if (HasFailure()) return;
  }
  std::cerr << kind.name << ": " << finished_at - 1 << " kill points, " << kept_before_
            << " as before (" << made_empty_ << " files made empty, " << left_names_
            << " journal names left, " << torn_loose_ << " hand-off files torn, "
            << typed_again_ << " typed again after the launcher's box)\n";
  EXPECT_GT(finished_at, 1) << "the save never finished";
  EXPECT_LT(kept_before_, finished_at) << "no kill fell after the commit";
}

// An installation killed at its k-th change of a file, for every k, then typed again
// with the same keys (after the terminal's launcher in every other round): every file and
// folder of the shop is then as one installation never cut short leaves it, byte for
// byte, and nothing is left beside them (but for the claim of a launcher that ran).
TEST_P(SetupRetypeTest, AnInstallationKilledAtEveryWriteIsFinishedByTypingItAgain) {
  const SaveKind& kind = GetParam();
  int finished_at = 0;
  int saved = 0;  // rounds whose kill left the shared part saved, for the retype to finish
  for (int k = 1; k < 200 && finished_at == 0; ++k) {
    const bool launcher = k % 2 == 0;
    SCOPED_TRACE("killed at write " + std::to_string(k) +
                 (launcher ? "; the launcher first" : ""));
    before_state_->Restore(shop_);
    const e2e::RunResult killed = RunSave(k);
    ASSERT_FALSE(killed.timed_out);
    if (killed.status == e2e::kStatusNormal) {
      finished_at = k;  // not killed: typed again, it would be another installation
      break;
    }
    ASSERT_EQ(killed.status, -1) << killed.screen().ToString() << killed.stderr_text;
    saved += Read(shop_, kind, 0).shared == after_.shared ? 1 : 0;
    e2e::PrepareRecovery();
    if (launcher) {
      const Start menu = Menu();
      const e2e::RunResult r =
          shop_.a.Run(menu.program, menu.launch, menu.keys(shop_), shop_.Options());
      if (!NamedNotFinished(r)) {
        ASSERT_EQ(r.status, e2e::kStatusNormal) << r.screen().ToString() << r.stderr_text;
      }
    }
    const e2e::RunResult again = RunSave(0);
    ASSERT_EQ(again.status, e2e::kStatusNormal) << again.screen().ToString() << again.stderr_text;
    Tree now = TreeOf(shop_);
    // A launcher that ran leaves the claim of the terminal it ran as.
    std::erase_if(now, [&](const auto& entry) {
      return launcher && entry.first.starts_with("a/term/tmenu.") && entry.second.empty() &&
             after_tree_.count(entry.first) == 0;
    });
    EXPECT_TRUE(now == after_tree_) << Differences(now, after_tree_);
    if (HasFailure()) return;
  }
  std::cerr << kind.name << ": " << finished_at - 1 << " kill points, each finished again ("
            << saved << " after the shared part was saved)\n";
  EXPECT_GT(finished_at, 1) << "the save never finished";
  EXPECT_GT(saved, 0) << "no kill fell after the shared part was saved";
}

// Whether some file of the shop has a further name (a journal's second name): what a copy
// that keeps no hard links changes.
bool AnyFileWithAFurtherName(const Shop& s) {
  for (const fs::path& p : s.Entries()) {
    std::error_code ec;
    if (fs::is_regular_file(fs::symlink_status(p)) && fs::hard_link_count(p, ec) > 1) return true;
  }
  return false;
}

// Of `points` (in order), the ones the copied-retype sweep runs: every one with
// TOKA_KILL_SWEEP_FULL=1; otherwise `bands` of them, one from each of as many runs of
// consecutive points, chosen with a fixed seed, so that every stretch of the save is met.
std::vector<int> SampledPoints(const std::vector<int>& points, size_t bands) {
  const char* full = std::getenv("TOKA_KILL_SWEEP_FULL");
  if ((full != nullptr && std::string_view(full) == "1") || points.size() <= bands) return points;
  std::mt19937 random(20261218);
  std::vector<int> chosen;
  for (size_t b = 0; b < bands; ++b) {
    const size_t from = b * points.size() / bands, to = (b + 1) * points.size() / bands;
    chosen.push_back(points[std::uniform_int_distribution<size_t>(from, to - 1)(random)]);
  }
  return chosen;
}

// An installation killed at its k-th change of a file, its trees then copied as a backup
// restored by a copy that keeps no hard links (each further name of a journal becomes a
// file of its own), typed again and killed at its j-th change, for every j, then typed
// once more: every file and folder of the shop is then as one installation never cut
// short leaves it, byte for byte, and nothing is left beside them. The retype meets the
// first run's group and rolls it back: killed there, the names of one journal no longer
// hold the same bytes, and the last typing must still finish it. A product of two
// sweeps, so the first kill points are those after which the copy changes anything (a
// journal with a further name), a sample of them by default (SampledPoints).
TEST_P(SetupCopiedRetypeTest, AnInstallationKilledCopiedAndKilledAgainIsFinishedByTypingItAgain) {
  const SaveKind& kind = GetParam();
  std::vector<int> linked;  // first kill points that leave a file with a further name
  int kill_points = 0;
  for (int k = 1; k < 200; ++k) {
    before_state_->Restore(shop_);
    const e2e::RunResult killed = RunSave(k);
    ASSERT_FALSE(killed.timed_out);
    if (killed.status == e2e::kStatusNormal) break;
    ASSERT_EQ(killed.status, -1) << killed.screen().ToString() << killed.stderr_text;
    ++kill_points;
    if (AnyFileWithAFurtherName(shop_)) linked.push_back(k);
  }
  const std::vector<int> first = SampledPoints(linked, 4);
  int retypes = 0;
  for (const int k : first) {
    before_state_->Restore(shop_);
    ASSERT_EQ(RunSave(k).status, -1);
    e2e::CopyTreesWithoutLinks();
    const ShopState copied(shop_);
    for (int j = 1; j < 200; ++j) {
      SCOPED_TRACE("killed at write " + std::to_string(k) + ", copied, killed again at write " +
                   std::to_string(j));
      copied.Restore(shop_);
      const e2e::RunResult again = RunSave(j);
      ASSERT_FALSE(again.timed_out);
      ++retypes;
      if (again.status != e2e::kStatusNormal) {
        ASSERT_EQ(again.status, -1) << again.screen().ToString() << again.stderr_text;
        e2e::PrepareRecovery();
        const e2e::RunResult last = RunSave(0);
        ASSERT_EQ(last.status, e2e::kStatusNormal)
            << last.screen().ToString() << last.stderr_text;
      }
      const Tree now = TreeOf(shop_);
      EXPECT_TRUE(now == after_tree_) << Differences(now, after_tree_);
      if (HasFailure()) return;
      if (again.status == e2e::kStatusNormal) break;
    }
  }
  std::cerr << kind.name << ": " << kill_points << " kill points, " << linked.size()
            << " leaving a journal with a further name, " << first.size() << " of them run (";
  for (const int k : first) std::cerr << k << (k == first.back() ? "" : " ");
  std::cerr << "; " << retypes << " retypes after the copy, each finished)\n";
  EXPECT_FALSE(first.empty()) << "no kill left a journal with a further name";
}

// Cut off by a power failure before any of its operations (a sample of the states the
// disk can be left in; every one with TOKA_POWER_CUT_FULL=1).
TEST_P(SetupPowerCutTest, CutOffAtAnyOperationTheShopStartsCleanAndTheSaveIsWholeOrNone) {
  const SaveKind& kind = GetParam();
  // The sweep puts back terminal A's two folders and these; a company folder the save
  // makes is none of them (below).
  std::vector<std::string> dirs = {shop_.b.dir()};
  const std::string kemo_data = fs::path(shop_.KemoCon()).parent_path().string();
  if (fs::is_directory(kemo_data)) dirs.push_back(kemo_data);
  const std::string company = CompanyDir();
  const bool made_by_save = !fs::is_directory(company);
  if (company != shop_.a.data_dir() && !made_by_save) dirs.push_back(company);
  e2e::PowerCutSweep sweep(shop_.a, dirs);
  const e2e::RunResult r = sweep.Record(
      kind.program, e2e::SetupLaunch(kind.mode, "0007", '2', '0', '1', "12 MAR 2024", "001"),
      kind.keys(shop_), shop_.Options());
  ASSERT_EQ(r.status, e2e::kStatusNormal) << r.screen().ToString() << r.stderr_text;
  ASSERT_EQ(Read(shop_, kind, 0).shared, after_.shared);
  // Every file the save changes is among what was recorded.
  const std::vector<std::string> shared = kind.shared(shop_);
  for (size_t i = 0; i < shared.size() + kind.own.size(); ++i) {
    const bool is_shared = i < shared.size();
    const size_t j = is_shared ? i : i - shared.size();
    if ((is_shared ? before_.shared : before_.own)[j] ==
        (is_shared ? after_.shared : after_.own)[j]) {
      continue;
    }
    const std::string name = is_shared ? fs::path(shared[j]).filename().string() : kind.own[j];
    EXPECT_LT(sweep.FirstOn("/" + name), sweep.operations()) << name << " changed unrecorded";
  }
  int round = 0, recovered = 0;
  const int tried = sweep.ForEachState(
      0, sweep.operations(), 20,
      [&](const platform::testing::CrashState& state) {
        if (made_by_save) {
          // The folder stays as the recorded save left it: only the files the state
          // names are there.
          std::set<std::string> named;
          for (const auto& [path, bytes] : state.files) {
            if (bytes) named.insert(fs::path(path).filename().string());
          }
          for (const auto& e : fs::directory_iterator(CompanyDir())) {
            if (e.is_regular_file() && named.count(e.path().filename().string()) == 0) {
              fs::remove(e.path());
            }
          }
        }
        SCOPED_TRACE(std::string(OrderOf(round).name) + " (" + OtherOf(round).name + ")");
        StartAgain(OrderOf(round), OtherOf(round));
        ++round;
      },
      &recovered);
  std::cerr << kind.name << ": " << tried << " power-cut states tried, " << recovered
            << " recovered, " << kept_before_ << " as before (" << made_empty_
            << " files made empty, " << left_names_ << " journal names left, " << torn_loose_
            << " hand-off files torn)\n";
  EXPECT_EQ(recovered, tried);
  EXPECT_GT(tried, 0);
}

void PrintTo(const SaveKind& kind, std::ostream* os) { *os << kind.name; }

std::string KindName(const ::testing::TestParamInfo<SaveKind>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Saves, SetupCrashTest, ::testing::ValuesIn(kSaves), KindName);
INSTANTIATE_TEST_SUITE_P(Saves, SetupPowerCutTest, ::testing::ValuesIn(kSaves), KindName);

std::vector<SaveKind> Installations() {
  std::vector<SaveKind> kinds;
  for (const SaveKind& kind : kSaves) {
    if (kind.installation) kinds.push_back(kind);
  }
  return kinds;
}
INSTANTIATE_TEST_SUITE_P(Saves, SetupRetypeTest, ::testing::ValuesIn(Installations()), KindName);

// setbiz's installation of a new company.
std::vector<SaveKind> NewCompanyOfSetbiz() {
  std::vector<SaveKind> kinds;
  for (const SaveKind& kind : kSaves) {
    if (std::string_view(kind.name) == "setbiz_first_installation") kinds.push_back(kind);
  }
  return kinds;
}
INSTANTIATE_TEST_SUITE_P(Saves, SetupCopiedRetypeTest, ::testing::ValuesIn(NewCompanyOfSetbiz()),
                         KindName);

}  // namespace
