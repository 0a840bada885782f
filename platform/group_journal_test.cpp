// Groups all or nothing across a crash: the journal a group leaves when it dies half
// way, its rollback by the next opener, and the multi-stage save journal.
#include "platform/group_journal.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include "platform/env.h"
#include "platform/run_error.h"
#include "platform/shared_file.h"
#include "platform/staged_save.h"
#include "platform/testing.h"

namespace platform {
namespace {

std::span<const uint8_t> Bytes(std::string_view s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

// Thrown to stand for the terminal dying inside a group: the group's end is skipped as
// a kill would skip it (the files close, nothing commits).
struct Killed {};

class GroupJournalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallRunErrorHandler([this](int error) {
      errors.push_back(error);
      return RunErrorAction::kRetry;
    });
    env.WriteFile("docket.idx", "IIII");
    env.WriteFile("docket.dat", "0123456789");
    env.WriteFile("account.tot", "AAAABBBBCCCC");
  }
  void TearDown() override { InstallRunErrorHandler(nullptr); }

  std::vector<std::string> Journals() {
    std::vector<std::string> found;
    for (const char* name : {"docket.idx", "docket.dat", "account.tot", "new.dat", "jtest.001"}) {
      if (env.memory().Exists(std::string(name) + kJournalSuffix)) found.push_back(name);
    }
    return found;
  }

  // One group of every kind of change: an append, a write in place, a cut, a file made.
  Group WriteEverything() {
    Group g = OpenGroup({{"docket.idx", Access::kReadWrite, Deny::kWrite},
                         {"docket.dat", Access::kWrite, Deny::kWrite},
                         {"account.tot", Access::kReadWrite, Deny::kWrite},
                         {"new.dat", Access::kReadWrite, Deny::kWrite, Disposition::kOpenOrCreate}});
    g[0].WriteAt(4, Bytes("JJJJ"));
    g[1].WriteAt(8, Bytes("xxxxxx"));  // over the end: partly in place (read beside)
    g[2].WriteAt(4, Bytes("bbbb"));
    g[2].WriteAt(2, Bytes("zzzz"));  // overlaps what was kept already
    g[2].Truncate(6);
    g[3].WriteAt(0, Bytes("made"));
    return g;
  }

