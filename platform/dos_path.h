// Paths written the DOS way (drive letters, backslashes) in files and typed by the
// operator, made into paths of this machine.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// The directory that stands for the root of every DOS drive: the environment variable
// TOKA_DRIVE_ROOT (mapped outside the suite, like the printer ports), "/" when unset or
// empty; always ending in "/".
std::string DriveRoot();

// `path` as a path of this machine by its spelling alone (no file is looked at):
//   - a drive letter and its colon (any letter, either case), or a leading "\", names
//     the drive's root: `drive_root` (ending in "/") followed by the rest, with "." and
//     ".." resolved by name and doubled separators dropped; ".." at the root stays at the
//     root (as on DOS), so no such path reaches above `drive_root`; a trailing separator
//     is kept;
//   - a leading "/" is already a path of this machine and is kept;
//   - anything else is relative to the current directory and stays relative;
//   - every "\" becomes "/"; the case of every letter is kept.
std::string MapDosPathByName(std::string_view path, std::string_view drive_root);

// The one mapping of a DOS path the programs use: MapDosPathByName over DriveRoot(), then,
// as DOS names match whatever their case, each DOS name of the result (every name below
// the drive root, or every name of a relative path) that is the name of an existing
// entry in another case is spelt as that entry is (FindNameAnyCase). From the first name
// that names no entry in any case on, the names are kept as written: they name what is
// still to be made. A path of this machine (a leading "/") is kept as it is.
std::string MapDosPath(std::string_view path);

// The entry of directory `dir` (a path of this machine; "" is the current directory)
// that DOS takes for `name`: `name` itself when an entry is spelt so, else an entry
// whose name differs only in the case of its letters (the first in byte order when
// several do); empty when there is none. "." and ".." are taken as they are.
std::string FindNameAnyCase(const std::string& dir, std::string_view name);

// The existing directory `dir` of this machine (absolute, or relative to the current
// directory) as a DOS path: "\" followed by each of its names below the drive root and a
// "\" ("\" alone for the root itself), spelt as on the disk, so that MapDosPath finds it
// again on any machine that mounts the drive elsewhere. Both `dir` and the drive root are
// taken as the file system resolves them (no links, "." or ".."), so a directory reached
// through a link that leads off the drive is not on it. Empty when `dir` does not lie
// under the drive root, or is not there: no DOS path names it.
std::string DosDirectoryOf(const std::string& dir);

}  // namespace platform
