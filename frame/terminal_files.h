// Changes to files of the terminal's own directory that a save of shared files decides
// (a docket line in the terminal's work file as its stock goes out; set-up's
// "termin.dat" with the terminal's new record): all or nothing with the shared files,
// though no group spans both kinds of place (platform/group_journal.h).
//
// The changes are written as a record of the terminal, "tfile." + suffix in the
// company's data directory, inside the save's own group of shared files: whoever meets
// that group cut short undoes the record with the rest. Once the group has committed,
// the changes are made in the terminal's files and flushed, and the record is deleted.
// A terminal killed between the two finds the record at the next start of any of its
// programs (FinishTerminalFiles) and makes the changes then: each is a write of given
// bytes at a given offset, so making one twice leaves what making it once leaves.
//
// Record (little-endian): magic "TOKATFL1", the change count (2); per change the file's
// name (a length byte, then the name: one of the terminal's set-up files or its work
// file, never a path), the offset (4), the length (4), a byte saying whether the file
// ends after the bytes (1), the bytes; then the checksum of all before it (4). A
// record found holding anything else is named in the damaged-file box and left. A record
// of an installation ("TOKATFL2", otherwise alike) is made only by the folder that holds
// its marker, "tfile." + suffix: the suffix an installation runs under may still be
// another terminal's.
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

  // For a save whose terminal suffix may not be its folder's own yet (an installation,
  // run under whatever suffix its launcher gives): marks this folder ("tfile." + suffix
  // in it, flushed) before the save's group, so that the record is made here only, never
  // in another terminal's folder on the same suffix. Finish takes the mark away.
  void MarkThisFolder();

  // The record as a member of the save's group of shared files (made by it).
  platform::OpenRequest Request() const;
  // Within that group: writes the record through `group[member]`.
  void Write(platform::Group& group, size_t member) const;
  // The record as the rider of a stock movement's group (Request and Write); this object
  // must outlive it.
  records::MovementRider Rider() const;
  // Once that group has ended: makes the changes the record holds in the terminal's
  // files, flushed, then deletes the record, durably (FinishTerminalFiles). Nothing when
  // the group wrote no record.
  void Finish() const;

 private:
  struct Item {
    std::string name;
    uint64_t offset;
    std::string bytes;
    bool ends;
  };
  std::string path_;
  std::string suffix_;
  std::vector<Item> items_;
  bool marked_ = false;
};

// At the start of a program of this terminal, once the company's data directory is
// known: makes the changes a save cut short left in the terminal's record, then deletes
// it. One failed stat when there is none.
void FinishTerminalFiles(const std::string& data_dir, std::string_view suffix);

}  // namespace frame