  testing::TestEnv env;
  std::vector<int> errors;
};

TEST_F(GroupJournalTest, GroupThatEndsCommitsAndLeavesNoJournal) {
  { Group g = WriteEverything(); }
  EXPECT_EQ(env.ReadFile("docket.idx"), "IIIIJJJJ");
  EXPECT_EQ(env.ReadFile("docket.dat"), "01234567xxxxxx");
  EXPECT_EQ(env.ReadFile("account.tot"), "AAzzzz");
  EXPECT_EQ(env.ReadFile("new.dat"), "made");
  EXPECT_TRUE(Journals().empty());
  EXPECT_TRUE(errors.empty());
}

TEST_F(GroupJournalTest, ReadingGroupWritesNoJournal) {
  {
    Group g = OpenGroup({{"docket.idx", Access::kRead, Deny::kWrite},
                         {"docket.dat", Access::kRead, Deny::kNone}});
    uint8_t buf[4];
    g[0].ReadAt(0, buf);
    EXPECT_TRUE(Journals().empty());
  }
  EXPECT_TRUE(Journals().empty());
}

// The memory file system of a test, on a disk that cannot give a file a second name:
// groups leave pointers to their journals instead.
class NoLinks final : public testing::ForwardingFileSystem {
 public:
  using ForwardingFileSystem::ForwardingFileSystem;
  int Link(const std::string&, const std::string&) override { return kErrMedia; }
};

// Killed half way: every file the group may write has its journal (a second name of
// it, or a pointer to it) beside it, and the first opener of any one of them, a reader
// included, puts all of them back.
TEST_F(GroupJournalTest, KilledGroupIsRolledBackByTheNextOpenerOfAnyOfItsFiles) {
  NoLinks no_links(&env.memory());
  for (const bool links : {true, false})
  for (const char* opened_first : {"docket.idx", "docket.dat", "account.tot", "new.dat"}) {
    SCOPED_TRACE(std::string(opened_first) + (links ? " links" : " pointers"));
    SetFileSystemForTest(links ? &env.memory() : static_cast<FileSystem*>(&no_links));
    env.WriteFile("docket.idx", "IIII");
    env.WriteFile("docket.dat", "0123456789");
    env.WriteFile("account.tot", "AAAABBBBCCCC");
    env.memory().Remove("new.dat");
    try {
      Group g = WriteEverything();
      throw Killed{};
    } catch (const Killed&) {
    }
    EXPECT_EQ(Journals(), (std::vector<std::string>{"docket.idx", "docket.dat", "account.tot",
                                                    "new.dat"}));
    EXPECT_EQ(env.ReadFile("account.tot"), "AAzzzz");  // half written as it was left

    SharedFile reader = SharedFile::Open(opened_first, Access::kRead, Deny::kNone,
                                         Disposition::kOpenOrCreate);
    EXPECT_EQ(env.ReadFile("docket.idx"), "IIII");
    EXPECT_EQ(env.ReadFile("docket.dat"), "0123456789");
    EXPECT_EQ(env.ReadFile("account.tot"), "AAAABBBBCCCC");
    if (std::string_view(opened_first) != "new.dat") {
      EXPECT_FALSE(env.memory().Exists("new.dat"));  // the group made it
    }
    EXPECT_TRUE(Journals().empty());
  }
  EXPECT_TRUE(errors.empty());
}

// While its owner runs, a journal is not hot: an opener that may share the file goes
// on without touching it.
// A journal of an earlier build may name files where another terminal cannot reach
// them: it is named in the box and left as it is, with the file it stands beside.
TEST_F(GroupJournalTest, AJournalOfAnEarlierBuildIsNamedAndLeft) {
  for (const char* magic : {"TOKAJNL1", "TOKAJNL2", "TOKAJNL3"}) {
    SCOPED_TRACE(magic);
    std::string journal = std::string(magic) + std::string(16, 'i');
    journal += std::string("\x01\0\0\0\x0b\0", 6);  // one member, 11 bytes of name
    journal += "account.tot";
    journal += std::string(1, '\x0c') + std::string(7, '\0');
    const uint32_t sum =
        JournalChecksum(reinterpret_cast<const uint8_t*>(journal.data()), journal.size());
    for (int i = 0; i < 4; ++i) journal.push_back(static_cast<char>(sum >> (8 * i)));
    env.WriteFile("account.tot.jnl", journal);
    env.WriteFile("account.tot", "AAAAxxxxCCCCDDDD");
    EXPECT_EQ(RecoverHotJournal(env.memory(), "account.tot"), kErrFileDamaged);
    EXPECT_EQ(DamagedFileIs(), Damage::kEarlierBuild);
    EXPECT_EQ(env.ReadFile("account.tot"), "AAAAxxxxCCCCDDDD");
    EXPECT_EQ(env.ReadFile("account.tot.jnl"), journal);
  }
}


TEST_F(GroupJournalTest, JournalOfARunningGroupIsLeftAlone) {
  Group g = WriteEverything();
  SharedFile reader = SharedFile::Open("account.tot", Access::kRead, Deny::kNone);
  EXPECT_EQ(env.ReadFile("account.tot"), "AAzzzz");
  EXPECT_EQ(Journals().size(), 4u);
  reader.Close();
  g.Release();
  EXPECT_EQ(env.ReadFile("account.tot"), "AAzzzz");
  EXPECT_TRUE(Journals().empty());
}

// A commit cut short after the journal was spoilt leaves its names, or pointers to it:
// they protect nothing and go without touching the files.
TEST_F(GroupJournalTest, NamesOfASpoiltOrMissingJournalAreDeleted) {
  NoLinks no_links(&env.memory());
  for (const bool links : {true, false})
  for (const bool spoilt : {true, false}) {
    if (links && !spoilt) continue;  // every name is the journal itself
    SCOPED_TRACE(std::string(links ? "links " : "pointers ") + (spoilt ? "spoilt" : "gone"));
    SetFileSystemForTest(links ? &env.memory() : static_cast<FileSystem*>(&no_links));
    env.WriteFile("account.tot", "AAAABBBBCCCC");
    try {
      Group g = WriteEverything();
      throw Killed{};
    } catch (const Killed&) {
    }
    const std::string journal = std::string("docket.idx") + kJournalSuffix;
    if (spoilt) {
      std::unique_ptr<File> f;
      ASSERT_EQ(env.memory().Open(journal, Access::kWrite, Deny::kNone,
                                  Disposition::kOpenExisting, &f),
                0);
      ASSERT_EQ(f->WriteAt(0, Bytes(std::string(8, '\0'))), 0);
    } else {
      env.memory().Remove(journal);
    }
    for (const char* name : {"account.tot", "docket.dat"}) {
      SharedFile f = SharedFile::Open(name, Access::kRead, Deny::kNone);
    }
    EXPECT_EQ(env.ReadFile("account.tot"), "AAzzzz");
    EXPECT_EQ(env.ReadFile("docket.dat"), "01234567xxxxxx");
    EXPECT_FALSE(env.memory().Exists(std::string("account.tot") + kJournalSuffix));
    EXPECT_FALSE(env.memory().Exists(std::string("docket.dat") + kJournalSuffix));
    env.memory().Remove(journal);
    env.memory().Remove(std::string("new.dat") + kJournalSuffix);
  }
  EXPECT_TRUE(errors.empty());
}

// A commit cut short after it spoilt the journal (wholly, or torn half way through its
// magic) and before its names went: the first of them found takes the others with it,
// so none lingers beside a file no one opens again soon.
TEST_F(GroupJournalTest, ASpoiltJournalFoundUnderOneNameTakesItsOtherNames) {
  for (const size_t zeroed : {size_t{8}, size_t{4}}) {
    SCOPED_TRACE(zeroed);
    env.WriteFile("account.tot", "AAAABBBBCCCC");
    try {
      Group g = WriteEverything();
      throw Killed{};
    } catch (const Killed&) {
    }
    std::unique_ptr<File> f;
    ASSERT_EQ(env.memory().Open("docket.idx.jnl", Access::kWrite, Deny::kNone,
                                Disposition::kOpenExisting, &f),
              0);
    ASSERT_EQ(f->WriteAt(0, Bytes(std::string(zeroed, '\0'))), 0);
    f.reset();
    { SharedFile opened = SharedFile::Open("account.tot", Access::kRead, Deny::kNone); }
    EXPECT_EQ(env.ReadFile("account.tot"), "AAzzzz");
    EXPECT_TRUE(Journals().empty());
    env.memory().Remove("new.dat");
  }
  EXPECT_TRUE(errors.empty());
}

// The memory file system, but the first look for one journal finds nothing: as if its
// terminal died just after this group looked and before it opened the file.
class LateJournal final : public testing::ForwardingFileSystem {
 public:
  LateJournal(FileSystem* base, std::string hidden)
      : ForwardingFileSystem(base), hidden_(std::move(hidden)) {}
  bool Exists(const std::string& path) override {
    if (path == hidden_ && !shown_) {
      shown_ = true;
      return false;
    }
    return base()->Exists(path);
  }
  int Look(const std::string& path, Entry* out) override {
    if (path == hidden_ && !shown_) {
      shown_ = true;
      *out = Entry{};
      return 0;
    }
    return base()->Look(path, out);
  }

