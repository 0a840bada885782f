// Writes the demo company (demo_data.h) into a data directory and a terminal's
// directory, through the record layouts, keeping every invariant of the files: code
// indexes sorted with deleted entries after the live ones, letter start files that
// match them, category copies equal to the product records.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace outside {

// The data directory and the terminal directory, each ending in '/'.
struct DemoPlaces {
  std::string data_dir;
  std::string terminal_dir;
  // The data directory as "menu.con" names it (at most 60 characters): a DOS path from
  // the drive root, ending in '\', or a path of this machine, ending in '/'.
  std::string menu_con_data_dir;
  // The demo's date (yyyymmdd): the purchase orders are dated in the month before it.
  int32_t today = 0;
};

// `yyyymmdd` moved by `days` (negative: back).
int32_t AddDaysTo(int32_t yyyymmdd, int days);

// In the data directory: "customer.dat/.idx/.sin", "products.dat/.idx/.sin", the
// category copies "p" + n + ".dat/.idx", "cat.dat", "sitenr.jo1/.jo2/.jo3",
// "orders.dat" (two purchase orders), "toka.dat", the other edition's owner file
// "kemo1.dat" and "terminal.dat" with terminal 001. In the terminal directory:
// "print.ter" (default contents) and "menu.con" (record 1 naming the data directory).
// Existing files are replaced.
void WriteDemoCompany(const DemoPlaces& places);

// Registers the demo's terminal `suffix` in the company's terminal register
// ("terminal.dat" in `data_dir`, ending in '/') as set-up's installation would, so that
// set-up never gives a terminal installed beside the demo the same suffix: a suffix of
// three digits n gets record n, and the records between the last one there and it too
// ("DEMO " and the suffix, the carried words of record 1; record 1 "SERVER"). One group:
// all of them or none, waiting while set-up holds the register. Nothing for a suffix
// already registered, or one of letters (set-up gives digits only). The journal places
// must be set (platform::SetJournalRoots). Returns how many records it added.
int RegisterDemoTerminal(const std::string& data_dir, std::string_view suffix);

// The code of the product and of the customer that the demo keeps as deleted: their
// records stay in the data files, their index entries are keyed "DELETED   ".
inline constexpr char kDemoDeletedProduct[] = "SAWOLD";
inline constexpr char kDemoDeletedCustomer[] = "GONEBUST";

}  // namespace outside
