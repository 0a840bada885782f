// A save that spans several groups of shared files and finishes exactly once, even when
// the terminal dies half way.
//
// Each group is all or nothing by itself (OpenGroup's journal). What ties the groups of
// one save together is a small journal of the terminal in the company's data directory
// (where every terminal that meets one of the save's groups reaches it) saying which
// stages have committed, with the number each was given. A stage's mark is written
// inside the stage's own group, the journal taking part as the group's last member like
// any other file (with its ".jnl" name beside it), so the mark commits with the stage's
// files or is rolled back with them, by whichever terminal meets the group first: after a
// kill the journal tells exactly which stages are in the files.
//
// Every terminal writes the data directory, so the journal alone proves nothing: what
// the save needs to be finished (the program's own bytes, the payload) is kept in the
// terminal's own folder, in the save's voucher, with a fresh id and one token per stage
// that nobody outside the folder knows. The journal holds the id, and each mark the token
// of its stage: a stage counts as done only when its mark carries that token, which
// nobody could have read before the stage's group committed. A journal the folder does
// not vouch for (no voucher, or another id) is never acted on: it is named in the
// damaged-file box and left as it is.
//
// The journal is named "j" + the program's name (up to 7 letters) + "." + terminal
// suffix (frame::Session::SaveJournalFile()), the voucher "v" + the same in the
// terminal's own directory (frame::Session::SaveVoucherFile()), so that each program of
// each terminal has its own (set-up gives every terminal of a company a suffix of its
// own). Formats (little-endian):
//   journal: magic "TOKASAV2", id length (4, always 16), id checksum (4), checksum of
//     these 16 bytes (4); the id; then one mark per stage done, in the order done: 'Y',
//     the stage's number, two zero bytes, the stage's value (4), the stage's token (8).
//     Marks are added at the end, so a group's rollback takes its mark away by cutting
//     the journal back.
//   voucher: magic "TOKAVCH1", the id (16), the company (a 2-byte length, then its data
//     directory's DOS path), kMaxStages tokens of 8 bytes, the payload length (4), the
//     payload; then the checksum of all before it (4).
//
// A program's save:
//   platform::StagedSave save(session.SaveJournalFile(), session.SaveVoucherFile());
//   save.Begin(payload);                       // flushed before the first stage
//   { platform::Group g = platform::OpenStage(save, {...the stage's files...});
//     ... write through g[0], g[1], ...
//     save.MarkDone(g, kStageDocket, number); }  // the group's end commits both
//   ... further stages, each skipped when save.Done(stage) ...
//   save.End();
// and at its next start, before its first screen:
//   if (save.Load()) { ...decode save.payload(), run the stages not Done, End... }
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/shared_file.h"

namespace platform {

class StagedSave {
 public:
  static constexpr int kMaxStages = 16;
  // The most a save may carry: far beyond any docket, return or payment, and small
  // enough to read whole. A journal longer than that with its marks is damaged.
  static constexpr uint64_t kMaxPayloadLength = 64 * 1024 * 1024;

  // `path` the journal, in the company's data directory; `voucher` the voucher, in the
  // terminal's own directory.
  StagedSave(std::string path, std::string voucher) : path_(std::move(path)), voucher_(std::move(voucher)) {}

  const std::string& path() const { return path_; }
  const std::string& voucher() const { return voucher_; }

  enum class Found {
    kNone,     // no save begun and not ended
    kOwn,      // a save of this terminal's, vouched for by its folder
    kForeign,  // a journal the folder does not vouch for: left as it is, nothing of it used
    kEnded,    // an installation that ended, but for its voucher's removal (End(true))
  };
  // Reads what a killed run left, after rolling back the group it died in (where no
  // other terminal has yet). kOwn: payload() and the stages hold what the save recorded.
  // A save torn while it was being begun is deleted (nothing of it was written), and so
  // is a voucher whose journal is gone (its save ended). A voucher of a save on another
  // company is left for a start on that company. Costs two failed stats when there is
  // nothing.
  Found Find();
  // What the last Find() (or Load()) found.
  Found found() const { return found_; }
  // Find(), a foreign journal named in the damaged-file box (one of an earlier build as
  // such); true for a save of this terminal's.
  bool Load();

  // Starts a save: the voucher holds `payload` and the journal no stage done, each
  // flushed to disk before this returns (the voucher first). A journal of an earlier save
  // of this terminal's (Find() kOwn) is deleted first, durably, so that a kill on the way
  // leaves that save, or none, or this one.
  void Begin(std::string payload);

  const std::string& payload() const { return payload_; }
  bool Done(int stage) const;
  int32_t Value(int stage) const;

  // The open that makes the journal a member of a stage's group (OpenStage puts it
  // last).
  OpenRequest Member() const;
  // Within a group from OpenStage: records `stage` as done with `value`; the mark
  // commits (or is rolled back) with the group.
  void MarkDone(Group& group, int stage, int32_t value = 0);
  // A stage that changes no shared file (the documents printed): recorded and flushed
  // at once.
  void MarkDone(int stage, int32_t value = 0);

  // The save is finished: the voucher is spent (its magic zeroed), flushed with the
  // files the save deleted in the terminal's directory; then the journal is deleted,
  // durably, then the voucher. A spent voucher finishes nothing: a journal found beside
  // it is of a save whose End was cut short, and is deleted unread.
  // An installation's end (`installation`) is told apart: its voucher, still whole, is
  // marked as ending before the journal goes, the journal's removal its last act, so
  // that a kill before it is finished by typing it again (the journal is there: kOwn),
  // and a kill after it (Find(): kEnded) leaves an installation that is whole, which the
  // installation typed again recognises as its own; a voucher of a save cut short as it
  // began is told from it. A copy of the journal put back later can only have the
  // installation finish again what it finished.
  void End(bool installation = false);

 private:
  struct Stage {
    bool done = false;
    int32_t value = 0;
  };
  static constexpr size_t kIdLength = 16;
  static constexpr size_t kTokenLength = 8;
  Found Read();
  void Clear();
  void Write(SharedFile& file, int stage, int32_t value);
  std::string Company() const;

  std::string path_;
  std::string voucher_;
  bool ending_ = false;
  Found found_ = Found::kNone;
  std::string id_;
  std::string tokens_;  // kMaxStages tokens of kTokenLength
  std::string payload_;
  Stage stages_[kMaxStages];
};

// OpenGroup of `requests` (in the global order) and, last, the save's journal.
Group OpenStage(StagedSave& save, std::vector<OpenRequest> requests);

}  // namespace platform
