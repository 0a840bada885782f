// The rollback journal of a group of shared files: what makes a group that writes all
// or nothing across a killed terminal or a power cut.
//
// Before the group changes a byte of a file it holds, the journal keeps what undoes the
// change: each file's length when the group began writing, and the original bytes of
// every range written in place below that length (appends need nothing more). The
// journal is flushed to disk before the change. The group's end flushes the files it
// changed and then spoils the journal's magic: that flushed overwrite is the commit.
//
// Terminals of one shop may reach the shop's drive at different places (another
// machine's mount point, a link, a copy restored from a backup), so a journal never
// names a file by its path on the machine that wrote it. It names each file by its place
// under one of the places every terminal resolves for itself (SetJournalRoots):
//   "D" + path   a file of the company's data directory (from "menu.con" and the drive
//                root; for a set-up program, the company directory it works on);
//   "T" + path   a file of the terminal's own directory (its current directory);
//   "R" + path   one of the set-up programs' own files on the drive (as registered,
//                AddJournalDriveFile), under the drive root.
// The path is relative, with no empty, "." or ".." part. Nothing outside these places
// can be named, so a group refuses (kErrPathAccess, before anything is written) to
// journal a file that lies elsewhere. A process that never set its places (a tool or a
// test) names files by their paths as they stand, after "D".
// A group's files are all of one kind: the shop's shared places ("D" and "R"), which
// every terminal of the shop reaches, or the terminal's own directory ("T"), which only
// that terminal reaches. So whichever terminal meets a hot group can always undo all of
// it; a group of both kinds is refused as a file outside the places. (A save that
// changes both commits its shared part first, with what the terminal's files must
// become in a shared file of that terminal: frame/terminal_files.h.)
//
// Files on disk, for a group whose first file with write access is L and whose other
// files with write access are M1, M2, ...:
//   L + ".jnl"   the journal: header (magic "TOKAJNL4", a 16-byte id unique to the group,
//                the member count, per member its name as above (a 2-byte length whose
//                bit 0x4000 marks a file that was there before the group opened it, bit
//                0x8000 never set, then the name) and original length, a checksum), then
//                undo records (member, offset, length, the original bytes, a checksum of
//                8-byte words in four lanes). A torn last record is ignored: the write it
//                protects was never made, since every record is flushed first. Journals
//                of earlier builds ("TOKAJNL1" to "TOKAJNL3", pointers "TOKAJPT1") may
//                name places another terminal cannot reach: none is undone, each is named
//                in the box as an earlier build's (Damage::kEarlierBuild); another digit
//                is no build's, damaged.
//   Mi + ".jnl"  the same journal under a second name (a hard link), made with the
//                journal before the group's first change; where the file system
//                cannot link, a pointer instead: magic "TOKAJPT2", the group's id and
//                the journal's name (L's name + ".jnl", as above), a checksum. Every file
//                a group may change has a ".jnl" beside it until the commit, so an opener
//                of any of them finds the journal with one look ("no journal" is one
//                failed stat).
// A second name and a pointer are known by what they hold (the journal's header past its
// magic, or the group's id and the journal's name), never by device and inode numbers,
// which a copy and some network file systems do not keep: a group copied hot, its second
// names become copies, rolls back as it would have where it was. A copy's names are
// files of their own, so a rollback cut short there leaves them apart: the journal's own
// name spoilt, or torn in its magic, while the others are whole, some of them gone.
// Beginning costs one flush of the journal and one of each directory that gained a
// name; each undo record one flush; the commit one flush per changed file and one of
// the spoilt journal. The names go after the commit without a flush: one that comes
// back after a power cut names a spoilt journal, which protects nothing and is deleted.
// The owner holds its journal (and pointers) open denying reads and writes until the
// commit, so an opener that can open one knows the owner is gone: the journal is hot.
// What an opener finds is input: any terminal can write the directories these files lie
// in. So the opener acts on a hot journal only where every file it would touch is the
// group's beyond doubt, and otherwise names the journal (or pointer) it found in a
// damaged-file box (kErrFileDamaged) and leaves everything as it is:
//   - what stands at a ".jnl" name is a plain file (never a link, folder or FIFO), and
//     a name the file system cannot look at is named as that ".jnl" name;
//   - every name in the header and in a pointer resolves under this terminal's own
//     places, all of one kind, and there is already the one path the file system
//     resolves it to (no link in its folders); a pointer names the journal of its id;
//   - the journal lies beside its first member (its own name); every member is a plain
//     file or gone; none is a journal (no ".jnl" name, no journal's header in it), none
//     is named twice, none is held open by the opener's own process; and the file
//     opened is among the members;
//   - every whole undo record fits its member: the member is in the header, and its
//     bytes lie below the member's original length;
//   - where the file system tells that two members are one file, or a member holds
//     the journal's header, the journal is refused; a member that the rollback finds
//     held, and that opens once the rollback lets go of its other members, is one file
//     twice, refused too (no inode number is needed to tell);
//   - a file of the terminal's directory that another program holds (a terminal's work
//     file, held for its whole run) is not waited for.
// A hot journal that lacks a name its header promises (a member's ".jnl" holding its
// header, or a pointer with the group's id) was cut short in its set-up, before any
// change: its names that are provably its own are deleted, and no member is taken.
// Otherwise the opener takes every member denying writes, puts the original bytes back,
// cuts each file to its original length (removes a file the group created; one that was
// there empty stays, empty), flushes, spoils the journal under its own name and deletes
// its other names, then its own. A pointer whose journal is missing or of another group
// is stale: the name found is deleted, never the file a pointer names. A journal spoilt
// under its own name (where the opener finds it, or under the name found) was committed
// or rolled back: every name of it (each member's ".jnl" holding its header, spoilt or
// whole, or a pointer of its group) is stale and deleted, its own name last; a name
// found spoilt beside its own name whole is no name of it, damaged. Journals are read a
// piece at a time: however long one is, recovery holds no more than a megabyte of it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/files.h"

