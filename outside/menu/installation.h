// What a terminal's folder says of the installation that set it up: the terminal it was
// installed as (line 2 of "termin.dat"), and whether that installation is whole. The
// launcher runs a folder as that terminal, and only once its installation is whole.
#pragma once

#include <string>
#include <string_view>

namespace outside {

// "termin.dat" of the current directory, as an installation writes it.
struct InstalledTerminal {
  // Line 1 as "menu.con" keeps a data directory: the DOS path with a "\" at its end.
  // Empty when it names none a program could use: empty, a path of this machine rather
  // than a DOS path, a control character in it, longer than the record holds.
  std::string data_directory;
  // Line 2, trailing blanks removed, upper-cased: the terminal's suffix. Empty when it is
  // not three letters or digits.
  std::string suffix;
  std::string trading_name;  // line 4, as written

  // Both named: the folder of a terminal that set-up installed.
  bool Names() const { return !data_directory.empty() && !suffix.empty(); }
};

// The whole of the small text file `path` into *text, waiting behind the busy box while
// another run holds it to write; false when it is not there, no plain file, or larger
// than a settings file (none of which ends the run).
bool ReadSmallTextFile(const std::string& path, std::string* text);

// Reads "termin.dat", waiting behind the busy box while another run of this terminal
// writes it (a write of it cut short is undone first). One that is not there, no plain
// file, or larger than a settings file names nothing.
InstalledTerminal ReadInstalledTerminal();

// The set-up program ("setbiz" or "kemo1") of an installation in this folder that is
// under way or was cut short, by what the folder itself holds (a shared folder, which
// every terminal writes, decides nothing here); empty when there is none:
//   - the voucher of an installation's journal: "vkemo1." and a suffix, or "vsetbiz.",
//     the suffix setbiz runs under, "." and its journal's key (12 hexadecimal digits);
//   - an installation's pending changes, "tfile." and a suffix, that would write
//     "toka.bac" (no other save writes it);
//   - while the folder has no company list ("menu.con") yet, a "termin.dat" that names
//     an installation without the "toka.bac" written with it or the "print.ter" written
//     after it (one that is empty, or held while it is written, is not there yet).
// The journal places must be set (frame::SetJournalPlaces).
std::string InstallationCutShort();

// When InstallationCutShort() names a program, ends the run on a box: the installation
// is not finished, and that program is to be started again with the same line. Nothing
// is written.
void RefuseAnInstallationCutShort();

// The terminal the launcher runs as for `company` (its record of "menu.con"): `given`
// (empty when none was given), else the suffix "termin.dat" names, else "001". A `given`
// suffix other than the one "termin.dat" names for the same company ends the run on a
// box, as running as another terminal would write that terminal's records. The same
// company: "menu.con"'s record names the directory "termin.dat" names (as the file
// system finds them), or is not there yet and is company 1, which the launcher makes
// from the installation. Nothing is written.
std::string TerminalToRunAs(std::string_view given, std::string_view company);

}  // namespace outside
