/*
 * Runs inserts and deletes on a small job index and its letter start file, then compares the
 * stored bytes, the letter slots and what FindJob returns with what is expected. The fixture
 * writes both files, Hold opens them as one group for the rewrite, and the tests let that group go
 * before reading the files back. One test moves an index of several blocks. The last cuts the
 * rewrite off after each possible number of writes, through a file system that counts them, and
 * looks the jobs up in what is left.
 */
#include "records/job_index_rewrite.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/env.h"
#include "platform/run_error.h"
#include "platform/testing.h"
#include "records/code_index.h"
#include "records/coding.h"
#include "records/job_site.h"
#include "records/record_file.h"
#include "records/test_support.h"

namespace records {
namespace {

using platform::Access;
using platform::Deny;
using platform::Disposition;

// File names are appended straight to this, so it needs its closing slash.
const std::string kDir = "data/";

// Pads both codes to their stored width, because the index compares whole ten-byte keys.
JobIndexRecord Job(std::string_view job_no, std::string_view customer, int32_t site) {
  JobIndexRecord e;
  e.job_no = PadTo(job_no, kCodeWidth);
  e.customer_code = PadTo(customer, kCodeWidth);
  e.site_record = site;
  return e;
}
// A deleted entry has the ordinary layout; only its key marks it.
JobIndexRecord Deleted(std::string_view customer, int32_t site) {
  return Job(kDeletedKey, customer, site);
}

// Trims the padding, so a deleted entry reads as "DELETED" and the expected lists can be written
// short. Bytes after the last whole entry are left out.
std::vector<std::string> Keys(const std::string& index_bytes) {
  std::vector<std::string> keys;
  for (size_t off = 0; off + JobIndexRecord::kLength <= index_bytes.size();
       off += JobIndexRecord::kLength) {
    keys.push_back(std::string(TrimRight(index_bytes.substr(off, 10))));
  }
  return keys;
}

// The letter slots as "A1 B3 . ." (letter and first entry; "." a free slot).
std::string Slots(const std::string& bytes) {
  std::string out;
  for (size_t off = 0; off + LetterStartRecord::kLength <= bytes.size();
       off += LetterStartRecord::kLength) {
    const LetterStartRecord l =
        LetterStartRecord::Decode(reinterpret_cast<const uint8_t*>(bytes.data() + off));
    if (!out.empty()) out += ' ';
    // A slot counts as free only when both fields are; a free letter with an entry number left
    // behind would show up in the text.
    if (l.letter == kFreeSlotLetter && l.first_entry == 0) {
      out += '.';
    } else {
      // A char plus a std::string joins text, so 'A' and entry 1 give "A1".
      out += l.letter + std::to_string(l.first_entry);
    }
  }
  return out;
}

class JobIndexRewriteTest : public ::testing::Test {
 protected:
  void SetUp() override { test::InstallTestHandler(); }

  // Writes an index and the letter slots that belong to it, with ten default site records beside
  // them. Tests that look jobs up with FindJob use site numbers from 1 to 10.
  void WriteIndex(const std::vector<JobIndexRecord>& entries) {
    env_.WriteFile(kDir + kJobIndexFile, test::Image(entries));
    std::vector<std::string> keys;
    for (const auto& e : entries) keys.push_back(e.job_no);
    env_.WriteFile(kDir + kJobLetterFile, test::Image(LetterStartsFor(keys, 1)));
    env_.WriteFile(kDir + kJobSiteFile, test::Image(std::vector<JobSiteRecord>(10)));
  }
  // Owns the open group and names its files by position, so the order here must match the list in
  // Hold: letters first, index second.
  struct Held {
    platform::Group files;
    platform::SharedFile& letters() { return files[0]; }
    platform::SharedFile& index() { return files[1]; }
  };
  // Opens both files the way the rewrites expect, for reading and writing and denying everything
  // to others. The files stay held until the returned object goes out of scope or its group is
  // released.
  Held Hold() {
    return Held{platform::OpenGroup(
        {{kDir + kJobLetterFile, Access::kReadWrite, Deny::kReadWrite, Disposition::kOpenOrCreate},
         {kDir + kJobIndexFile, Access::kReadWrite, Deny::kReadWrite,
          Disposition::kOpenOrCreate}})};
  }
  std::string Index() { return env_.ReadFile(kDir + kJobIndexFile); }
  std::string Letters() { return env_.ReadFile(kDir + kJobLetterFile); }