 private:
  std::string hidden_;
  bool shown_ = false;
};

// A journal that turns up beside a file between the group's look and its open is
// rolled back before the group writes (not overwritten by the group's own journal).
TEST_F(GroupJournalTest, JournalLeftBetweenTheLookAndTheOpenIsRolledBackFirst) {
  try {
    Group g = WriteEverything();
    throw Killed{};
  } catch (const Killed&) {
  }
  LateJournal late(&env.memory(), std::string("account.tot") + kJournalSuffix);
  SetFileSystemForTest(&late);
  {
    Group g = OpenGroup({{"account.tot", Access::kReadWrite, Deny::kWrite}});
    EXPECT_EQ(env.ReadFile("account.tot"), "AAAABBBBCCCC");
    g[0].WriteAt(0, Bytes("Q"));
  }
  EXPECT_EQ(env.ReadFile("account.tot"), "QAAABBBBCCCC");
  EXPECT_EQ(env.ReadFile("docket.idx"), "IIII");
  EXPECT_EQ(errors, (std::vector<int>{kErrBusy}));  // let go once, to roll it back
  EXPECT_TRUE(Journals().empty());
}

// A group whose rollback needs a file another terminal holds waits in the busy retry,
// then rolls back.
TEST_F(GroupJournalTest, RollbackWaitsForAFileHeldByAnotherTerminal) {
  try {
    Group g = WriteEverything();
    throw Killed{};
  } catch (const Killed&) {
  }
  std::unique_ptr<File> holder;  // opened with no look at journals
  ASSERT_EQ(env.memory().Open("docket.dat", Access::kRead, Deny::kWrite,
                              Disposition::kOpenExisting, &holder),
            0);
  InstallRunErrorHandler([&](int error) {
    errors.push_back(error);
    holder.reset();
    return RunErrorAction::kRetry;
  });
  Group g = OpenGroup({{"account.tot", Access::kReadWrite, Deny::kWrite}});
  EXPECT_EQ(errors, (std::vector<int>{kErrBusy}));
  EXPECT_EQ(env.ReadFile("account.tot"), "AAAABBBBCCCC");
}

// ---- the multi-stage save ----

TEST_F(GroupJournalTest, StagedSaveKnowsWhichStagesCommittedAfterAKill) {
  StagedSave save("jtest.001", "vtest.001");
  EXPECT_FALSE(save.Load());
  save.Begin("the payload");
  // What the save needs is kept in the terminal's voucher; the journal holds its id.
  EXPECT_NE(env.ReadFile("vtest.001").find("the payload"), std::string::npos);
  EXPECT_EQ(env.ReadFile("jtest.001").find("the payload"), std::string::npos);
  {
    Group g = OpenStage(save, {{"docket.idx", Access::kReadWrite, Deny::kWrite}});
    g[0].WriteAt(4, Bytes("0042"));
    save.MarkDone(g, 1, 42);
  }
  try {
    Group g = OpenStage(save, {{"account.tot", Access::kReadWrite, Deny::kWrite}});
    g[0].WriteAt(0, Bytes("XXXX"));
    save.MarkDone(g, 2, 7);
    throw Killed{};
  } catch (const Killed&) {
  }
  // The save's journal is one of the stage's files, with its name beside it.
  EXPECT_EQ(Journals(), (std::vector<std::string>{"account.tot", "jtest.001"}));

  StagedSave next("jtest.001", "vtest.001");
  ASSERT_TRUE(next.Load());
  EXPECT_EQ(next.payload(), "the payload");
  EXPECT_TRUE(next.Done(1));
  EXPECT_EQ(next.Value(1), 42);
  EXPECT_FALSE(next.Done(2));  // rolled back with its files
  EXPECT_EQ(env.ReadFile("docket.idx"), "IIII0042");
  EXPECT_EQ(env.ReadFile("account.tot"), "AAAABBBBCCCC");
  next.MarkDone(3, 5);
  next.MarkDone(1, 43);  // a stage marked again: the later value holds
  next.MarkDone(4);
  // The last mark cut short as it was added: it proves nothing, and its stage is done
  // again.
  const std::string marked = env.ReadFile("jtest.001");
  env.WriteFile("jtest.001", marked.substr(0, marked.size() - 4));
  StagedSave again("jtest.001", "vtest.001");
  ASSERT_TRUE(again.Load());
  EXPECT_TRUE(again.Done(3));
  EXPECT_EQ(again.Value(3), 5);
  EXPECT_EQ(again.Value(1), 43);
  EXPECT_FALSE(again.Done(4));
  EXPECT_FALSE(again.Done(2));
  again.End();
  EXPECT_FALSE(env.memory().Exists("vtest.001"));
  EXPECT_FALSE(StagedSave("jtest.001", "vtest.001").Load());
  EXPECT_TRUE(Journals().empty());
}

TEST_F(GroupJournalTest, StagedSaveTornWhileBegunIsNoSave) {
  for (const bool voucher_torn : {false, true}) {
    SCOPED_TRACE(voucher_torn ? "the voucher torn, no journal yet" : "the journal torn");
    StagedSave save("jtest.001", "vtest.001");
    save.Begin(std::string(100, 'p'));
    const std::string name = voucher_torn ? "vtest.001" : "jtest.001";
    const std::string whole = env.ReadFile(name);
    env.WriteFile(name, whole.substr(0, whole.size() - 10));
    if (voucher_torn) env.memory().Remove("jtest.001");
    EXPECT_EQ(save.Find(), StagedSave::Found::kNone);
    EXPECT_FALSE(env.memory().Exists("jtest.001"));
    EXPECT_FALSE(env.memory().Exists("vtest.001"));
  }
}

// Every terminal writes the data directory: a journal there is acted on only where the
// terminal's own folder vouches for it, and a mark only with its stage's token.
TEST_F(GroupJournalTest, StagedSaveActsOnlyOnAJournalItsFolderVouchesFor) {
  const auto marked = [](const std::string& journal, int stage, const std::string& token) {
    std::string mark("Y\0\0\0\x2a\0\0\0", 8);
    mark[1] = static_cast<char>(stage);
    return journal + mark + token;
  };
  // A genuine save's journal with its first stage done, and the voucher beside it.
  StagedSave genuine("jtest.001", "vtest.001");
  genuine.Begin("payload");
  {
    Group g = OpenStage(genuine, {{"docket.idx", Access::kReadWrite, Deny::kWrite}});
    genuine.MarkDone(g, 1, 42);
  }
  const std::string journal = env.ReadFile("jtest.001");
  const std::string voucher = env.ReadFile("vtest.001");
  const std::string id_only = journal.substr(0, 20 + 16);
  const std::string token_one = journal.substr(journal.size() - 8);

  struct Case {
    const char* what;
    std::string journal;
    std::optional<std::string> voucher;
    StagedSave::Found found;
    std::vector<int> done;
  };
  // A journal sealed as a save's, of another id.
  std::string other_id = id_only;
  other_id[25] ^= 1;
  const auto put32 = [&other_id](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) other_id[at + i] = static_cast<char>(v >> (8 * i));
  };
  const auto* bytes = reinterpret_cast<const uint8_t*>(other_id.data());
  put32(12, JournalChecksum(bytes + 20, 16));
  put32(16, JournalChecksum(bytes, 16));
  const Case cases[] = {
      {"the genuine save", journal, voucher, StagedSave::Found::kOwn, {1}},
      {"no voucher", journal, std::nullopt, StagedSave::Found::kForeign, {}},
      {"a voucher of another save", other_id, voucher, StagedSave::Found::kForeign, {}},
      {"a journal of an earlier build", "TOKASAVE" + journal.substr(8), voucher,
       StagedSave::Found::kForeign, {}},
      {"a mark without its token", marked(journal, 2, "12345678"), voucher,
       StagedSave::Found::kOwn, {1}},
      {"a stage's token on another stage", marked(journal, 3, token_one), voucher,
       StagedSave::Found::kOwn, {1}},
      // Spent by its save's End, which was cut short before the journal went: the save
      // is finished, and the journal beside the voucher deleted unread.
      {"the voucher spent", journal, std::string(8, '\0') + voucher.substr(8),
       StagedSave::Found::kNone, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    env.WriteFile("jtest.001", c.journal);
    if (c.voucher) {
      env.WriteFile("vtest.001", *c.voucher);
    } else {
      env.memory().Remove("vtest.001");
    }
    StagedSave save("jtest.001", "vtest.001");
    EXPECT_EQ(save.Find(), c.found);
    for (int stage = 0; stage < StagedSave::kMaxStages; ++stage) {
      const bool done = std::find(c.done.begin(), c.done.end(), stage) != c.done.end();
      EXPECT_EQ(save.Done(stage), done) << stage;
    }
    if (c.found == StagedSave::Found::kForeign) {
      EXPECT_EQ(save.payload(), "");
      EXPECT_EQ(env.ReadFile("jtest.001"), c.journal);  // left as it is
    }
    if (c.found == StagedSave::Found::kNone) {
      EXPECT_FALSE(env.memory().Exists("jtest.001"));
      EXPECT_FALSE(env.memory().Exists("vtest.001"));
    }
  }
  // A voucher whose journal is gone: its save ended, the voucher's removal cut short.
  env.WriteFile("vtest.001", voucher);
  env.memory().Remove("jtest.001");
  EXPECT_EQ(StagedSave("jtest.001", "vtest.001").Find(), StagedSave::Found::kNone);
  EXPECT_FALSE(env.memory().Exists("vtest.001"));
}

// The test's memory file system, noting every write, cut and flush of a file in order
// ("write docket.dat", "flush account.tot.jnl").
class NotingFileSystem final : public testing::ForwardingFileSystem {
 public:
  using ForwardingFileSystem::ForwardingFileSystem;
  int Open(const std::string& path, Access access, Deny deny, Disposition disp,
           std::unique_ptr<File>* out) override {
    std::unique_ptr<File> inner;
    const int err = base()->Open(path, access, deny, disp, &inner);
    if (err == 0) *out = std::make_unique<Noted>(std::move(inner), path, &events);
    return err;
  }
  int SyncDirectory(const std::string& dir) override {
    events.push_back("flush dir");
    return base()->SyncDirectory(dir);
  }
  // How many times `event` happened.
  int Count(const std::string& event) const {
    return static_cast<int>(std::count(events.begin(), events.end(), event));
  }
  std::vector<std::string> events;