namespace platform {

class File;
struct OpenRequest;

inline constexpr char kJournalSuffix[] = ".jnl";

// The places of this terminal that a journal may name files in (see above), each a
// directory as this terminal reaches it.
struct JournalRoots {
  std::string data_dir;      // the company's data directory; empty when none (yet)
  std::string terminal_dir;  // the terminal's own directory
  std::string drive_root;    // where the shop's drive is reached
  // The set-up programs' own files on the drive: paths below drive_root.
  std::vector<std::string> drive_files;
};
// Sets this terminal's places, once at its start (frame's start-up).
void SetJournalRoots(JournalRoots roots);
// A set-up program's company directory, once it is known.
void SetJournalDataDirectory(const std::string& dir);
// A set-up program's own file on the drive.
void AddJournalDriveFile(const std::string& path);
// Back to a process that set no places (tests).
void ForgetJournalRootsForTest();
class GroupJournal {
 public:
  // A journal for a group opened from `requests` (in group order), whose files are
  // `opened` (one per request, null where not open); nothing is written until the
  // first change. `files` is the file system the group's files were opened in.
  // `existed` says per request whether the file was there before the group opened it
  // (true where not given): a rollback removes only a file the group made.
  GroupJournal(FileSystem* files, const std::vector<OpenRequest>& requests,
               std::vector<File*> opened, std::vector<bool> existed = {});
  ~GroupJournal();
  GroupJournal(const GroupJournal&) = delete;
  GroupJournal& operator=(const GroupJournal&) = delete;

  // Called before member `member` (index into the requests) writes `size` bytes at
  // `offset`, or with `truncate` is cut to length `offset`: starts the journal on the
  // first change, keeps the original bytes the change would lose, and flushes them.
  // Returns a run-error number (0 when the change may go ahead).
  int BeforeChange(size_t member, uint64_t offset, uint64_t size, bool truncate);

  // A write of member `member` (`file`) of `data` at `offset`, made by the group in a
  // batch: the original bytes it would lose are kept in the journal without a flush,
  // and the write is held back until Settle, which flushes the records of the whole
  // batch once and then makes its writes. `was`, when not empty, is what the file holds
  // at `offset` now (read by the caller), so the journal need not read it again.
  // Returns a run-error number.
  int Write(size_t member, File* file, uint64_t offset, std::span<const uint8_t> data,
            std::span<const uint8_t> was = {});
  // As Write, holding `data` itself back rather than a copy (a large block read and
  // written whole). `was` may lie inside `data`.
  int Write(size_t member, File* file, uint64_t offset, std::vector<uint8_t>&& data,
            std::span<const uint8_t> was = {});
  // Keeps `was`, which the caller has just read at `offset` of member `member`, as the
  // original bytes there (where not kept already), without a flush: a write over them
  // later in the group needs no record of its own. Starts the journal if need be.
  // Returns a run-error number.
  int KeepRead(size_t member, uint64_t offset, std::span<const uint8_t> was);
  // Flushes what the journal holds unflushed (with the names of a journal just begun
  // and their directories), then makes the writes held back, in the order they were
  // asked. Called before anything of the group is read, sized, cut, flushed or
  // committed. Returns a run-error number; called again, it goes on where it stopped.
  int Settle();

  // The length member `member` has with the writes held back for it: `on_disk` (its
  // length in the file system now) or the end of the furthest held write, whichever is
  // greater; held writes only ever overwrite or extend. False when another group of
  // this process holds writes back too (one of them may be to the same file): the
  // caller settles every group first.
  bool LengthWithHeldWrites(size_t member, uint64_t on_disk, uint64_t* length) const;

