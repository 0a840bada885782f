// Two machines of one shop mounting its drive, each at its own place, each with its
// terminal's folder on its own disk: a save killed on machine A at every change it makes
// to a file, met first by a program of machine B's own terminal that opens the same
// files, then A's terminal started again. Whichever machine meets what the kill left
// undoes it or finishes it there; the save is in the files exactly once or not at all;
// no start finds a damaged file; nothing of the save is left behind.
//
// Each machine's programs run in a mount namespace of their own (MachineView): the
// drive bind-mounted at that machine's root, the other machine's root and terminal
// folder hidden. Two layouts: each terminal folder at a path of its own, and both at one
// common path (two installs alike), each machine seeing its own folder there.
//
//   const SaveKind kKinds[] = {...};
//   TEST_P(...) { e2e::two_machines::SweepKilledOnA(kKinds[...], layout); }
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/e2e/harness.h"

namespace e2e::two_machines {

enum Machine { kA = 0, kB = 1 };
inline constexpr const char* kSuffix[] = {"001", "002"};

enum class Layout { kOwnPaths, kOneCommonPath };
const char* LayoutName(Layout layout);
void PrintTo(Layout layout, std::ostream* os);

// The company's data directory as "menu.con" names it on both machines: a folder of
// the drive, spelt the DOS way and in another case than on the disk.
inline constexpr char kDataDirOnDrive[] = "F:\\DATA\\";

// The shop: the drive (a test terminal whose data directory is the company's, "data"
// below its root), and the terminal of each machine, whose "menu.con" names the
// company. Machine A mounts the drive at <places>/mnt/shop, B at <places>/srv/kemo; the
// terminals' folders are each one's own (kOwnPaths), or both seen at
// <places>/local/toka (kOneCommonPath).
class Shop {
 public:
  explicit Shop(Layout layout);
  ~Shop();
  Shop(const Shop&) = delete;
  Shop& operator=(const Shop&) = delete;

  // The company's files: the drive's data directory.
  const Terminal& drive() const { return drive_; }
  // The drive's root, where the test keeps it (no machine sees it there).
  std::string DriveRoot() const;
  const Terminal& Term(Machine m) const { return m == kA ? a_ : b_; }

  // The counter programs' launch line on machine `m`'s terminal (user 7, its suffix).
  static std::string CounterLaunch(Machine m);
  // Runs `program` on machine `m`'s terminal with `launch` (empty: CounterLaunch(m)),
  // LPT1 printing into "lpt1.out" there; killed at its `crash_at`-th change of a file
  // where that is above 0.
  RunResult Run(Machine m, std::string_view program, std::string_view keys, int crash_at = 0,
                std::string_view launch = {}) const;

 private:
  struct Side {
    MachineView view;
    std::string root, current_dir;
  };

  Terminal drive_, a_, b_;
  std::string places_;
  Side side_[2];
};

std::string Explain(const RunResult& r);

// No start may meet a damaged file or an error not foreseen, however the save before it
// ended.
void ExpectNoBox(const RunResult& r, std::string_view what);

// Nothing a save leaves while it runs stays once both terminals have started again: no
// group journal or second name anywhere on the drive or in either terminal's folder, no
// pending change of a terminal's files in its folder, no save journal of `program`
// (the terminals' records stay in the data directory from one save to the next).
void ExpectNothingLeft(const Shop& shop, std::string_view program);

// Whether some name in the data directory is one `is` takes.
bool DataHolds(const Shop& shop, const std::function<bool(const std::string&)>& is);

// A program started on one machine's terminal: its launch line (empty: the counter
// programs' line, Shop::CounterLaunch), its keys, and its status when it runs whole.
struct Start {
  const char* program;
  std::string launch;
  std::string keys;
  int finished;
};

// One kind of save: the company, A's save (killed), what B starts on its own terminal
// (each opens files of A's save), A's next start, and what must hold after it.
struct SaveKind {
  const char* name;
  std::function<void(const Shop&)> write_company;
  Start a;
  // B's starts, all of them in every round, each first in turn: between them they open
  // every file of A's save, so that nothing of it is left beside a file none opened.
  std::vector<Start> b;
  // A's next start(s) in round `round` (from 0): each run is looked at for boxes by the
  // sweep.
  std::function<std::vector<RunResult>(const Shop&, int round)> restart_a;
  // What must hold once A has started again; *saved: whether A's save is in the files.
  std::function<void(const Shop&, const std::vector<RunResult>& restart, bool* saved)> check;
};

// A's save killed at its k-th change of a file, for every k of the run (until the save
// runs whole), each in a shop of its own; B's starts next, the first to meet what A
// left; then A's terminal started again. Some kills must leave B a group half written,
// and some fall before A's save is in the files and some after.
void SweepKilledOnA(const SaveKind& kind, Layout layout);

}  // namespace e2e::two_machines
