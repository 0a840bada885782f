/*
 * Carries a reprint from its number to the printer: a backward scan gathers the matching records
 * as raw bytes, which feed both the work file and Decoded, and the finished page lines go through
 * a spool file to the printer chooser. Paths and the user number come from the shared session.
 * Settings must be read before printing, since they hold the printer pairs.
 */
#include <string>

#include "counter/reprint/reprint.h"
#include "counter/documents/party_lookup.h"
#include "frame/activity_log.h"
#include "frame/edit_field.h"
#include "frame/pictures.h"
#include "frame/print_spool.h"
#include "frame/progress_box.h"
#include "records/record_file.h"
#include "records/text_file.h"

namespace reprint {


platform::SharedFile OpenForReading(std::string_view name) {
  platform::SharedFile f;
  records::OpenIfExists(frame::TheSession().DataFile(name), platform::Access::kRead,
                        platform::Deny::kNone, &f);
  return f;
}

std::vector<std::string> FindByNumber(platform::SharedFile& file, size_t length,
                                      std::string_view number) {
  std::vector<std::string> found;
  records::BlockScan scan(file, length, records::ScanDirection::kBackward);
  frame::BuildingProgressBox progress(scan.count());
  int32_t read = 0;
  while (const uint8_t* rec = scan.Next()) {
    progress.Examined(++read);
    const std::string_view key(reinterpret_cast<const char*>(rec), 7);
    // Blanks sort below digits, so "     42" is lower than "   0042". An empty number is lower
    // than every key, so the whole file is read without a match.
    const int order = key.compare(number);
    // Relies on numbers ascending through the file: with 2, 1, 2, 2, 3 a search for 2 reads four
    // records, stops at 1 and leaves the first 2 unfound.
    if (order < 0) break;
    // The explicit length keeps zero bytes inside a binary record.
    if (order == 0) found.emplace_back(reinterpret_cast<const char*>(rec), length);
  }
  progress.Final(read);
  return found;
}

void WriteWorkFile(std::string_view prefix, const std::vector<std::string>& records) {
  std::string bytes;
  for (const std::string& rec : records) bytes += rec;
  // Written even when nothing was found, so no lines of an earlier reprint remain.
  records::WriteWorkFile(frame::TheSession().WorkFile(prefix), bytes, platform::Deny::kNone);
}

documents::PrintSettings ReprintSettings() {
  // Nothing is in hand while a document is printed again: the box says only which file.
  return documents::ReadPrintSettings(frame::TheSession().data_dir, documents::SettingsStopBox(""));
}

void LogReprint(std::string_view text) {
  const frame::Session& session = frame::TheSession();
  frame::WriteLogRecord(session.data_dir, session.launch.user_no, text);
}

documents::Party LookupCustomer(const std::string& code) {
  return documents::LookupCustomerParty(frame::TheSession().data_dir, code);
}

documents::Party LookupDelivery(const std::string& job_no, const std::string& deliver_code) {
  return documents::LookupDeliveryParty(frame::TheSession().data_dir, job_no, deliver_code);
}

void ReprintPrinter(const documents::PrintSettings& settings, const std::vector<std::string>& lines,
                    records::DocumentKind document) {
  const std::string spool_path = frame::TheSession().WorkFile(kSpoolPrefix);
  std::string spool;
  documents::AppendToSpool(&spool, lines);
  // The spool must be on disk first, as the chooser is given only its path.
  records::WriteWorkFile(spool_path, spool, platform::Deny::kNone);
  frame::PrintSpoolFile(spool_path, settings.printer.ForDocument(document),
                        "Printed Above Reprint");
}

}  // namespace reprint
