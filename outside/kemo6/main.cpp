// `kemo6`: a stand-in for the other edition's terminal registration. It takes the
// 58-character tail of the set-up programs as its one argument, finds "menunet.dat"
// through the data directory at positions 29 to 58 (a DOS path, mapped as the suite maps
// one: from the drive root, or relative to the current directory), and answers there in
// two lines: the terminal's suffix (the record count of that directory's "terminal.dat"
// as three digits, or 001) and "0". A tail of another length, or a directory it cannot
// answer in, ends it with a non-zero status. It shows nothing.
#include <string>

#include "frame/startup.h"
#include "platform/dos_path.h"
#include "platform/env.h"
#include "platform/group_journal.h"
#include "platform/run_error.h"
#include "platform/shared_file.h"
#include "records/coding.h"
#include "records/record_file.h"
#include "records/setup_files.h"
#include "records/text_file.h"

namespace {

constexpr size_t kTailLength = 58;

int Answer(const std::string& tail) {
  const std::string dos_dir(records::TrimRight(tail.substr(28, 30)));
  if (dos_dir.empty()) return 2;
  const std::string dir = platform::MapDosPath(dos_dir);
  const std::string prefix = dir.back() == '/' ? dir : dir + "/";
  // Its answer is a file of the company's directory, journaled as the suite does; its
  // places are known before any file of the company is opened.
  frame::SetJournalPlaces();
  platform::SetJournalDataDirectory(prefix);
  int32_t terminals = 0;
  {
    auto file = records::RecordFile<records::TerminalRecord>::OpenIfExists(
        prefix + records::kTerminalDat, platform::Access::kRead, platform::Deny::kNone);
    terminals = file.Count();
  }
  const std::string menunet = prefix + records::kMenuNetDat;
  if (!platform::FileExists(menunet)) return 2;
  const std::string suffix = records::TerminalSuffix(terminals > 0 ? terminals : 1);
  records::WriteTextFile(menunet, suffix + "\r\n0\r\n");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Every run error ends the stand-in with a non-zero status.
  platform::InstallRunErrorHandler([](int) -> platform::RunErrorAction {
    throw platform::ProgramEnd{1};
  });
  const std::string tail = frame::CommandTail(argc, argv);
  if (tail.size() != kTailLength) return 2;
  try {
    return Answer(tail);
  } catch (const platform::ProgramEnd& end) {
    return end.status;
  }
}
