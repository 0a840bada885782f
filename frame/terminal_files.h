// Changes to files of the terminal's own directory that a save of shared files decides
// (a docket line in the terminal's work file as its stock goes out; set-up's
// "termin.dat" with the terminal's new record): all or nothing with the shared files,
// though no group spans both kinds of place (platform/group_journal.h).
//
// Every terminal writes the data directory, so nothing there may tell a terminal what
// to write in its own folder. The changes are kept in the terminal's own folder, and
// the shared group carries only a mark of them:
//   - the terminal's pending changes, "tfile." + suffix in its own directory: written
//     inside the save's group and flushed with its files, before the commit;
//   - the terminal's record, "tfile." + suffix in the company's data directory, a member
//     of the save's group: the save writes the id of its pending changes there, so the
//     id is in the record exactly when the save committed (whoever meets the group cut
//     short undoes it with the rest). The record stays from one save to the next.
// Once the group has committed, the changes are made in the terminal's files, flushed,
// and the pending changes deleted, durably. A terminal killed before that finds its
// pending changes at the next start of any of its programs (FinishTerminalFiles) and
// makes them when the record holds their id (each is a write of given bytes at a given
// offset, so making one twice leaves what making it once leaves), or drops them when
// the record is still as it was before the save (the save was undone). A record that is
// neither, or holds anything but a record, is named in the damaged-file box and left,
// and so are pending changes that reach beyond what the terminal's saves write (the
// set-up's small files whole, the business names of "menu.con"'s companies, whole lines
// of the docket work file). Pending changes cut short while they were written belong to
// a save that never committed: they are deleted. Pending changes name the company of
// their save (its data directory's DOS path on the drive): a start on another company
// leaves them for one on theirs (an installation cut short, its folder then started on
// the company it had). A record an earlier build left with a save cut short after its
// commit (the changes in the record itself: "TOKATFL1", or an installation's "TOKATFL2"
// made only in the folder holding its empty marker, "tfile." + suffix there), whole by
// its layout and within what the terminal's saves write, is named in the box as of an
// earlier build and left, with the folder (its marker too) as it is: only that build
// makes it.
//
// Record (little-endian): magic "TOKATFL3", the id (16), the checksum of all before it
// (4). Pending changes: magic "TOKATFP1", the id (16), the company (a 2-byte length,
// then the DOS path), the record as it was before the
// save (a 2-byte length, 0xFFFF for none, then the bytes), the change count (2); per
// change the file's name (a length byte, then the name, never a path), the offset (4),
// the length (4), a byte saying whether the file ends after the bytes (1), the bytes;
// then the checksum of all before it (4).
//
//   frame::TerminalFiles later(session.data_dir, session.launch.terminal_suffix);
//   later.Replace(records::kTerminDat, text);
//   requests.push_back(later.Request());
//   platform::Group g = platform::OpenGroup(requests);
//   ... the shared files ...; later.Write(g, requests.size() - 1);
//   g.Release();
//   later.Finish();
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/shared_file.h"
#include "records/stock_movement.h"

namespace frame {

// A docket's work file on the terminal: this + suffix, in its own directory.
inline constexpr std::string_view kDocketWorkFilePrefix = "invoi.";

class TerminalFiles {
 public:
  TerminalFiles(const std::string& data_dir, std::string_view suffix);

  // `bytes` to be written at `offset` of the terminal's file `name`; with `ends` the
  // file ends after them (an empty `bytes` cuts it there).
  void Change(std::string name, uint64_t offset, std::string bytes, bool ends);
  // The whole of `name` to be `bytes`.
  void Replace(std::string name, std::string bytes) { Change(std::move(name), 0, std::move(bytes), true); }

  // The record as a member of the save's group of shared files (made by it). Reads the
  // record as it stands, before the group: only this terminal's saves write it.
  platform::OpenRequest Request();
  // Within that group: keeps the changes in the terminal's folder, to be flushed with
  // the group's files, and writes their id into the record through `group[member]`.
  void Write(platform::Group& group, size_t member);
  // The record as the rider of a stock movement's group (Request and Write); this object
  // must outlive it.
  records::MovementRider Rider();
  // Once that group has ended: makes the changes in the terminal's files, flushed, and
  // deletes the pending changes, durably (as FinishTerminalFiles). Nothing when the
  // group wrote no record.
  void Finish();

 private:
  struct Item {
    std::string name;
    uint64_t offset;
    std::string bytes;
    bool ends;
  };
  std::string data_dir_;
  std::string path_;
  std::string suffix_;
  std::vector<Item> items_;
  bool had_record_ = false;
  std::string record_before_;
  bool written_ = false;
  platform::SharedFile pending_;
};

// At the start of a program of this terminal, once the company's data directory is
// known: finishes or drops the changes a save cut short left pending (see above), and
// names in the damaged-file box a record of the terminal that is no record. A look for
// the pending changes, and a read of the record's few bytes where it is there.
void FinishTerminalFiles(const std::string& data_dir, std::string_view suffix);

// The names of the terminal's files that its pending changes ("tfile." + `suffix` in its
// own directory) would change, in their order: what a look at the folder tells of the
// save that left them (an installation's write "toka.bac"). None when there are none,
// or they are no whole pending changes (cut short while written, longer than any, no
// plain file). Nothing is made, dropped or reported.
std::vector<std::string> PendingChangeNames(std::string_view suffix);

}  // namespace frame
