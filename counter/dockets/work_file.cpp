// The docket work file "invoi." + suffix: its lines, and a saved line's stock put back.
#include "counter/dockets/docket.h"
#include "records/docket_line.h"
#include "records/record_file.h"
#include "records/stock_movement.h"

namespace dockets {

std::vector<records::DocketWorkLine> ReadWorkFile(const std::string& path) {
  auto file = records::RecordFile<records::DocketWorkLine>::OpenIfExists(
      path, platform::Access::kRead, platform::Deny::kNone);
  std::vector<records::DocketWorkLine> lines;
  if (!records::WithinRecordBound(file.file(), records::DocketWorkLine::kLength,
                                  records::kMostDocketLines)) {
    return lines;
  }
  file.ReadBlock(1, file.Count(), &lines);
  return lines;
}

int32_t CountWorkLines(platform::SharedFile& work) {
  return records::CountRecords(work, records::DocketWorkLine::kLength);
}

records::DocketWorkLine ReadWorkLine(platform::SharedFile& work, int32_t n) {
  records::DocketWorkLine line;
  records::ReadRecord(work, n, &line);
  return line;
}

records::StockMovement StockBackOf(const records::DocketWorkLine& line) {
  // The movement itself passes over a line that is not stock-controlled.
  return {.occasion = records::StockOccasion::kDocketAborted,
          .product_code = line.product.product_code,
          .quantity = line.quantity(),
          .line_type = line.line_type(),
          .line_stock_controlled = line.product.stock_controlled};
}

}  // namespace dockets
