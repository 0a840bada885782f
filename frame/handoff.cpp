#include "frame/handoff.h"

#include <vector>

#include "frame/run_error_handler.h"
#include "frame/screen_kit.h"
#include "platform/env.h"
#include "platform/run_error.h"
#include "platform/shared_file.h"
#include "records/coding.h"
#include "records/text_file.h"

namespace frame {
namespace {

constexpr size_t kLineLimit = 4096;  // far more than any answer

// The first line of the file, or "" when it cannot be opened.
std::string ReadFirstLine(const std::string& path) {
  platform::SharedFile file;
  if (platform::SharedFile::TryOpen(path, platform::Access::kRead, platform::Deny::kNone,
                                    platform::Disposition::kOpenExisting, &file) != 0) {
    return {};
  }
  const uint64_t size = file.Size();
  std::vector<uint8_t> bytes(size < kLineLimit ? static_cast<size_t>(size) : kLineLimit);
  file.ReadAt(0, bytes);
  std::string line;
  for (uint8_t b : bytes) {
    if (b == '\r' || b == '\n') break;
    line += static_cast<char>(b);
  }
  return line;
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

  std::string answer = ReadFirstLine(path);
  platform::RemoveFile(path);
  return answer;
}

std::string AnswerPadded(std::string_view answer, size_t width) {
  return records::PadTo(answer, width);
}

std::string AnswerFirst(std::string_view answer, size_t count) {
  return std::string(answer.substr(0, count));
}

}  // namespace frame