 private:
  class Noted final : public File {
   public:
    Noted(std::unique_ptr<File> base, std::string path, std::vector<std::string>* events)
        : base_(std::move(base)), path_(std::move(path)), events_(events) {}
    int ReadAt(uint64_t offset, std::span<uint8_t> buf, size_t* n) override {
      return base_->ReadAt(offset, buf, n);
    }
    int WriteAt(uint64_t offset, std::span<const uint8_t> data) override {
      events_->push_back("write " + path_);
      return base_->WriteAt(offset, data);
    }
    int Size(uint64_t* size) override { return base_->Size(size); }
    int Truncate(uint64_t size) override {
      events_->push_back("cut " + path_);
      return base_->Truncate(size);
    }
    int Sync() override {
      events_->push_back("flush " + path_);
      return base_->Sync();
    }

   private:
    std::unique_ptr<File> base_;
    std::string path_;
    std::vector<std::string>* events_;
  };
};

// Writes in place of two files, with no read between them, are one batch: the journal is
// flushed once for all of their records (with its new names' directory), before the
// first of the writes reaches a file; a read in between starts a second batch.
TEST_F(GroupJournalTest, WritesWithoutAReadBetweenFlushTheJournalOnceBeforeTheFirst) {
  for (const bool read_between : {false, true}) {
    SCOPED_TRACE(read_between ? "a read between" : "no read");
    env.WriteFile("docket.dat", "0123456789");
    env.WriteFile("account.tot", "AAAABBBBCCCC");
    NotingFileSystem noting(&env.memory());
    SetFileSystemForTest(&noting);
    {
      Group g = OpenGroup({{"docket.dat", Access::kReadWrite, Deny::kWrite},
                           {"account.tot", Access::kReadWrite, Deny::kWrite}});
      g[0].WriteAt(0, Bytes("ab"));
      g[1].WriteAt(4, Bytes("bb"));
      if (read_between) {
        uint8_t buf[2];
        g[1].ReadAt(4, buf);
        EXPECT_EQ(std::string(buf, buf + 2), "bb");  // the group reads what it wrote
      }
      g[0].WriteAt(8, Bytes("yz"));
      g[1].WriteAt(10, Bytes("cc"));
    }
    SetFileSystemForTest(&env.files());
    EXPECT_EQ(env.ReadFile("docket.dat"), "ab234567yz");
    EXPECT_EQ(env.ReadFile("account.tot"), "AAAAbbBBCCcc");
    EXPECT_TRUE(Journals().empty());
    const std::vector<std::string>& ev = noting.events;
    const auto first_data = std::find(ev.begin(), ev.end(), "write docket.dat");
    const auto first_flush = std::find(ev.begin(), ev.end(), "flush docket.dat.jnl");
    ASSERT_NE(first_flush, ev.end());
    EXPECT_LT(first_flush, first_data);
    // One flush per batch, and the commit's flush of the spoilt journal.
    EXPECT_EQ(noting.Count("flush docket.dat.jnl"), read_between ? 3 : 2);
    EXPECT_EQ(noting.Count("flush docket.dat"), 1);
    EXPECT_EQ(noting.Count("flush account.tot"), 1);
    EXPECT_EQ(noting.Count("flush dir"), 1);
  }
  EXPECT_TRUE(errors.empty());
}

// A held-back write refused (a full disk) when its batch is made: the handler is told,
// the retry makes it and the ones after it, once each, in order.
TEST_F(GroupJournalTest, HeldBackWriteRefusedWhenTheBatchIsMadeIsRetried) {
  env.files().FailWrites("account.tot", kErrDiskFull, 1);
  {
    Group g = OpenGroup({{"docket.dat", Access::kReadWrite, Deny::kWrite},
                         {"account.tot", Access::kReadWrite, Deny::kWrite}});
    g[1].WriteAt(0, Bytes("xxxx"));
    g[0].WriteAt(0, Bytes("ab"));
    g[1].WriteAt(2, Bytes("yy"));
  }
  EXPECT_EQ(errors, std::vector<int>{kErrDiskFull});
  EXPECT_EQ(env.ReadFile("account.tot"), "xxyyBBBBCCCC");
  EXPECT_EQ(env.ReadFile("docket.dat"), "ab23456789");
  EXPECT_TRUE(Journals().empty());
}

// ---- real processes on the real file system ----

// A file that was there, empty, when the group opened it is put back empty; only a
// file the group made is removed.
// A member opened for writing only and denying everything, written in place: the
// bytes it loses are kept though no other open of it could read them, and put back.
TEST_F(GroupJournalTest, AWriteOnlyMemberDenyingEverythingIsKeptAndPutBack) {
  InstallRunErrorHandler([this](int error) {
    errors.push_back(error);
    return RunErrorAction::kSkip;  // a refused read beside it would otherwise retry for ever
  });
  try {
    Group g = OpenGroup({{"account.tot", Access::kWrite, Deny::kReadWrite}});
    g[0].WriteAt(4, Bytes("bbbb"));
    g[0].Sync();
    throw Killed{};
  } catch (const Killed&) {
  }
  EXPECT_EQ(env.ReadFile("account.tot"), "AAAAbbbbCCCC");
  { SharedFile reader = SharedFile::Open("account.tot", Access::kRead, Deny::kNone); }
  EXPECT_EQ(env.ReadFile("account.tot"), "AAAABBBBCCCC");
  EXPECT_TRUE(errors.empty());
}

TEST_F(GroupJournalTest, AFileThatWasThereEmptyIsPutBackEmpty) {
  env.WriteFile("notes.dat", "");
  env.memory().Remove("new.dat");
  try {
    Group g = OpenGroup({{"docket.dat", Access::kReadWrite, Deny::kWrite},
                         {"new.dat", Access::kReadWrite, Deny::kWrite, Disposition::kOpenOrCreate},
                         {"notes.dat", Access::kReadWrite, Deny::kWrite, Disposition::kOpenOrCreate}});
    g[0].WriteAt(0, Bytes("X"));
    g[1].WriteAt(0, Bytes("made"));
    g[2].WriteAt(0, Bytes("a note"));
    throw Killed{};
  } catch (const Killed&) {
  }
  SharedFile reader = SharedFile::Open("docket.dat", Access::kRead, Deny::kNone);
  EXPECT_EQ(env.ReadFile("docket.dat"), "0123456789");
  EXPECT_FALSE(env.memory().Exists("new.dat"));
  EXPECT_TRUE(env.memory().Exists("notes.dat"));
  EXPECT_EQ(env.ReadFile("notes.dat"), "");
  EXPECT_TRUE(errors.empty());
}

// A hot journal one of whose files this very process holds cannot be rolled back by
// it: waiting for the file would never end. The journal is named as damaged at once,
// and rolled back once the file is let go.
TEST(GroupJournalPosixTest, AMemberHeldByThisProcessIsNoWaitForEver) {
  testing::TempDir dir;
  std::unique_ptr<FileSystem> posix = MakePosixFileSystem();
  SetFileSystemForTest(posix.get());
  InstallRunErrorHandler([](int) { return RunErrorAction::kSkip; });
  for (const auto& [name, bytes] : {std::pair{"docket.dat", "0123456789"},
                                     std::pair{"account.tot", "AAAABBBBCCCC"}}) {
    std::ofstream(dir.File(name), std::ios::binary) << bytes;
  }
  try {
    Group g = OpenGroup({{dir.File("docket.dat"), Access::kReadWrite, Deny::kWrite},
                         {dir.File("account.tot"), Access::kReadWrite, Deny::kWrite}});
    g[0].WriteAt(0, Bytes("XX"));
    g[1].WriteAt(0, Bytes("YY"));
    throw Killed{};
  } catch (const Killed&) {
  }
  {
    std::unique_ptr<File> held;
    ASSERT_EQ(posix->Open(dir.File("account.tot"), Access::kRead, Deny::kWrite,
                          Disposition::kOpenExisting, &held),
              0);
    EXPECT_EQ(RecoverHotJournal(*posix, dir.File("docket.dat")), kErrFileDamaged);
    EXPECT_EQ(DamagedFilePath(), dir.File("docket.dat") + kJournalSuffix);
    EXPECT_EQ(testing::ReadBytes(dir.File("docket.dat")), "XX23456789");
  }
  EXPECT_EQ(RecoverHotJournal(*posix, dir.File("docket.dat")), 0);
  EXPECT_EQ(testing::ReadBytes(dir.File("docket.dat")), "0123456789");
  EXPECT_EQ(testing::ReadBytes(dir.File("account.tot")), "AAAABBBBCCCC");
  InstallRunErrorHandler(nullptr);
  SetFileSystemForTest(nullptr);
}

// The names of a hot group are read by this terminal's own places and by what they
// hold: the group rolls back the same when the shop's drive is reached through another
// root (the first gone), when it was copied by a tool that keeps no second names (they
// become copies), and on a file system that numbers every name apart.
TEST(GroupJournalPosixTest, HotGroupRollsBackFromAnotherRootFromACopyAndWithoutInodes) {
  // Hard links as the real one has them, each name looked at with a number of its own.
  class InodePerName final : public testing::ForwardingFileSystem {
   public:
    using ForwardingFileSystem::ForwardingFileSystem;
    int Look(const std::string& path, Entry* out) override {
      const int err = ForwardingFileSystem::Look(path, out);
      if (err == 0 && out->kind != EntryKind::kAbsent) out->inode = std::hash<std::string>{}(path);
      return err;
    }
  };
  enum class Way { kAnotherRoot, kCopied, kInodePerName };
  for (const Way way : {Way::kAnotherRoot, Way::kCopied, Way::kInodePerName}) {
    SCOPED_TRACE(static_cast<int>(way));
    testing::TempDir top;
    std::unique_ptr<FileSystem> posix = MakePosixFileSystem();
    InodePerName numbered(posix.get());
    FileSystem* files = way == Way::kInodePerName ? &numbered : posix.get();
    SetFileSystemForTest(files);
    InstallRunErrorHandler([](int) { return RunErrorAction::kSkip; });
    const std::string first = top.File("first"), second = top.File("second");
    for (const char* dir : {"/data", "/term"}) std::filesystem::create_directories(first + dir);
    std::ofstream(first + "/data/docket.dat", std::ios::binary) << "0123456789";
    std::ofstream(first + "/data/account.tot", std::ios::binary) << "AAAABBBBCCCC";
    std::ofstream(first + "/term/termin.dat", std::ios::binary) << "T1";
    SetJournalRoots({first + "/data", first + "/term", "", {}});
    try {
      Group g = OpenGroup({{first + "/data/docket.dat", Access::kReadWrite, Deny::kWrite},
                           {first + "/data/account.tot", Access::kReadWrite, Deny::kWrite},
                           {first + "/term/termin.dat", Access::kWrite, Deny::kWrite}});
      g[0].WriteAt(0, Bytes("XX"));
      g[1].WriteAt(12, Bytes("DDDD"));
      g[2].WriteAt(0, Bytes("T2T2"));
      throw Killed{};
    } catch (const Killed&) {
    }
    std::string at = first;
    if (way == Way::kAnotherRoot) {
      std::filesystem::rename(first, second);
      at = second;
    } else if (way == Way::kCopied) {
      std::filesystem::copy(first, second, std::filesystem::copy_options::recursive);
      std::filesystem::remove_all(first);
      at = second;
    }
    SetJournalRoots({at + "/data", at + "/term", "", {}});
    EXPECT_EQ(RecoverHotJournal(*files, at + "/term/termin.dat"), 0);
    EXPECT_EQ(testing::ReadBytes(at + "/data/docket.dat"), "0123456789");
    EXPECT_EQ(testing::ReadBytes(at + "/data/account.tot"), "AAAABBBBCCCC");
    EXPECT_EQ(testing::ReadBytes(at + "/term/termin.dat"), "T1");
    for (const char* dir : {"/data", "/term"}) {
      for (const auto& e : std::filesystem::directory_iterator(at + dir)) {
        EXPECT_NE(e.path().extension(), ".jnl") << e.path();
      }
    }
    ForgetJournalRootsForTest();
    InstallRunErrorHandler(nullptr);
    SetFileSystemForTest(nullptr);
  }
}

// A file that lies in none of the terminal's places cannot be named in a journal, nor
// can a group span the shop's shared places and the terminal's own directory (another
// terminal meeting it could not undo all of it): refused before anything is written.
// A journal found naming both kinds is named in the box and left.
TEST(GroupJournalPosixTest, AGroupOutsideThePlacesOrOfBothKindsIsNeverJournaled) {
  testing::TempDir top;
  std::unique_ptr<FileSystem> posix = MakePosixFileSystem();
  SetFileSystemForTest(posix.get());
  std::vector<int> errors;
  InstallRunErrorHandler([&](int error) {
    errors.push_back(error);
    return RunErrorAction::kSkip;
  });
  for (const char* dir : {"/data", "/term", "/elsewhere"}) {
    std::filesystem::create_directories(top.path() + dir);
  }
  SetJournalRoots({top.File("data"), top.File("term"), "/", {}});
  for (const char* other : {"elsewhere/notes.txt", "term/termin.dat"}) {
    SCOPED_TRACE(other);
    errors.clear();
    std::ofstream(top.File("data/docket.dat"), std::ios::binary) << "0123456789";
    std::ofstream(top.File(other), std::ios::binary) << "NOTES";
    {
      Group g = OpenGroup({{top.File("data/docket.dat"), Access::kReadWrite, Deny::kWrite},
                           {top.File(other), Access::kReadWrite, Deny::kWrite}});
      g[0].WriteAt(0, Bytes("XX"));
      g[1].WriteAt(0, Bytes("YY"));
    }
    EXPECT_FALSE(errors.empty());
    EXPECT_EQ(errors.front(), kErrPathAccess);
    EXPECT_EQ(testing::ReadBytes(top.File("data/docket.dat")), "0123456789");
    EXPECT_EQ(testing::ReadBytes(top.File(other)), "NOTES");
    EXPECT_FALSE(std::filesystem::exists(top.File("data/docket.dat.jnl")));
    EXPECT_FALSE(std::filesystem::exists(top.File(other) + kJournalSuffix));
  }
  // A hot journal naming a file of each kind, as no group of this build writes one.
  std::string journal = std::string("TOKAJNL4") + std::string(16, 'i');
  journal += std::string("\x02\0\0\0", 4);  // two members
  for (const char* name : {"Ddocket.dat", "Ttermin.dat"}) {
    journal.push_back(static_cast<char>(std::strlen(name)));
    journal.push_back(0x40);
    journal += name;
    journal += std::string(1, '\x0a') + std::string(7, '\0');
  }
  const uint32_t sum =
      JournalChecksum(reinterpret_cast<const uint8_t*>(journal.data()), journal.size());
  for (int i = 0; i < 4; ++i) journal.push_back(static_cast<char>(sum >> (8 * i)));
  std::ofstream(top.File("data/docket.dat.jnl"), std::ios::binary) << journal;
  std::ofstream(top.File("data/docket.dat"), std::ios::binary) << "XX23456789AB";
  EXPECT_EQ(RecoverHotJournal(*posix, top.File("data/docket.dat")), kErrFileDamaged);
  EXPECT_EQ(testing::ReadBytes(top.File("data/docket.dat")), "XX23456789AB");
  EXPECT_TRUE(std::filesystem::exists(top.File("data/docket.dat.jnl")));
  ForgetJournalRootsForTest();
  InstallRunErrorHandler(nullptr);
  SetFileSystemForTest(nullptr);
}

// One group of an append, a write in place and a made file, in a child process killed
// at its k-th change of a file (the k-th write torn in half), for every k until the
// child finishes; after each, an opener in another process finds the files either as
// before or as after the group.
TEST(GroupJournalKillTest, KilledAtEveryWriteIsAllOrNothing) {
  const std::string before_dat = std::string(300, 'd');
  const std::string before_tot = std::string(96 * 3, 'a');
  int finished_at = 0;
  for (int k = 1; k < 200 && finished_at == 0; ++k) {
    SCOPED_TRACE(k);
    testing::TempDir dir;
    const std::string dat = dir.File("docket.dat");
    const std::string tot = dir.File("account.tot");
    const std::string made = dir.File("new.dat");
    {
      std::unique_ptr<FileSystem> fs = MakePosixFileSystem();
      for (const auto& [path, bytes] : {std::pair{dat, before_dat}, std::pair{tot, before_tot}}) {
        std::unique_ptr<File> f;
        ASSERT_EQ(fs->Open(path, Access::kWrite, Deny::kNone, Disposition::kCreateTruncate, &f), 0);
        ASSERT_EQ(f->WriteAt(0, Bytes(bytes)), 0);
      }
    }
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      std::unique_ptr<FileSystem> posix = MakePosixFileSystem();
      testing::CrashingFileSystem crashing(posix.get(), k);
      SetFileSystemForTest(&crashing);
      InstallRunErrorHandler([](int) -> RunErrorAction { ::_exit(2); });
      {
        Group g = OpenGroup({{dat, Access::kWrite, Deny::kWrite},
                             {tot, Access::kReadWrite, Deny::kWrite},
                             {made, Access::kReadWrite, Deny::kWrite, Disposition::kOpenOrCreate}});
        g[0].WriteAt(300, Bytes(std::string(131, 'N')));
        g[1].WriteAt(96, Bytes(std::string(96 * 2, 'b')));
        g[1].WriteAt(96 * 3, Bytes(std::string(96, 'c')));
        g[2].WriteAt(0, Bytes("made"));
      }
      ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    ASSERT_TRUE(killed || (WIFEXITED(status) && WEXITSTATUS(status) == 0)) << status;
    if (!killed) finished_at = k;

    // The next opener (this process, real files).
    InstallRunErrorHandler([](int error) -> RunErrorAction {
      ADD_FAILURE() << "run error " << error;
      throw ProgramEnd{1};
    });
    {
      SharedFile probe;
      for (const std::string& p : {tot, dat, made}) {
        const int err = SharedFile::TryOpen(p, Access::kRead, Deny::kNone,
                                            Disposition::kOpenExisting, &probe);
        EXPECT_TRUE(err == 0 || err == kErrNotFound) << err;
      }
    }
    InstallRunErrorHandler(nullptr);
    const std::string now_dat = testing::ReadBytes(dat);
    const std::string now_tot = testing::ReadBytes(tot);
    // (The open made "new.dat" before the group wrote: empty reads as missing.)
    const bool before =
        now_dat == before_dat && now_tot == before_tot && testing::ReadBytes(made).empty();
    const bool after = now_dat == before_dat + std::string(131, 'N') &&
                       now_tot == std::string(96, 'a') + std::string(192, 'b') +
                                      std::string(96, 'c') &&
                       testing::ReadBytes(made) == "made";
    EXPECT_TRUE(before || after) << now_dat.size() << " " << now_tot;
    if (!killed) {
      EXPECT_TRUE(after);
    }
    for (const std::string& p : {dat, tot, made}) EXPECT_FALSE(FileExists(p + kJournalSuffix));
  }
  EXPECT_GT(finished_at, 8);  // journal, pointers, undo records, data, commit
}

// A save begun again over a journal of an earlier save of this terminal's that no stage
// of went into (an installation typed again), in a child process killed at its k-th
// change of a file, for every k until it finishes: the next start finds the earlier
// save, or none, or the new one, never a journal its folder does not vouch for.
TEST(GroupJournalKillTest, ASaveBegunAgainAndKilledLeavesNoJournalItsFolderDisowns) {
  int finished_at = 0;
  for (int k = 1; k < 100 && finished_at == 0; ++k) {
    SCOPED_TRACE(k);
    testing::TempDir dir;
    const std::string journal = dir.File("jtest.001"), voucher = dir.File("vtest.001");
    std::unique_ptr<FileSystem> posix = MakePosixFileSystem();
    SetFileSystemForTest(posix.get());
    InstallRunErrorHandler([](int error) -> RunErrorAction {
      ADD_FAILURE() << "run error " << error;
      throw ProgramEnd{1};
    });
    StagedSave(journal, voucher).Begin("earlier");
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      testing::CrashingFileSystem crashing(posix.get(), k);
      SetFileSystemForTest(&crashing);
      InstallRunErrorHandler([](int) -> RunErrorAction { ::_exit(2); });
      StagedSave again(journal, voucher);
      if (again.Find() != StagedSave::Found::kOwn) ::_exit(3);
      again.Begin("again");
      ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    ASSERT_TRUE(killed || (WIFEXITED(status) && WEXITSTATUS(status) == 0)) << status;
    if (!killed) finished_at = k;
    StagedSave next(journal, voucher);
    const StagedSave::Found found = next.Find();
    EXPECT_NE(found, StagedSave::Found::kForeign);
    if (found == StagedSave::Found::kOwn) {
      EXPECT_TRUE(next.payload() == "earlier" || next.payload() == "again") << next.payload();
    }
    if (!killed) {
      EXPECT_EQ(found, StagedSave::Found::kOwn);
      EXPECT_EQ(next.payload(), "again");
    }
    InstallRunErrorHandler(nullptr);
    SetFileSystemForTest(nullptr);
  }
  EXPECT_GT(finished_at, 2);
}

// A group killed half way, its folder then copied by a tool that keeps no second names
// (each name of the journal becomes a file of its own), is rolled back by the opener of one
// of its files, in a child process killed at its k-th change of a file (the k-th write
// torn in half), for every k until that opener finishes, each file first in turn. Killed
// there, the journal's names no longer hold the same bytes: its own name spoilt (or torn
// in its magic) while the copies are whole, or some of them gone. The next opener of any
// of the files, whichever it takes first, finishes the rollback: the files as before the
// group, and no name of the journal left.
TEST(GroupJournalKillTest, ARollbackKilledInACopiedFolderIsFinishedByTheNextOpener) {
  const std::string before_dat = std::string(300, 'd');
  const std::string before_tot = std::string(96 * 3, 'a');
  const char* const kNames[] = {"docket.dat", "account.tot", "new.dat"};
  int rounds = 0;
  for (int first = 0; first < 3; ++first) {
    int finished_at = 0;
    for (int k = 1; k < 100 && finished_at == 0; ++k) {
      for (int next = 0; next < 3; ++next) {
        SCOPED_TRACE(std::string(kNames[first]) + " opened first, killed at write " +
                     std::to_string(k) + "; then " + kNames[next] + " first");
        testing::TempDir dir;
        const std::string paths[] = {dir.File(kNames[0]), dir.File(kNames[1]), dir.File(kNames[2])};
        std::unique_ptr<FileSystem> posix = MakePosixFileSystem();
        SetFileSystemForTest(posix.get());
        InstallRunErrorHandler([](int error) -> RunErrorAction {
          ADD_FAILURE() << "run error " << error;
          throw ProgramEnd{1};
        });
        std::ofstream(paths[0], std::ios::binary) << before_dat;
        std::ofstream(paths[1], std::ios::binary) << before_tot;
        try {
          Group g = OpenGroup(
              {{paths[0], Access::kWrite, Deny::kWrite},
               {paths[1], Access::kReadWrite, Deny::kWrite},
               {paths[2], Access::kReadWrite, Deny::kWrite, Disposition::kOpenOrCreate}});
          g[0].WriteAt(300, Bytes(std::string(131, 'N')));
          g[1].WriteAt(96, Bytes(std::string(96 * 2, 'b')));
          g[2].WriteAt(0, Bytes("made"));
          throw Killed{};
        } catch (const Killed&) {
        }
        // Copied: every file made anew from its bytes.
        for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
          const std::string bytes = testing::ReadBytes(e.path().string());
          std::filesystem::remove(e.path());
          std::ofstream(e.path(), std::ios::binary) << bytes;
        }
        ASSERT_TRUE(FileExists(paths[2] + kJournalSuffix));  // a copy of the journal
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
          testing::CrashingFileSystem crashing(posix.get(), k);
          SetFileSystemForTest(&crashing);
          InstallRunErrorHandler([](int) -> RunErrorAction { ::_exit(2); });
          SharedFile f;
          const int err = SharedFile::TryOpen(paths[first], Access::kRead, Deny::kNone,
                                              Disposition::kOpenExisting, &f);
          ::_exit(err == 0 || err == kErrNotFound ? 0 : 3);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        ASSERT_TRUE(killed || (WIFEXITED(status) && WEXITSTATUS(status) == 0)) << status;
        if (!killed) finished_at = k;
        ++rounds;
        {
          SharedFile probe;
          for (int i = 0; i < 3; ++i) {
            const std::string& p = paths[(next + i) % 3];
            const int err = SharedFile::TryOpen(p, Access::kRead, Deny::kNone,
                                                Disposition::kOpenExisting, &probe);
            EXPECT_TRUE(err == 0 || err == kErrNotFound) << p << ": " << err;
          }
        }
        EXPECT_EQ(testing::ReadBytes(paths[0]), before_dat);
        EXPECT_EQ(testing::ReadBytes(paths[1]), before_tot);
        EXPECT_FALSE(FileExists(paths[2]));
        for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
          EXPECT_NE(e.path().extension(), kJournalSuffix) << e.path();
        }
        InstallRunErrorHandler(nullptr);
        SetFileSystemForTest(nullptr);
        if (HasFailure()) return;
      }
    }
    EXPECT_GT(finished_at, 4) << kNames[first];  // bytes put back, cuts, removals, names
  }
  EXPECT_GT(rounds, 0);
}

