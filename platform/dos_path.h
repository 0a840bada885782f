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

// `path` as a path of this machine:
//   - a drive letter and its colon (any letter, either case), or a leading "\", names
//     the drive's root: `drive_root` (ending in "/") followed by the rest, with "." and
//     ".." resolved by name and doubled separators dropped; ".." at the root stays at the
//     root (as on DOS), so no such path reaches above `drive_root`; a trailing separator
//     is kept;
//   - a leading "/" is already a path of this machine and is kept;
//   - anything else is relative to the current directory and stays relative;
//   - every "\" becomes "/"; the case of every letter is kept.
std::string MapDosPath(std::string_view path, std::string_view drive_root);
// The same with DriveRoot().
std::string MapDosPath(std::string_view path);

}  // namespace platform
