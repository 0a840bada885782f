/*
 * Simulates two machines sharing one drive and checks that a save killed partway on one of them is
 * recovered. Shop builds the directories and each machine's view of them, and Run starts a program
 * inside such a view, with an optional kill point. SweepKilledOnA repeats save, the other
 * machine's starts and the restart with the kill one file change later each time, until the save
 * runs whole. The Expect helpers check the runs' screens and the files left on disk, and the
 * counters at the end show whether the sweep met the cases it is meant to cover.
 */
#include "tests/e2e/two_machines.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <stdexcept>

namespace e2e::two_machines {
namespace {

namespace fs = std::filesystem;

std::string Root(const Terminal& t) { return fs::path(t.dir()).parent_path().string(); }

}  // namespace

const char* LayoutName(Layout layout) {
  return layout == Layout::kOwnPaths ? "OwnPaths" : "OneCommonPath";
}

// GoogleTest finds this overload through the namespace of Layout and prints a parameter by its
// name.
void PrintTo(Layout layout, std::ostream* os) { *os << LayoutName(layout); }

Shop::Shop(Layout layout) {
  places_ = fs::temp_directory_path() / "toka-shop-XXXXXX";
  // mkdtemp replaces the X's inside places_ itself, so the paths below must be built after it.
  if (::mkdtemp(places_.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  const std::string roots[] = {places_ + "/mnt/shop", places_ + "/srv/kemo"};
  // One level above the roots: hiding this hides the other machine's mount point along with the
  // drive mounted there.
  const std::string mounts_of[] = {places_ + "/mnt", places_ + "/srv"};
  const std::string common = places_ + "/local/toka";
  for (const std::string& dir : {roots[0], roots[1], common}) fs::create_directories(dir);
  const std::string drive = DriveRoot();
  for (Machine m : {kA, kB}) {
    const Machine other = m == kA ? kB : kA;
    Side& side = side_[m];
    side.view.binds.emplace_back(drive, roots[m]);
    // Both machines use the same target path, but each binds its own terminal's folder there, so
    // one path leads to different files.
    if (layout == Layout::kOneCommonPath) side.view.binds.emplace_back(Term(m).dir(), common);
    // The other machine's mount point and its disk (its terminal's whole test tree),
    // and the drive where the test keeps it.
    side.view.hidden = {mounts_of[other], Root(Term(other)), drive};
    side.root = roots[m];
    side.current_dir = layout == Layout::kOneCommonPath ? common : Term(m).dir();
    Term(m).WriteFile("menu.con", MenuConRecord("Company 1", kDataDirOnDrive));
  }
}

Shop::~Shop() {
  std::error_code ec;
  // The error_code form does not throw on a failed removal, which in a destructor would end the
  // whole test program.
  fs::remove_all(places_, ec);
}

std::string Shop::DriveRoot() const {
  // The data directory's path ends in a slash, so the first parent_path only drops that: /t/data/
  // becomes /t/data, then /t.
  return fs::path(drive_.data_dir()).parent_path().parent_path().string();
}

std::string Shop::CounterLaunch(Machine m) {
  return Launch("", "0007", '2', '1', "12 MAR 2024", kSuffix[m]);
}

RunResult Shop::Run(Machine m, std::string_view program, std::string_view keys, int crash_at,
                    std::string_view launch) const {
  RunOptions o;
  o.machine = side_[m].view;
  o.current_dir = side_[m].current_dir;
  o.env.emplace_back("TOKA_DRIVE_ROOT", side_[m].root);
  o.env.emplace_back("LPT1", Term(m).Path("lpt1.out"));
  // With 0 the variable is not set at all, and the program runs without a kill point.
  if (crash_at > 0) o.env.emplace_back("TOKA_CRASH_AT_WRITE", std::to_string(crash_at));
  return Term(m).Run(program, launch.empty() ? CounterLaunch(m) : std::string(launch), keys, o);
}

std::string Explain(const RunResult& r) { return r.screen().ToString() + r.stderr_text; }

void ExpectNoBox(const RunResult& r, std::string_view what) {
  EXPECT_FALSE(r.timed_out) << what << " waits for ever: " << Explain(r);
  EXPECT_NE(r.status, kStatusUnforeseen) << what << ": " << Explain(r);
  // A killed run has status -1 and passes here, so the sweep can use this check on the killed save
  // too.
  EXPECT_LT(r.status, 100) << what << " could not be run: " << r.stderr_text;
  for (const Screen& s : r.snaps) {
    for (const char* box : {"File Damaged", "not been foreseen", "Cannot Find",
                            "A Directory Stands", "Not a Usable File Name"}) {
      EXPECT_FALSE(s.Contains(box)) << what << ": " << s.ToString() << r.stderr_text;
    }
  }
}

void ExpectNothingLeft(const Shop& shop, std::string_view program) {
  // The name takes at most seven letters of the program after the "j". Ending at the dot, it
  // matches the journals of both terminals' suffixes.
  const std::string save_journal = "j" + std::string(program.substr(0, 7)) + ".";
  const fs::path data_dir = fs::path(shop.drive().data_dir()).parent_path();
  for (const std::string& top : {shop.DriveRoot(), shop.Term(kA).dir(), shop.Term(kB).dir()}) {
    for (const auto& e : fs::recursive_directory_iterator(top)) {
      const std::string name = e.path().filename().string();
      const std::string shown = e.path().string();
      EXPECT_FALSE(name.ends_with(".jnl")) << shown;
      // A tfile record may stay directly in the data directory; anywhere else it is a pending
      // change that should have been finished.
      if (e.path().parent_path() != data_dir) {
        EXPECT_FALSE(name.starts_with("tfile.")) << shown;
      }
      EXPECT_FALSE(name.starts_with(save_journal)) << shown;
    }
  }
}

bool DataHolds(const Shop& shop, const std::function<bool(const std::string&)>& is) {
  const std::vector<std::string> names = shop.drive().ListDataFiles();
  return std::any_of(names.begin(), names.end(), is);
}

void SweepKilledOnA(const SaveKind& kind, Layout layout) {
  // Unlike the prefix in ExpectNothingLeft, this is the full name with A's suffix, so a journal of
  // B's is not counted as A's.
  const std::string save_journal =
      "j" + std::string(kind.a.program).substr(0, 7) + "." + kSuffix[kA];
  const std::string pending = std::string("tfile.") + kSuffix[kA];
  // How many kills left a group half written for B to meet (a group journal in the
  // data directory), and after how many B's starts left something of A's for A's next
  // start to finish (its save journal, or its terminal's pending change).
  int tried = 0, saved = 0, hot = 0, to_finish = 0, finished_at = 0;
  // The number of changes in a save is not known beforehand, so k grows until a run ends with its
  // normal status. The limit of 2000 ends a sweep in which that never happens.
  for (int k = 1; k < 2000 && finished_at == 0; ++k) {
    SCOPED_TRACE(std::string(kind.name) + " killed on A at change " + std::to_string(k));
    const int round = k - 1;
    // A fresh shop each round keeps what one kill left from reaching the next.
    Shop shop(layout);
    kind.write_company(shop);

    const RunResult a = shop.Run(kA, kind.a.program, kind.a.keys, k, kind.a.launch);
    ASSERT_FALSE(a.timed_out) << Explain(a);
    if (a.status == kind.a.finished) {
      finished_at = k;  // no kill fell in the save: the last of the sweep
    } else {
      ASSERT_EQ(a.status, -1) << Explain(a);  // killed
    }
    ExpectNoBox(a, "A's save");
    ++tried;
    // Counted before B starts anything, since B's programs may clear the group journal away.
    hot += DataHolds(shop, [](const std::string& name) { return name.ends_with(".jnl"); }) ? 1 : 0;

    for (size_t i = 0; i < kind.b.size(); ++i) {
      // The starting point moves on by one each round: with three starts, round 0 runs 0, 1, 2 and
      // round 1 runs 1, 2, 0. Each start is thus the first to meet A's leftovers at different kill
      // points.
      const Start& b = kind.b[(static_cast<size_t>(round) + i) % kind.b.size()];
      const RunResult met = shop.Run(kB, b.program, b.keys, 0, b.launch);
      ExpectNoBox(met, std::string(b.program) + " on B" +
                           (i == 0 ? ", the first to meet what A left" : ""));
      EXPECT_EQ(met.status, b.finished) << Explain(met);
    }
    // Looked at after all of B's starts and before A's restart, so it counts only what B left for
    // A to finish.
    to_finish += DataHolds(shop, [&](const std::string& name) { return name == save_journal; }) ||
                         shop.Term(kA).Exists(pending)
                     ? 1
                     : 0;

    const std::vector<RunResult> restart = kind.restart_a(shop, round);
    for (const RunResult& r : restart) ExpectNoBox(r, "A's next start");

    bool in_files = false;
    kind.check(shop, restart, &in_files);
    ExpectNothingLeft(shop, kind.a.program);
    saved += in_files ? 1 : 0;
    // One failing kill point is enough; going on would repeat the failure for many later values of
    // k.
    if (::testing::Test::HasFailure()) break;
  }
  // The last run was not killed, hence tried - 1: a save first running whole at k = 13 was killed
  // at 12 points.
  std::cerr << kind.name << " " << LayoutName(layout) << ": killed at " << tried - 1
            << " points, then run whole; after " << hot << " kills a group stood half written "
            << "for B, after " << to_finish << " A's next start had a save to finish; A's save "
            << "in the files after " << saved << " of the " << tried << " runs\n";
  ::testing::Test::RecordProperty("kill_points", tried);
  // These guard the sweep itself: without them it could pass although no kill ever produced the
  // states that recovery is tested on.
  EXPECT_GT(finished_at, 0) << "the save never ran whole";
  EXPECT_GT(hot, 0) << "no kill left B a group to undo";
  // Some kills fell before A's save was in the files, and some after.
  EXPECT_GT(saved, 0);
  EXPECT_LT(saved, tried);
}

}  // namespace e2e::two_machines