// The memory file system of a test, noting the longest single read of the files named
// `watched` and the longest single write of any journal.
class LongestIoFileSystem final : public testing::ForwardingFileSystem {
 public:
  LongestIoFileSystem(FileSystem* base, std::vector<std::string> watched)
      : ForwardingFileSystem(base), watched_(std::move(watched)) {}
  int Open(const std::string& path, Access access, Deny deny, Disposition disp,
           std::unique_ptr<File>* out) override {
    std::unique_ptr<File> inner;
    const int err = base()->Open(path, access, deny, disp, &inner);
    if (err != 0) return err;
    const bool journal = path.ends_with(kJournalSuffix);
    const bool watched = std::find(watched_.begin(), watched_.end(), path) != watched_.end();
    *out = std::make_unique<Noted>(std::move(inner), watched ? &longest_read : nullptr,
                                   journal ? &longest_journal_write : nullptr);
    return 0;
  }
  size_t longest_read = 0;
  size_t longest_journal_write = 0;

 private:
  class Noted final : public File {
   public:
    Noted(std::unique_ptr<File> base, size_t* reads, size_t* writes)
        : base_(std::move(base)), reads_(reads), writes_(writes) {}
    int ReadAt(uint64_t offset, std::span<uint8_t> buf, size_t* n) override {
      if (reads_ != nullptr) *reads_ = std::max(*reads_, buf.size());
      return base_->ReadAt(offset, buf, n);
    }
    int WriteAt(uint64_t offset, std::span<const uint8_t> data) override {
      if (writes_ != nullptr) *writes_ = std::max(*writes_, data.size());
      return base_->WriteAt(offset, data);
    }
    int Size(uint64_t* size) override { return base_->Size(size); }
    int Truncate(uint64_t size) override { return base_->Truncate(size); }
    int Sync() override { return base_->Sync(); }