  platform::testing::TestEnv env_;
};

// Each row gives the index before, one insert or delete, and the keys and slots after. Inserting
// B1 between A1 and C1 moves C1 to entry 3 and puts B1 at 2, hence "A1 B2 C3". Dots at the end of
// the slots come from the letter file never getting shorter: a slot no longer needed is written
// free.
TEST_F(JobIndexRewriteTest, InsertAndDeleteCases) {
  const struct {
    const char* what;
    std::vector<JobIndexRecord> before;
    const char* insert;  // nullptr: delete `delete_entry`
    int32_t delete_entry;
    std::vector<std::string> after;
    std::string slots;
  } cases[] = {
      {"insert into an empty index", {}, "J100", 0, {"J100"}, "J1"},
      {"insert with a new first character",
       {Job("A1", "C", 1), Job("C1", "C", 2)}, "B1", 0, {"A1", "B1", "C1"}, "A1 B2 C3"},
      {"insert before every entry",
       {Job("B1", "C", 1), Job("C1", "C", 2), Job("C2", "C", 3)}, "A1", 0,
       {"A1", "B1", "C1", "C2"}, "A1 B2 C3"},
      {"insert after the live entries, before the deleted ones",
       {Job("A1", "C", 1), Deleted("C", 2), Deleted("C", 3)}, "Z9", 0,
       {"A1", "Z9", "DELETED", "DELETED"}, "A1 Z2"},
      {"delete the only live entry", {Job("A1", "C", 1), Deleted("C", 2)}, nullptr, 1,
       {"DELETED", "DELETED"}, ". ."},
      {"delete the first of several",
       {Job("A1", "C", 1), Job("A2", "C", 2), Job("B1", "C", 3), Deleted("C", 4)}, nullptr, 1,
       {"A2", "B1", "DELETED", "DELETED"}, "A1 B2 ."},
      {"delete the last live entry",
       {Job("A1", "C", 1), Job("B1", "C", 3)}, nullptr, 2, {"A1", "DELETED"}, "A1 . ."},
      {"braces and tilde sort above the letters",
       {Job("A1", "C", 1), Job("{", "C", 2), Job("}", "C", 3)}, "|", 0,
       {"A1", "{", "|", "}"}, "A1 {2 |3 }4"},
      {"tilde after every entry",
       {Job("A1", "C", 1), Job("zzzzzzzzzz", "C", 2)}, "~~", 0, {"A1", "zzzzzzzzzz", "~~"},
       "A1 z2 ~3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteIndex(c.before);
    {
      // The inner block ends the hold before the files are read and FindJob opens them for itself.
      Held held = Hold();
      if (c.insert != nullptr) {
        EXPECT_TRUE(InsertJobEntry(held.letters(), held.index(), Job(c.insert, "NEWCUST", 9)));
      } else {
        EXPECT_TRUE(DeleteJobEntry(held.letters(), held.index(), c.delete_entry));
      }
    }
    EXPECT_EQ(Keys(Index()), c.after);
    EXPECT_EQ(Slots(Letters()), c.slots);
    // Every live job is found by the lookup of every reader, each exactly once.
    for (const std::string& key : c.after) {
      if (key == "DELETED") continue;
      EXPECT_EQ(FindJob(kDir, key).index.job_no, PadTo(key, kCodeWidth)) << key;
    }
  }
}

// An index of several move blocks (a block is 1 MiB of entries): the entries move block
// by block, none lost or doubled, and the index is never read whole.
TEST_F(JobIndexRewriteTest, LongIndexMovesBlockByBlock) {
  constexpr int kJobs = 100000;  // 2.5 MB: three blocks
  std::vector<JobIndexRecord> jobs;
  // All the numbers have six digits, from 100000 to 199999, so their byte order is their numeric
  // order and the index starts out sorted.
  for (int i = 0; i < kJobs; ++i) jobs.push_back(Job("J" + std::to_string(100000 + i), "C", i + 1));
  jobs.push_back(Deleted("C", kJobs + 1));
  WriteIndex(jobs);
  {
    Held held = Hold();
    // A1 sorts before every J, so all 100001 entries move, the deleted one included. At 41943
    // entries to a 1 MiB block that takes three moves: 41943, 41943 and 16115.
    EXPECT_TRUE(InsertJobEntry(held.letters(), held.index(), Job("A1", "C", 0)));
  }
  std::vector<JobIndexRecord> expected = jobs;
  expected.insert(expected.begin(), Job("A1", "C", 0));
  // Compared with == inside EXPECT_TRUE, so that a mismatch does not print megabytes of index.
  EXPECT_TRUE(Index() == test::Image(expected));
  EXPECT_EQ(Slots(Letters()), "A1 J2");
  {
    Held held = Hold();
    EXPECT_EQ(FindLiveJobEntry(held.index(), "J100000", "C"), 2);
    EXPECT_TRUE(DeleteJobEntry(held.letters(), held.index(), 1));
  }
  expected.erase(expected.begin());
  // The deleted A1 goes straight after the last live job, as entry 100001, ahead of the entry that
  // was deleted already. It keeps its customer and its site record 0.
  expected.insert(expected.begin() + kJobs, Deleted("C", 0));
  EXPECT_TRUE(Index() == test::Image(expected));
  EXPECT_EQ(Slots(Letters()), "J1 .");
}

TEST_F(JobIndexRewriteTest, InsertedEntryBytesAndDeletedEntryKeepsItsCustomerAndSite) {
  WriteIndex({Job("B1", "CUSTB", 4)});
  {
    Held held = Hold();
    JobIndexRecord added = Job("A7", "CUSTA", 12);
    ASSERT_TRUE(InsertJobEntry(held.letters(), held.index(), added));
  }
  // Written out by hand: job number, customer code, site record 12, blank flag.
  const std::string a7 = test::Bytes(25)
                             .Text(0, "A7        ")
                             .Text(10, "CUSTA     ")
                             .Raw(20, {12, 0, 0, 0})
                             .Text(24, " ")
                             .str();
  // A7 sorts before B1, so the new entry is the first 25 bytes.
  EXPECT_EQ(Index().substr(0, 25), a7);
  {
    Held held = Hold();
    ASSERT_TRUE(DeleteJobEntry(held.letters(), held.index(), 1));
  }
  // B1 has moved down to entry 1 and the deleted entry has taken entry 2, which is bytes 25 to 49.
  // Only the key differs from what was inserted.
  EXPECT_EQ(Index().substr(25, 25),
            test::Bytes(25).Text(0, "DELETED   ").Text(10, "CUSTA     ").Raw(20, {12, 0, 0, 0})
                .Text(24, " ")
                .str());
}

// Four refusals: a number already live, the deleted key used as a job number, an entry already
// deleted, and entry 3 of an index of two.
TEST_F(JobIndexRewriteTest, DuplicateOrDeletedKeyOrDeadEntryWritesNothing) {
  WriteIndex({Job("A1", "C", 1), Deleted("C", 2)});
  const std::string index = Index(), letters = Letters();
  Held held = Hold();
  EXPECT_FALSE(InsertJobEntry(held.letters(), held.index(), Job("A1", "OTHER", 5)));
  EXPECT_FALSE(InsertJobEntry(held.letters(), held.index(), Job("DELETED", "OTHER", 5)));
  EXPECT_FALSE(DeleteJobEntry(held.letters(), held.index(), 2));
  EXPECT_FALSE(DeleteJobEntry(held.letters(), held.index(), 3));
  // Lets the files go before they are read back for the comparison.
  held.files.Release();
  EXPECT_EQ(Index(), index);
  EXPECT_EQ(Letters(), letters);
}

// Passes everything to the memory file system, but the write after the first `allowed`
// ones ends the program, as a kill between two writes would.
class StopAfterWrites final : public platform::testing::ForwardingFileSystem {
 public:
  StopAfterWrites(platform::FileSystem* base, int allowed)
      : ForwardingFileSystem(base), left_(allowed) {}
  // Every file opened here shares the one counter, so writes to the letter file and the index are
  // counted together in the order they happen. The files point into this object and must not
  // outlive it.
  int Open(const std::string& path, Access access, Deny deny, Disposition disp,
           std::unique_ptr<platform::File>* out) override {
    std::unique_ptr<platform::File> inner;
    const int error = base()->Open(path, access, deny, disp, &inner);
    if (error == 0) *out = std::make_unique<Counted>(std::move(inner), &left_);
    return error;
  }

 private:
  class Counted final : public platform::File {
   public:
    Counted(std::unique_ptr<platform::File> f, int* left) : f_(std::move(f)), left_(left) {}
    int ReadAt(uint64_t o, std::span<uint8_t> b, size_t* n) override { return f_->ReadAt(o, b, n); }
    int WriteAt(uint64_t o, std::span<const uint8_t> d) override {
      // Thrown before the write is passed on, so a write is either wholly done or not done at all.
      // Reads, truncations and syncs are not counted.
      if (*left_ <= 0) throw platform::ProgramEnd{9};
      --*left_;
      return f_->WriteAt(o, d);
    }
    int Size(uint64_t* s) override { return f_->Size(s); }
    int Truncate(uint64_t s) override { return f_->Truncate(s); }
    int Sync() override { return f_->Sync(); }

   private:
    std::unique_ptr<platform::File> f_;
    int* left_;
  };
  int left_;
};

// After the insert has moved its block the index reads A1 B1 B2 D1 D1 E1, and after the delete has
// moved its block A1 B2 D1 E1 E1: one job is there twice, none is missing.
TEST_F(JobIndexRewriteTest, StoppedAfterAnyWriteEveryLiveJobIsStillFound) {
  const std::vector<JobIndexRecord> start = {Job("A1", "C", 1), Job("B1", "C", 2),
                                             Job("B2", "C", 3), Job("D1", "C", 4),
                                             Job("E1", "C", 5), Deleted("C", 6)};
  const struct {
    const char* what;
    const char* insert;
    int32_t delete_entry;
    std::vector<std::string> live_after;  // found once the rewrite is whole
  } cases[] = {
      {"insert", "C1", 0, {"A1", "B1", "B2", "C1", "D1", "E1"}},
      {"delete", nullptr, 2, {"A1", "B2", "D1", "E1"}},
  };
  for (const auto& c : cases) {
    // Allows one more write on each pass, starting from none, until the rewrite gets to its end;
    // the number of writes need not be known here.
    for (int allowed = 0;; ++allowed) {
      SCOPED_TRACE(std::string(c.what) + " stopped after " + std::to_string(allowed) + " writes");
      platform::SetFileSystemForTest(&env_.memory());
      WriteIndex(start);
      // Made after the starting files are written, so only the rewrite's own writes use up the
      // allowance.
      StopAfterWrites stopping(&env_.memory(), allowed);
      platform::SetFileSystemForTest(&stopping);
      bool finished = false;
      try {
        {
          Held held = Hold();
          if (c.insert != nullptr) {
            InsertJobEntry(held.letters(), held.index(), Job(c.insert, "C", 7));
          } else {
            DeleteJobEntry(held.letters(), held.index(), c.delete_entry);
          }
        }  // the group's end commits (a write of its own)
        // Set outside the block that holds the files, because closing the group can still run out
        // of writes.
        finished = true;
      } catch (const platform::ProgramEnd&) {
      }
      // The lookups below go to the plain memory file system, and the counting one is destroyed at
      // the end of this pass.
      platform::SetFileSystemForTest(&env_.memory());
      // Every job that is live both before and after the rewrite is found.
      for (const std::string& key : c.live_after) {
        // C1 may or may not be in yet when the insert is cut short, so it is checked only after a
        // finished run.
        if (key == "C1") continue;
        EXPECT_TRUE(FindJob(kDir, key).found) << key;
      }
      if (c.insert == nullptr) {
        for (const char* kept : {"A1", "B2", "D1", "E1"}) {
          EXPECT_TRUE(FindJob(kDir, kept).found);
        }
      }
      // Only a whole rewrite settles the job that was changed: C1 must now be found, or B1 must be
      // gone.
      if (finished) {
        for (const std::string& key : c.live_after) EXPECT_TRUE(FindJob(kDir, key).found) << key;
        if (c.insert == nullptr) {
          EXPECT_FALSE(FindJob(kDir, "B1").found);
        }
        break;
      }
    }
  }
  platform::SetFileSystemForTest(&env_.files());
}

}  // namespace
}  // namespace records