  // Whether anything was changed (the journal exists).
  bool started() const { return journal_ != nullptr; }
  // Where the journal is (or will be) written.
  const std::string& path() const { return journal_path_; }
  // Whether member `member` was changed (only those need flushing before the commit).
  bool changed(size_t member) const {
    return member < members_.size() && members_[member].changed;
  }

  // The commit, once every changed member is flushed: spoils the journal and flushes
  // that, then deletes its names. Returns a run-error number.
  int Commit();
  // Closes the journal without committing: it stays hot, for the next opener to roll
  // back (a group ended by an error or killed half way).
  void Abandon();

 private:
  struct Member {
    std::string path;  // absolute where the current directory is known
    std::string name;  // as stored in the journal; empty when it lies in no place
    File* file = nullptr;
    bool writable = false;
    bool existed = true;   // there before the group opened it
    bool named = false;    // has its ".jnl" (the journal's own member from the start)
    bool changed = false;
    uint64_t original_length = 0;
    std::vector<std::pair<uint64_t, uint64_t>> saved;  // [from, to) kept already
  };
  struct HeldWrite {
    size_t member;
    File* file;
    uint64_t offset;
    std::vector<uint8_t> data;
  };
  int Start();
  int MakeName(Member& m);
  // Keeps the original bytes of [from, to) not kept yet, without a flush. `was` holds
  // the file's bytes from `was_at` on, where the caller has them.
  int Keep(Member& m, size_t index, uint64_t from, uint64_t to, uint64_t was_at = 0,
           std::span<const uint8_t> was = {});
  int KeepBeforeWrite(size_t member, uint64_t offset, uint64_t size, bool truncate,
                      std::span<const uint8_t> was);
  // Writes one undo record of `bytes`, the original bytes at `offset` of the member
  // numbered `index` in the header, at the journal's end (not flushed).
  int AddRecord(size_t index, uint64_t offset, std::span<const uint8_t> bytes);
  // Before a write of `size` bytes at `offset` is held back: makes a batch grown large
  // first, then keeps the originals the write would lose.
  int KeepBeforeHold(size_t member, uint64_t offset, uint64_t size, std::span<const uint8_t> was);
  // Holds `data` back until Settle (its originals kept already).
  void Hold(size_t member, File* file, uint64_t offset, std::vector<uint8_t>&& data);

  FileSystem* files_;
  std::vector<Member> members_;
  std::string journal_path_;
  std::string journal_name_;  // the journal's own name (the first member's + ".jnl")
  std::string id_;
  std::unique_ptr<File> journal_;
  std::vector<std::unique_ptr<File>> pointers_;  // held, like the journal, until the commit
  uint64_t journal_size_ = 0;
  bool unflushed_ = false;                 // records (or a new journal) not flushed yet
  std::vector<std::string> directories_;  // to flush with the journal just begun
  std::vector<HeldWrite> held_;            // writes waiting for the flush, in order
  size_t held_done_ = 0;                   // of held_, made already
  size_t held_bytes_ = 0;
};

// Settles every group of this process that holds writes back (GroupJournal::Settle),
// so that whatever this process reads next, through any file, sees them. Returns a
// run-error number.
int SettleHeldWrites();

// Looks for a journal beside `path` (path + ".jnl") and rolls it back when it is hot.
// Returns 0 when there is none, when it is not hot (its owner still runs), or when it
// was rolled back; kErrBusy when a file the rollback needs is held by someone else;
// another run-error number when the rollback failed.
int RecoverHotJournal(FileSystem& files, const std::string& path);

// Runs `jobs` at once, each on a thread of its own (the first on this one), and returns
// the first nonzero result in the order of the jobs (0 when all succeeded). Flushes of
// several files issued together cost the disk little more than one: they are merged
// while they wait for it.
int RunTogether(const std::vector<std::function<int()>>& jobs);

// 16 bytes no other id made on any terminal is like: a group's id, or a save's.
std::string NewUniqueId();
// 16 bytes from the kernel's random source, which nobody can guess from what they see
// on disk: what proves a save a terminal's own until its commit shows it.
std::string NewSecret();

// Whether `data` ends in the checksum of what precedes it (FNV-1a, 32 bits). Shared by
// the journals of groups and of multi-stage saves.
uint32_t JournalChecksum(const uint8_t* data, size_t size);
// The checksum that ends an undo record: of its 16-byte head (member, offset, length)
// and its `size` bytes of data.
uint32_t UndoRecordChecksum(const uint8_t* head, const uint8_t* data, size_t size);

}  // namespace platform
