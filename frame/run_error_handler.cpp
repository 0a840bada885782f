/*
 * Turns a run-error number into an answer for the failed operation: try again, skip it, or end the
 * program by exception. HandleRunError picks colours for the kind of program, then tests for
 * printer, disk, busy and failed-probe errors in that order; what is left goes to Unforeseen.
 * Unforeseen draws nothing but leaves the error, path and journal flag in the session, and the two
 * closing screens take such values as arguments, so they can be drawn after the exception has
 * unwound the program.
 */
#include "frame/run_error_handler.h"

#include <algorithm>
#include <string>

#include "frame/edit_field.h"
#include "frame/screen_kit.h"
#include "frame/settings_files.h"
#include "platform/env.h"
#include "platform/shared_file.h"
#include "records/run_errors.h"

namespace frame {
namespace {

using platform::RunErrorAction;

// A journal of an earlier build: not damaged, but only that build undoes it.
constexpr std::string_view kEarlierBuildJournal = "Journal Of An Earlier Build:- ";

void ShowBox(ColourPair colours, bool beep, int top, int left, int bottom, int right,
             std::initializer_list<std::pair<int, std::string_view>> lines) {
  if (beep) Con().Beep();
  SetColours(colours);
  // The box comes before its lines because DrawBox blanks the inside.
  DrawBox(top, left, bottom, right);
  for (const auto& [row, text] : lines) CentreText(row, text);
}

RunErrorAction PrinterError(int error) {
  ShowBox(
      kMessageColours, true, 19, 27, 23, 53,
      {{20, error == platform::kErrNoPrinter ? "No Printer Available" : "Printer not responding"},
       {21, "Choose Another Printer"},
       {22, "Press any to continue"}});
  // Set before the wait, because a key wait can itself end the program.
  TheSession().printer_error = -1;
  WaitForKey();
  return RunErrorAction::kSkip;
}

RunErrorAction DiskError(int error, ColourPair colours) {
  if (error == platform::kErrDiskFull) {
    ShowBox(colours, true, 8, 17, 13, 63,
            {{9, "You Have run out of Space on HARD DRIVE"},
             {10, "This could Be a Fatal Error"},
             {11, "Press any key to try Again"},
             {12, "If succesfull power down & Make Some Space"}});
  } else {
    ShowBox(colours, true, 8, 17, 13, 63,
            {{9, "Can't Find Hard or Floppy Drive or Disk Error"},
             {10, "This could be a Fatal Error"},
             {11, "Press any key to try Again"},
             {12, "If succesfull power down & check Disk Drives"}});
  }
  WaitForKey();
  return RunErrorAction::kRetry;
}

RunErrorAction Busy(ColourPair colours) {
  ShowBox(colours, false, 20, 32, 23, 49, {{21, "Data File Busy"}, {22, "Please Wait"}});
  // No key wait follows, so the box is put out here before the pause starts.
  Con().Refresh();
  PauseBeforeRetry();
  return RunErrorAction::kRetry;
}

[[noreturn]] void Unforeseen(int error) {
  TheSession().unforeseen_error = error;
  // Only these errors concern a file by name; a printer error such as 25 that ends up here records
  // no path.
  const bool names_a_file = error == platform::kErrNotFound ||
                            error == platform::kErrBadFileName ||
                            error == platform::kErrPathNotFound ||
                            error == platform::kErrFileDamaged;
  // A damaged file found by recovery is named by it; one found too long by its open.
  const bool named_by_recovery =
      error == platform::kErrFileDamaged && !platform::DamagedFilePath().empty();
  // Recovery's own path wins over the failing open's, which is used for a damaged file only when
  // recovery has named none.
  TheSession().unforeseen_path = named_by_recovery ? platform::DamagedFilePath()
                                 : names_a_file    ? platform::FailingOpenPath()
                                                   : "";
  TheSession().unforeseen_earlier_journal =
      named_by_recovery && platform::DamagedFileIs() == platform::Damage::kEarlierBuild;
  // Comes after the session has taken its copies of the path and the kind of damage, since this
  // call replaces the noted path.
  platform::NoteDamagedFile("");
  throw platform::ProgramEnd{kExitUnforeseen};
}

bool IsPrinterError(int error) {
  return error == platform::kErrDeviceTimeout || error == platform::kErrDeviceFault ||
         error == platform::kErrOutOfPaper || error == platform::kErrNoPrinter;
}

bool IsDiskError(int error) {
  return error == platform::kErrDiskFull || error == platform::kErrDiskNotReady ||
         error == platform::kErrMedia;
}

}  // namespace

RunErrorAction HandleRunError(HandlerKind kind, int error) {
  ColourPair disk_colours = kMessageColours;
  ColourPair busy_colours = kBusyColours;
  // In scheme 2 pair 5 is 15 on 4, so the busy box is 4 on 15; in scheme 1 the two are 15 on 0 and
  // 0 on 15.
  if (kind == HandlerKind::kKemo1) {
    // Entries 9 and 10 of the scheme's colour table: pair 5, and pair 5 reversed.
    const ColourPair pair5 = KemoColours(TheSession().launch.scheme, 5);
    disk_colours = pair5;
    busy_colours = ColourPair{pair5.bg, pair5.fg};
  }

  // For the other kinds a printer error matches none of the tests below and ends the program.
  if (IsPrinterError(error) && kind == HandlerKind::kReference) return PrinterError(error);
  if (IsDiskError(error)) return DiskError(error, disk_colours);
  if (error == platform::kErrBusy) return Busy(busy_colours);

  // The session flag is not enough by itself: the number must also be one this kind expects from a
  // probe. During a probe 53 is skipped in setbiz but still ends kemo1.
  const bool probe_failed = TheSession().probing_directory &&
                            ((kind == HandlerKind::kKemo1 && error == platform::kErrPathNotFound) ||
                            (kind == HandlerKind::kSetbiz && (error == platform::kErrNotFound ||
                                                              error == platform::kErrBadFileName ||
                                                              error == platform::kErrPathNotFound)));
  if (probe_failed) {
    // The code that probes gets its answer through this field, since a skipped operation raises
    // nothing further.
    TheSession().directory_found = 0;
    return RunErrorAction::kSkip;
  }
  Unforeseen(error);
}

void InstallHandleRunError(HandlerKind kind) {
  // The kind is captured by value, so the installed handler does not depend on this call's
  // argument after it returns.
  platform::InstallRunErrorHandler([kind](int error) { return HandleRunError(kind, error); });
}

void ShowUnforeseenErrorScreen(int error) {
  SetColours(kPlainColours);
  Con().Clear();
  DrawBox(9, 14, 19, 66);
  CentreText(10, "A Problem has occurred that has not been foreseen");
  CentreText(12, "The program will now Exit to Menu");
  CentreText(14, kContactLine1);
  CentreText(15, kContactLine2);
  CentreText(17, "We Would be very interested to discover why.");
  CentreText(18, kContactLine3);
  DrawBox(21, 14, 23, 66);
  Con().Locate(22, 16);
  // Error 63 prints as "Us:-  63": one blank belongs to the label and one stands in the sign's
  // place.
  Con().Print("Report This Number when Contacting  Us:- " + (" " + std::to_string(error)));
  WaitForKey();
}

void ShowFileProblemScreen(int error, const std::string& path, bool earlier_journal) {
  // "/data/Co1/customer.sin" splits into "/data/Co1/" and "customer.sin"; a path with no slash has
  // "." as its directory.
  const size_t slash = path.find_last_of('/');
  const std::string dir = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  const std::string name = UpperCase(base);
  std::string problem;
  std::string named = name;
  if (error == platform::kErrFileDamaged) {
    // Named as the suite names it, as every "File Damaged:- " box does.
    problem = std::string(earlier_journal ? kEarlierBuildJournal : kFileDamaged);
    named = base;
  } else if (error == platform::kErrNotFound) {
    problem = "Cannot Find File:- ";
  } else if (error == platform::kErrPathNotFound) {
    problem = "Cannot Find Directory:- ";
    named = dir;
  } else if (platform::TheEnv().files->IsDirectory(path)) {
    problem = "A Directory Stands Where This File Should Be:- ";
  } else {
    problem = "Not a Usable File Name:- ";
  }
  // The frame holds 60 characters: a long directory shows its last ones.
  constexpr size_t kRoom = 60;
  if (problem.size() + named.size() > kRoom) {
    // "Cannot Find Directory:- " is 24 characters, so a 50-character directory keeps its last 60 -
    // 24 - 3 = 33 after the dots. The comparison stops the unsigned subtraction from wrapping, and
    // the min below does the same for the start of substr.
    const size_t keep = kRoom > problem.size() + 3 ? kRoom - problem.size() - 3 : 0;
    named = "..." + named.substr(named.size() - std::min(keep, named.size()));
  }
  SetColours(kMessageColours);
  DrawBox(9, 9, 14, 72);
  CentreText(10, problem + named);
  CentreText(13, "Please Press Any Key to Return To Dos!");
  WaitForKey();
}

void PauseBeforeRetry() {
  // Each call takes one step of the shared backoff, so busy answers in a row wait longer and
  // longer.
  platform::PauseForBusyFile(platform::TheBusyBackoff().NextPause());
}

}  // namespace frame
