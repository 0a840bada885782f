// The views of a docket line (delivery or return) that the docket enquiries share: the
// numbered list line, the headings over it, and the full view's common values with the
// customer and delivery panels.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "enquiries/engine/full_view.h"
#include "records/docket_line.h"

namespace enquiry {

// A document number without its leading blanks.
std::string NumberWithoutBlanks(std::string_view stored);

// The numbered line (78 characters): `letter` and the number padded to 7, customer,
// job, product code, the first 14 characters of the name, line type, price type, `qty`
// with "########" and the unit price with "#####.##", one blank between neighbours.
std::string DocketListLine(const records::DocketLineRecord& line, char letter, int32_t qty);

// Row 2 or 3 of the headings over the numbered delivery docket lines.
std::string DocketLineHeading(int row);

// `price` cents × `qty` as the line total, "########.##", worked in 64 bits.
std::string LineTotal(int32_t price_cents, int32_t qty);

// The values every docket line view writes: the number at (3, 24) after eight blanks,
// job, customer code, the customer panel from row 4, the deliver-to code and the
// delivery panel from row 12 (a job's site, or the deliver-to customer when the line
// has no job; the two `cleared` texts instead when the line was cleared), product code
// and name, "Hired"/"Sold ", unit and replace prices and the two persons.
void ShowDocketLineCommon(FullView& view, const records::DocketLineRecord& line, char letter,
                          std::string_view cleared_1, std::string_view cleared_2);

}  // namespace enquiry
