// What the two set-up programs (setbiz and kemo1) share: the directory probe, the boxes,
// the other edition's configuration file, and the registration step through kemo6.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frame/screen_kit.h"
#include "frame/session.h"
#include "records/owner_details.h"

namespace setup {

// The set-up modes of position 5 of the set-up launch line.
inline constexpr char kInstallMode = '1';
inline constexpr char kInstallAndRegisterMode = '2';
inline constexpr char kOwnerMode = '5';
inline constexpr char kMessagesMode = '6';

// True when `dir` (a path of this machine) is an existing directory in which a file
// can be made: one that no name reaches is made there (platform::FileSystem::
// TryMakeFileIn), so no existing file is ever touched and nothing is left there, even
// by a terminal killed meanwhile. While it runs, the handler takes the "not found"
// errors as the answer (Session::probing_directory).
bool ProbeDirectory(const std::string& dir);

// What a probe of a directory found: a directory a file can be made in, no directory
// there, or a directory in which this user cannot make a file (read-only, no access).
enum class DirectoryProbe { kWritable, kNotFound, kNotWritable };
DirectoryProbe ProbeDirectoryForWriting(const std::string& dir);

// The box of a directory this user cannot write in: "Cannot Write In:- " and `shown`
// (its last characters when it does not fit the screen) between bars on row 22, "Press
// a Key to Continue" on row 23, in `colours`; then a key.
void ShowCannotWriteIn(std::string_view shown, frame::ColourPair colours);

// The company folder `dir` (a path of this machine) as every terminal of the shop finds
// it: its DOS path on the drive ("\" and its names, each followed by "\"); empty when it
// is no folder on the drive: not there, or reached through a symbolic link, at any part
// of its path, that leads off the drive (platform::DosDirectoryOf). An installation
// takes a company folder, and writes in one it has made, only where this is not empty:
// before anything there is read, undone or written, so that nothing off the drive is
// touched.
std::string CompanyFolderOnDrive(const std::string& dir);

// The current directory; "/" when it cannot be told.
std::string CurrentDirectory();
// The current directory as DOS shows it, without its drive: "\" and its names below the
// drive root, each followed by "\" ("\" at the root); empty when it does not lie under
// the drive root (platform::DosDirectoryOf).
std::string DosCurrentDirectory();
// True for "/" or the drive root: no program of the suite is installed there.
bool IsRootDirectory(const std::string& dir);

// The refusal of a start in a root directory, in `colours`; then a key.
void ShowRootRefusal(frame::ColourPair colours);

// A box with two lines on rows 22 and 23, each between bars, in `colours`; then a key.
// (" This Directory Was Not Found  " / "   Press a Key to Continue     ".)
void ShowBarredBox(std::string_view line1, std::string_view line2, frame::ColourPair colours);

// The accept box: frame (19,20)-(23,59), the caption " DATA ACCEPT " and "Save Data YES or NO ",
// in `colours` with the help line in `help_colours`. True for Y, false for N; other
// keys beep.
bool AcceptBox(frame::ColourPair colours, frame::ColourPair help_colours);

// A settings file that is missing, too short or larger than any valid one: the problem and the file's name in a
// box, then a key and the end of the program (nothing written).
[[noreturn]] void StopForFile(std::string_view problem, std::string_view file_name,
                              frame::ColourPair colours);
inline constexpr std::string_view kCannotFindFile = "Cannot Find File:- ";
inline constexpr std::string_view kFileIncomplete = "File Incomplete:- ";
inline constexpr std::string_view kFileDamaged = "File Damaged:- ";

// The small text files a set-up program reads or replaces whole (the owner's details,
// "termin.dat", "toka.bac", "print.ter", "menunet.dat", "kemo1.tmp", "menu.con", the
// other edition's owner and terminal files) are never longer than
// records::kSettingsFileLimit; a longer one is damaged. The box names it by its file
// name in capitals, as DOS shows it ("TOKA.DAT").
//
// Each of `paths` (paths of this machine) that is longer than the bound stops the program
// (StopForFile, kFileDamaged) naming the first such in order; a missing one is no fault.
// A save calls it before it writes anything, so such a file is never loaded, never
// replaced, and its old bytes are never kept in a journal to undo the save.
void StopOnOversizedSettingsFiles(const std::vector<std::string>& paths,
                                  frame::ColourPair colours);
// The whole text of the settings file `path` (opened for input denying writes) into
// *text; false, *text empty, when there is no such file (a missing directory goes to the
// handler). One longer than the bound stops the program as above.
bool ReadSettingsFile(const std::string& path, frame::ColourPair colours, std::string* text);

// The owner's details of the company in `data_dir`, which already has terminals: a
// missing or short "toka.dat" stops the program (StopForFile, naming TOKA.DAT).
records::OwnerDetailsFile ReadCompanyOwnerDetails(const std::string& data_dir,
                                                  frame::ColourPair colours);

// The data directory (mapped, ending in "/") of record `config_record` of the other
// edition's "\kemo\data\kemo.con". A missing file or a record out of range stops the
// program (StopForFile). With `as_named`, *as_named is the directory as the record names
// it (its DOS path, trailing blanks removed), which is what the operator is shown.
std::string KemoConDataDirectory(std::string_view config_record, frame::ColourPair colours,
                                 std::string* as_named = nullptr);
// The company directory the set-up works on, once known: its saves' journals name the
// company's files there, and what a save of this terminal cut short left there for the
// terminal's own files is made first (KemoConDataDirectory calls it).
void UseCompanyDirectory(const std::string& dir);
// The path of this machine of "\kemo\data\kemo.con".
std::string KemoConPath();

// What a save cut short left beside each of `paths` (paths of this machine, each a file
// a set-up save writes), undone as the file's next opener undoes it: each file found, or
// with a journal name beside it, is opened for reading. An installation calls it before
// it reads what decides its form, for the files no other program of the suite opens, so
// that it sees a save of an earlier run whole or not at all and nothing is left beside
// them. The company's own places must be set first (UseCompanyDirectory).
void RecoverSetupFiles(const std::vector<std::string>& paths);

// `dir` with a "/" at its end (nothing added when there is one).
std::string WithSlash(std::string dir);

// The other edition's registration after an installation: "menunet.dat" in the data
// directory `data_dir` (a path of this machine) holds two empty lines, kemo6 runs with
// the 58-character tail, and its two answer lines are written with the trading name and
// the data directory to "kemo1.tmp". The tail and "kemo1.tmp" name the data directory by
// `dos_dir`, its DOS path ending in "\", which every machine on the drive reads alike.
// The tail carries `scheme_digit` and `first_install_digit` at positions 15 and 16.
// A step that fails (the directory does not fit the tail, kemo6 did not run, or its
// answer is no terminal suffix) shows "Terminal Not Registered" in `colours` and
// writes no "kemo1.tmp". Returns the suffix kemo6 gave, or nothing.
std::optional<std::string> RegisterWithKemo6(const frame::Session& session,
                                             std::string_view trading_name,
                                             const std::string& data_dir,
                                             const std::string& dos_dir, char scheme_digit,
                                             char first_install_digit, frame::ColourPair colours);

// The 58-character tail: "1", 13 blanks, scheme digit, first-installation digit, the
// pass-through character, the date text (11), the directory padded to 30.
std::string Kemo6Tail(char scheme_digit, char first_install_digit, std::string_view pass_through,
                      std::string_view date_text, std::string_view directory);

// The text of lines, each with trailing blanks removed and ended by CR LF.
std::string TextLines(std::initializer_list<std::string_view> lines);

}  // namespace setup
