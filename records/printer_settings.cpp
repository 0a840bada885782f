#include "records/printer_settings.h"

#include <algorithm>
#include <limits>

#include "platform/run_error.h"
#include "platform/shared_file.h"
#include "records/numeric.h"
#include "records/record_file.h"
#include "records/run_errors.h"
#include "records/text_file.h"

namespace records {
namespace {

// Reads the items of a settings file one after another, as a sequential input
// statement does: leading blanks (and line ends) are skipped; an item runs to a comma
// or the end of its line; a quoted item runs to its closing quote.
class ItemReader {
 public:
  explicit ItemReader(std::string_view text) : text_(text) {}

  // False at the end of the text (no item left).
  bool Next(std::string* item) {
    while (pos_ < text_.size() && (text_[pos_] == ' ' || IsLineEnd(text_[pos_]))) ++pos_;
    if (pos_ >= text_.size()) return false;
    item->clear();
    if (text_[pos_] == '"') {
      ++pos_;
      while (pos_ < text_.size() && text_[pos_] != '"' && !IsLineEnd(text_[pos_])) {
        *item += text_[pos_++];
      }
      if (pos_ < text_.size() && text_[pos_] == '"') ++pos_;
      while (pos_ < text_.size() && text_[pos_] == ' ') ++pos_;
    } else {
      while (pos_ < text_.size() && text_[pos_] != ',' && !IsLineEnd(text_[pos_])) {
        *item += text_[pos_++];
      }
    }
    EndItem();
    return true;
  }

 private:
  static bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }
  void EndItem() {
    if (pos_ >= text_.size()) return;
    if (text_[pos_] == ',') {
      ++pos_;
      return;
    }
    if (text_[pos_] == '\r') ++pos_;
    if (pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
  }

  std::string_view text_;
  size_t pos_ = 0;
};

// The whole number a numeric item spells (leading blanks skipped, 0 when none),
// rounded half to even, held within the 32-bit range.
int32_t WholeNumber(std::string_view item) {
  constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(std::clamp<int64_t>(NumericValueRounded(item), -kMax, kMax));
}

}  // namespace

std::string PrinterSettings::Option(size_t position) const {
  if (position < 1 || position > print_options.size()) return {};
  return print_options.substr(position - 1, 1);
}

PrinterChoice PrinterSettings::ForDocument(DocumentKind kind) const {
  size_t pos = 2;
  switch (kind) {
    case DocumentKind::kDocketsAndInvoices:
      pos = 2;
      break;
    case DocumentKind::kReturns:
      pos = 4;
      break;
    case DocumentKind::kReports:
      pos = 6;
      break;
    case DocumentKind::kPurchaseOrders:
      pos = 8;
      break;
    case DocumentKind::kReprintedInvoices:
      pos = 10;
      break;
    case DocumentKind::kReceipts:
      pos = 12;
      break;
    case DocumentKind::kAccountNotes:
      pos = 16;
      break;
  }
  PrinterChoice choice;
  choice.ask = Option(pos) != "N";
  choice.default_lpt = Option(pos + 1);
  return choice;
}

namespace {

// Parses the three items; false when the text holds fewer.
bool ParsePrinterSettings(std::string_view text, PrinterSettings* settings) {
  ItemReader items(text);
  std::string number;
  if (!items.Next(&settings->letterhead_flag) || !items.Next(&number) ||
      !items.Next(&settings->print_options)) {
    return false;
  }
  settings->page_length = WholeNumber(number);
  return true;
}

platform::Deny DenyFor(bool deny_writes) {
  return deny_writes ? platform::Deny::kWrite : platform::Deny::kNone;
}

}  // namespace

PrinterSettings ReadPrinterSettings(const std::string& path, bool deny_writes) {
  PrinterSettings settings;
  std::string text;
  {
    platform::SharedFile f =
        platform::SharedFile::Open(path, platform::Access::kRead, DenyFor(deny_writes));
    if (!f.is_open()) return settings;
    if (!ReadWholeFile(f, kSettingsFileLimit, &text)) platform::RaiseRunError(kErrInputPastEnd);
  }
  if (!ParsePrinterSettings(text, &settings)) platform::RaiseRunError(kErrInputPastEnd);
  return settings;
}

SettingsFault TryReadPrinterSettings(const std::string& path, bool deny_writes,
                                     PrinterSettings* settings) {
  std::string text;
  {
    platform::SharedFile f;
    if (!OpenIfExists(path, platform::Access::kRead, DenyFor(deny_writes), &f)) {
      return SettingsFault::kMissing;
    }
    if (!ReadWholeFile(f, kSettingsFileLimit, &text)) return SettingsFault::kDamaged;
  }
  if (!ParsePrinterSettings(text, settings) || !settings->page_length_fits()) {
    return SettingsFault::kIncomplete;
  }
  return SettingsFault::kNone;
}

std::string DefaultPrintTerText() { return "Y\r\n 66 \r\n2Y0Y0Y0Y0Y0Y0\r\n"; }

void WriteDefaultPrintTer(const std::string& path) { WriteTextFile(path, DefaultPrintTerText()); }

}  // namespace records
