// The files of the owner and terminal set-up: the company's terminal register
// "terminal.dat", the other edition's configuration file "kemo.con", and the small text
// files a set-up leaves on the terminal and in the data directory.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace records {

inline constexpr char kTerminalDat[] = "terminal.dat";  // data directory
inline constexpr char kTerminDat[] = "termin.dat";      // current directory
inline constexpr char kTokaBac[] = "toka.bac";          // current directory
inline constexpr char kDateInvDat[] = "dateinv.dat";    // data directory
inline constexpr char kDateMainDat[] = "datemain.dat";  // data directory
inline constexpr char kMenuNetDat[] = "menunet.dat";    // data directory
inline constexpr char kKemo1Tmp[] = "kemo1.tmp";        // current directory
// The other edition's configuration file, on the current drive.
inline constexpr char kKemoConDosPath[] = "\\kemo\\data\\kemo.con";

// 57 bytes: one terminal of the company; record n is the terminal whose suffix is n as
// three digits.
struct TerminalRecord {
  static constexpr size_t kLength = 57;
  static constexpr int kMaxTerminals = 999;

  std::string terminal_name;  // 0, 12 text: "SERVER" for the company's first terminal
  std::string node_caption;   // 12, 26 text: "Terminal Node No. " + n
  std::string version_text;   // 38, 4 text: "1.1"
  char active_flag = 'Y';     // 42
  int16_t node_number = 0;    // 43: n
  // 45, 8 bytes zero_fill: written as zeros
  int16_t carried_1 = 0;  // 53: copied from record 1 (0 in record 1 itself)
  int16_t carried_2 = 0;  // 55: likewise

  // Terminal n named `name`, carrying the words of record 1.
  static TerminalRecord ForNode(int n, std::string_view name, int16_t carried_1,
                                int16_t carried_2);

  std::array<uint8_t, kLength> raw{};  // as last read; see MenuConRecord
  void EncodeTo(uint8_t* dst) const;
  static TerminalRecord Decode(const uint8_t* src);
};

// 54 bytes: one company of the other edition's configuration file.
struct KemoConRecord {
  static constexpr size_t kLength = 54;

  std::string business_name;   // 0, 30 text
  std::string data_directory;  // 30, 16 text, the DOS way
  // 46 reserved_1 (4), 50 reserved_2 (4): kept in `raw`.

  // The data directory without trailing blanks, as a path of this machine.
  std::string DataDirectory() const;

  std::array<uint8_t, kLength> raw{};
  void EncodeTo(uint8_t* dst) const;
  static KemoConRecord Decode(const uint8_t* src);
};

// A number written as a number: its sign place (a blank for 0 and up), the digits and
// a trailing blank (" 66 ", " 3 ").
std::string NumberAsWritten(int64_t n);

// The three digits of terminal n (7 gives "007").
std::string TerminalSuffix(int n);

}  // namespace records
