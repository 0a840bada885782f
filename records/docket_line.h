// DocketLineRecord: one line of a delivery docket or of a return, in "docket.dat",
// "accout.dat" (goods out), "returns.dat", "accin.dat" (goods in) and work files.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace records {

inline constexpr char kDocketDat[] = "docket.dat";
inline constexpr char kAccoutDat[] = "accout.dat";
inline constexpr char kReturnsDat[] = "returns.dat";
inline constexpr char kAccinDat[] = "accin.dat";

// The most lines one docket holds. The docket screen takes no line beyond it, so a
// return, which takes back lines of one docket, holds no more either; every file of one
// docket's lines that a program reads whole (the work files of dockets and credits)
// holds at most this many, and a longer one is damaged. A docket is typed line by line
// at the counter and none comes near it; the number is set by what its acceptance keeps
// in memory at once (the work lines, the ledger lines, the printed lines and the save
// journal's copy, about 1.5 KB a line): some 150 MB at most.
inline constexpr int32_t kMostDocketLines = 100000;

// deliver_code of a cleared docket line and of every return line.
inline constexpr char kClearedCode[] = "Cleared";
// product_code and product_name of a money-credit line.
inline constexpr char kMoneyCreditCode[] = "N/Stock";
inline constexpr char kMoneyCreditName[] = "Dollar Amt Credited";

struct DocketLineRecord {
  static constexpr size_t kLength = 131;
  // Offsets of the fields that searches test on the stored bytes.
  static constexpr size_t kDocNoAt = 0;
  static constexpr size_t kJobNoAt = 7;
  static constexpr size_t kCustomerCodeAt = 17;
  static constexpr size_t kProductCodeAt = 37;
  static constexpr size_t kLineTypeAt = 70;
  static constexpr size_t kUnitPriceAt = 71;
  static constexpr size_t kQtyOutAt = 75;
  static constexpr size_t kDateOutAt = 88;
  static constexpr size_t kQtyReturnedAt = 94;
  static constexpr size_t kDateInAt = 102;
  static constexpr size_t kCrossRefAt = 108;
  static constexpr size_t kSentByAt = 115;
  static constexpr size_t kReceivedByAt = 117;

  std::string doc_no;               // 0, 7: docket number, or return number
  std::string job_no;               // 7, 10
  std::string customer_code;        // 17, 10
  std::string deliver_code;         // 27, 10: job no., delivery customer, blank, "Cleared"
  std::string product_code;         // 37, 10
  std::string product_name;         // 47, 23
  char line_type = ' ';             // 70: 'H' hired, 'S' sold
  int32_t unit_price_cents = 0;     // 71
  int32_t qty_out = 0;              // 75
  char price_per = ' ';             // 79
  int32_t replace_price_cents = 0;  // 80
  int32_t date_done = 0;            // 84: yyyymmdd
  int32_t date_out = 0;             // 88: yyyymmdd
  int16_t time_out = 0;             // 92: hhmm
  int32_t qty_returned = 0;         // 94
  int32_t return_done_date = 0;     // 98
  int32_t date_in = 0;              // 102
  int16_t time_in = 0;              // 106
  std::string cross_ref;            // 108, 7
  int16_t sent_by = 0;              // 115
  int16_t received_by = 0;          // 117
  char closed_flag = ' ';           // 119: blank open, 'Y' closed
  std::string order_no;             // 120, 10
  // 130 reserved (0x00): kept in `raw`.

  std::array<uint8_t, kLength> raw{};  // as last read; see MenuConRecord
  void EncodeTo(uint8_t* dst) const;
  static DocketLineRecord Decode(const uint8_t* src);
};

}  // namespace records
