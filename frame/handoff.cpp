#include "frame/handoff.h"

#include "frame/run_error_handler.h"
#include "frame/screen_kit.h"
#include "frame/settings_files.h"
#include "platform/env.h"
#include "platform/run_error.h"
#include "platform/shared_file.h"
#include "records/coding.h"
#include "records/text_file.h"

namespace frame {
namespace {

// The first line of the file into *line ("" when the file cannot be opened); false when
// the file is damaged: larger than a hand-off file can be, or no plain file (a link put
// in its place), and is not read.
bool ReadFirstLine(const std::string& path, std::string* line) {
  line->clear();
  platform::SharedFile file;
  const int err = platform::SharedFile::TryOpen(path, platform::Access::kRead,
                                                platform::Deny::kNone,
                                                platform::Disposition::kOpenExisting, &file);
  if (err == platform::kErrFileDamaged) return false;
  if (err != 0) return true;
  std::string bytes;
  if (!records::ReadWholeFile(file, kHandOffLimit, &bytes)) return false;
  *line = bytes.substr(0, bytes.find_first_of("\r\n"));
  return true;
}

}  // namespace

std::string PickerLaunchBase(const Session& session, std::string_view user_text) {
  return std::string(user_text) + "2" + session.launch.menu_con_record + session.launch.date_text +
         session.launch.terminal_suffix;
}

bool StartAndWait(std::string_view program, std::string_view launch_line) {
  platform::Console& con = Con();
  con.Suspend();
  int status = 0;
  const int error =
      platform::TheEnv().programs->Run(std::string(program), std::string(launch_line), &status);
  con.Resume();
  return error == 0;
}

std::string RunPicker(std::string_view program, std::string_view launch_line,
                      std::string_view handoff_file, bool work_kept) {
  const std::string path(handoff_file);
  // One empty line: "nothing picked" however little of it is written.
  records::WriteWorkFile(path, "\r\n", platform::Deny::kNone);

  if (!StartAndWait(program, launch_line)) {
    // Missing from PATH or not runnable: not "nothing picked", which would ask for the
    // pick again for ever. The operator is told which program, and the run ends (with the
    // work in hand kept for the next start, where there is any).
    platform::RemoveFile(path);
    SetColours(kMessageColours);
    DrawBox(9, 9, 14, 72);
    CentreText(10, "Cannot Start Program:- " + std::string(program));
    if (work_kept) CentreText(11, "Your Work is Kept for the Next Start");
    CentreText(13, "Please Press Any Key to Return To Dos!");
    WaitForKey();
    throw platform::ProgramEnd{kExitUnforeseen};
  }

  std::string answer;
  if (!ReadFirstLine(path, &answer)) {
    SettingsStopBox(work_kept ? "Your Work is Kept for the Next Start" : "")(kFileDamaged,
                                                                              handoff_file);
    throw platform::ProgramEnd{kExitUnforeseen};
  }
  platform::RemoveFile(path);
  return answer;
}

void WriteHandOffAnswer(const std::string& path, std::string_view answer) {
  records::WriteWorkFile(path, std::string(answer) + "\r\n", platform::Deny::kWrite);
}

std::string AnswerPadded(std::string_view answer, size_t width) {
  return records::PadTo(answer, width);
}

std::string AnswerFirst(std::string_view answer, size_t count) {
  return std::string(answer.substr(0, count));
}

}  // namespace frame
