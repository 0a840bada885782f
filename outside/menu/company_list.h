// The launcher keeps the terminal's company list, "menu.con". A terminal folder that
// set-up has installed a company in ("termin.dat") but that has no company list yet gets
// one from the installation once it is whole, so that the suite's programs run there at
// once.
#pragma once

namespace outside {

// Whether the current directory has no company list yet: nothing at "menu.con", or an
// empty file there once a write of it cut short is undone. Something that is no plain
// file there is a list (of a kind no program reads).
bool NoCompanyList();

// When the current directory has no company list and its "termin.dat" names a whole
// installation (ReadInstalledTerminal names it, InstallationCutShort names nothing),
// writes "menu.con" with one record, company 1: the data directory as line 1 of
// "termin.dat" names it (set-up writes its DOS path, ending in "\", which every machine
// on the shop's drive reads alike) and the company's trading name, line 1 of its
// "toka.dat" there (line 4 of "termin.dat" where "toka.dat" cannot be read), as set-up
// renames the company in "menu.con"; a control character in the name becomes a blank.
//
// Nothing is written when "termin.dat" cannot be read (missing, larger than a settings
// file, no plain file), names no data directory a program could use (see
// InstalledTerminal) or no terminal suffix, or the directory is not there. The run goes
// on as without an installation; nothing here ends it.
//
// The journal places must be set (frame::SetJournalPlaces) and the terminal claimed;
// the company's directory becomes the journals' data directory before "toka.dat" is
// opened. "menu.con" is written as a group of its own: after a kill it holds nothing or
// the whole record. Returns true when it was written.
bool MakeCompanyListFromInstallation();

}  // namespace outside
