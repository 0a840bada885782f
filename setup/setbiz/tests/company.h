// The fixture company of setbiz's whole-program tests, the keys that make it and change
// it, and the whole of a shop's files read back to compare with what one save leaves.
#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "records/coding.h"
#include "tests/e2e/harness.h"

namespace setup_test {

// The company's owner's details, "toka.dat".
inline constexpr char kToka[] =
    "ACME EQUIPMENT HIRE\r\nACME HIRE PTY LTD\r\nPO BOX 4\r\nRYDE\r\nNSW\r\n2112\r\n"
    "02 9999 1111\r\n02 9999 2222\r\n1 MAIN ST\r\nRYDE\r\nNSW\r\n2112\r\n123 456 789\r\n"
    "JOE BLOGGS\r\n";

// The fields of a new company in setbiz, in entry order (business name to owner's name):
// they make kToka.
inline constexpr char kOwnerKeys[] =
    "acme hire pty ltd<Enter>acme equipment hire<Enter>po box 4<Enter>ryde<Enter>nsw<Enter>"
    "2112<Enter>1 main st<Enter>ryde<Enter>nsw<Enter>2112<Enter>02 9999 1111<Enter>"
    "02 9999 2222<Enter>123 456 789<Enter>joe bloggs<Enter>";

// setbiz's owner's details (mode "5"): the trading name typed over with "new trading
// name", the other fields passed, accepted. The trading name then reads kNewTradingName.
inline constexpr char kOwnerModeKeys[] =
    "<Down><Down>new trading name   <Enter><Down><Down><Down><Down><Down><Down>"
    "<Down><Down><Down><Down><Down><Down>Y";
inline constexpr char kNewTradingName[] = "NEW TRADING NAME";

// setbiz's invoice messages (mode "6"): the first line typed, the others kept, accepted.
inline constexpr char kMessagesModeKeys[] =
    "<Enter>Pay within 7 days<Enter><Enter><Enter><Enter><Enter>Y";

// Keys that replace setbiz's directory path with `dir` and accept it: the first
// character typed replaces the first one, the rest are typed over, and the blanks after
// it are removed when the path is taken. A "/" at the end of a path of this machine is
// left off.
inline std::string DirectoryKeys(std::string dir) {
  if (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  return dir + std::string(11 > dir.size() ? 11 - dir.size() : 0, ' ') + "<Enter>";
}

// Record 1 of "terminal.dat": the company's first terminal.
inline std::string FirstTerminal() {
  return records::PadTo("SERVER", 12) + records::PadTo("Terminal Node No. 1", 26) + "1.1 Y" +
         std::string("\x01", 1) + std::string(13, '\0');
}

// One record of the other edition's "kemo.con": a company name and its data directory.
inline std::string KemoConRecord(std::string_view name, std::string_view data_directory) {
  return records::PadTo(name, 30) + records::PadTo(data_directory, 16) + std::string(8, '\0');
}

// A file's bytes, or a mark for no file.
inline constexpr char kNoFile[] = "(no file)";
inline std::string Content(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec) ? e2e::ReadBytes(path) : std::string(kNoFile);
}

// Every file and folder below some folders, each by its place there ("<label>/<path>"):
// each file's bytes, a mark for each folder. A terminal's record in a company's folder
// holds the id of its last save's pending changes, new at every save: only what it is
// counts.
using Tree = std::map<std::string, std::string>;
inline constexpr char kFolder[] = "(folder)";

// The folders, each with its label; the folders named in `left_out` at the top of each
// are left out (by default the harness's run files).
inline Tree TreeOf(const std::vector<std::pair<std::string, std::string>>& labelled,
                   const std::set<std::string>& left_out = {"run"}) {
  namespace fs = std::filesystem;
  Tree tree;
  for (const auto& [label, root] : labelled) {
    for (auto it = fs::recursive_directory_iterator(root); it != fs::end(it); ++it) {
      if (it.depth() == 0 && left_out.count(it->path().filename().string()) > 0) {
        it.disable_recursion_pending();
        continue;
      }
      std::string& held = tree[label + "/" + fs::relative(it->path(), root).string()];
      held = it->is_directory() ? std::string(kFolder) : e2e::ReadBytes(it->path().string());
      if (it->path().filename().string().starts_with("tfile.") && held.starts_with("TOKATFL3")) {
        held = "a terminal's record";
      }
      if (held.starts_with("TOKAVCH")) held = "a save's voucher";  // new ids at every save
    }
  }
  return tree;
}

// The places where two trees differ, each with what it holds in either.
inline std::string Differences(const Tree& now, const Tree& want) {
  const auto shown = [](const Tree& t, const std::string& place) {
    const auto it = t.find(place);
    return it == t.end() ? std::string(kNoFile) : "[" + it->second + "]";
  };
  std::set<std::string> places;
  for (const Tree* t : {&now, &want}) {
    for (const auto& entry : *t) places.insert(entry.first);
  }
  std::string out;
  for (const std::string& place : places) {
    if (shown(now, place) == shown(want, place)) continue;
    out += place + ": " + shown(now, place) + " where one installation leaves " +
           shown(want, place) + "\n";
  }
  return out;
}

}  // namespace setup_test
