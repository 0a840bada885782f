// A save that spans several groups of shared files and finishes exactly once, even when
// the terminal dies half way.
//
// Each group is all or nothing by itself (OpenGroup's journal). What ties the groups of
// one save together is a small journal of the terminal in the company's data directory
// (where every terminal that meets one of the save's groups reaches it): what the save
// needs to be finished (the program's own bytes, the payload) and which stages have
// committed with the number each was given. A stage's mark is written inside the
// stage's own group, the journal taking part as the group's last member like any other
// file (with its ".jnl" name beside it), so the mark commits with the stage's files or
// is rolled back with them, by whichever terminal meets the group first: after a kill
// the journal tells exactly which stages are in the files.
//
// The journal is named "j" + the program's name (up to 7 letters) + "." + terminal
// suffix (frame::Session::SaveJournalFile()), so that each program of each terminal has
// its own (set-up gives every terminal of a company a suffix of its own). Format
// (little-endian): magic "TOKASAVE", payload length (4), payload checksum (4), checksum
// of these 16 bytes (4); the payload; then one mark per stage done, in the order done:
// 'Y', the stage's number, two zero bytes, the stage's value (4). Marks are added at
// the end, so a group's rollback takes its mark away by cutting the journal back.
// Load rolls back a group of the journal cut short before it reads the marks.
//
// A program's save:
//   platform::StagedSave save(session.SaveJournalFile());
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

  explicit StagedSave(std::string path) : path_(std::move(path)) {}

  const std::string& path() const { return path_; }

  // Reads the journal a killed run left, after rolling back the group it died in (where
  // no other terminal has yet).
  // True when a save was begun and not ended: payload() and the stages then hold what
  // it recorded. A journal torn while it was being begun is deleted (nothing of its
  // save was written). Costs one failed stat when there is no journal.
  bool Load();

  // Starts a save: the journal holds `payload` and no stage done, flushed to disk
  // before this returns.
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

  // The save is finished: the journal is deleted. Files the save deleted before are
  // gone for good before the journal goes (a flush of the journal's directory), and the
  // journal's deletion is flushed too.
  void End();

 private:
  struct Stage {
    bool done = false;
    int32_t value = 0;
  };
  bool Read();
  void Write(SharedFile& file, int stage, int32_t value);

  std::string path_;
  std::string payload_;
  Stage stages_[kMaxStages];
};

// OpenGroup of `requests` (in the global order) and, last, the save's journal.
Group OpenStage(StagedSave& save, std::vector<OpenRequest> requests);

}  // namespace platform