   private:
    std::unique_ptr<File> base_;
    size_t* reads_;
    size_t* writes_;
  };
  std::vector<std::string> watched_;
};

// Ranges of several megabytes overwritten and cut, in a file open for reading and
// writing and in one open for writing only (its originals read beside): the originals
// are kept a megabyte at a time, never read or written whole, and a kill half way puts
// every byte back where it was.
TEST_F(GroupJournalTest, LongRangesAreKeptInPiecesAndPutBackWhole) {
  constexpr size_t kMiB = 1024 * 1024;
  auto pattern = [](size_t size, int seed) {
    std::string s(size, '\0');
    for (size_t i = 0; i < size; ++i) s[i] = static_cast<char>((i * 7 + seed) % 251);
    return s;
  };
  const std::string dat = pattern(5 * kMiB / 2 + 5, 1);
  const std::string tot = pattern(3 * kMiB + 1, 2);
  env.WriteFile("docket.dat", dat);
  env.WriteFile("account.tot", tot);
  LongestIoFileSystem noting(&env.memory(), {"docket.dat", "account.tot"});
  SetFileSystemForTest(&noting);
  try {
    Group g = OpenGroup({{"docket.dat", Access::kReadWrite, Deny::kWrite},
                         {"account.tot", Access::kWrite, Deny::kWrite}});
    g[0].WriteAt(100, Bytes(std::string(3 * kMiB / 2, 'w')));
    g[0].Truncate(7);
    g[1].Truncate(3);
    throw Killed{};
  } catch (const Killed&) {
  }
  EXPECT_EQ(env.ReadFile("docket.dat").size(), 7u);
  EXPECT_LE(noting.longest_read, kMiB);
  EXPECT_LE(noting.longest_journal_write, kMiB);
  SetFileSystemForTest(&env.files());
  SharedFile reader = SharedFile::Open("account.tot", Access::kRead, Deny::kNone);
  EXPECT_TRUE(env.ReadFile("docket.dat") == dat);
  EXPECT_TRUE(env.ReadFile("account.tot") == tot);
  EXPECT_TRUE(Journals().empty());
  EXPECT_TRUE(errors.empty());
}

}  // namespace
}  // namespace platform
