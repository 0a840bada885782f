/*
 * Replays a fixed list of dockets, returns, credits and payments, dated back from a given day,
 * into a company's data files. The list is walked once, oldest first, and the account buckets are
 * aged up to an event's day before it is written, so that amounts fall in the right month.
 * Products and customers are read up front and serve as lookups. Written dockets also stay in
 * memory, because a later return names its docket by position and copies its lines. Invoices for
 * sale lines and payments go through the counter code, while dockets, returns and credits are
 * built here field by field.
 */
#include "outside/mkdemo/demo_history.h"

#include <algorithm>
#include <map>
#include <optional>
#include <stdexcept>
#include <vector>

#include "counter/dockets/invoice.h"
#include "counter/payment/allocation.h"
#include "counter/payment/save.h"
#include "frame/date_arith.h"
#include "outside/kit/demo_company.h"
#include "platform/shared_file.h"
#include "records/account_total.h"
#include "records/code_index.h"
#include "records/coding.h"
#include "records/customer.h"
#include "records/deposit.h"
#include "records/docket_line.h"
#include "records/invoice.h"
#include "records/number_index.h"
#include "records/numeric.h"
#include "records/product.h"
#include "records/record_file.h"
#include "records/stock_movement.h"

namespace mkdemo {
namespace {

using platform::Access;
using platform::Deny;
using platform::Disposition;

constexpr int16_t kUser = 1;  // the counter operator of the whole history

struct Line {
  const char* product;
  char type;  // 'H' hired, 'S' sold
  int32_t quantity;
};

// An empty job is written as ten blanks, and a deposit of 0 writes no deposit record. Without
// `invoice_now` the docket's sale lines would stay open and uninvoiced.
struct DocketEvent {
  const char* customer;
  const char* job;
  int32_t deposit_cents;
  bool invoice_now;  // the sale lines invoiced at once
  std::vector<Line> lines;
};

// Hire lines of an earlier docket coming back whole.
struct ReturnEvent {
  // Counts from 0 over the dockets alone, not over the events: 1 is ABBEYCON's docket of 95 days
  // ago. A docket put in earlier in the list shifts the ones after it, and the returns' indexes
  // must move with them.
  size_t docket;  // index in the history's dockets
  std::vector<const char*> products;
};

// Money credited to a customer's account.
struct CreditEvent {
  const char* customer;
  int32_t cents;
};

// A payment; 0 cents pays everything the customer owes.
struct PaymentEvent {
  const char* customer;
  int64_t cents;
};

// One dated step. The helpers in History fill exactly one of the four optionals, and Write acts on
// whichever is set.
struct Event {
  int days_ago;
  std::optional<DocketEvent> docket;
  std::optional<ReturnEvent> ret;
  std::optional<CreditEvent> credit;
  std::optional<PaymentEvent> payment;
};

// About fourteen weeks of trade, oldest first. Dockets are numbered in this order.
std::vector<Event> History() {
  std::vector<Event> h;
  // The braces follow the member order of Event, so the empty pairs hold the places of the kinds
  // not set.
  auto docket = [&](int ago, DocketEvent d) { h.push_back({ago, std::move(d), {}, {}, {}}); };
  auto ret = [&](int ago, ReturnEvent r) { h.push_back({ago, {}, std::move(r), {}, {}}); };
  auto credit = [&](int ago, CreditEvent c) { h.push_back({ago, {}, {}, c, {}}); };
  auto pay = [&](int ago, PaymentEvent p) { h.push_back({ago, {}, {}, {}, p}); };
  docket(100, {"MAJOR", "3001", 0, true, {{"ROLLER1T", 'H', 1}, {"CEMENT20", 'S', 10}}});
  docket(95, {"ABBEYCON", "1001", 0, true,
              {{"SCAFFRME", 'H', 10}, {"SCAFPLNK", 'H', 15}, {"SAWBLD14", 'S', 1}}});
  docket(80, {"CITYCOUN", "2001", 0, true,
              {{"PUMP3IN", 'H', 1}, {"PUMPHOSE", 'H', 2}, {"CUTDISC", 'S', 10}}});
  // Only the planks come back: the SCAFFRME line of the same docket is still on hire when the
  // history ends.
  ret(75, {1, {"SCAFPLNK"}});
  ret(72, {2, {"PUMP3IN", "PUMPHOSE"}});
  docket(70, {"BRIGGS", "", 15000, false, {{"MIXER", 'H', 1}}});
  ret(66, {3, {"MIXER"}});
  docket(60, {"FORBES", "2002", 0, true,
              {{"PLATE90", 'H', 1}, {"RAMMER", 'H', 1}, {"CEMENT20", 'S', 20}}});
  credit(55, {"CITYCOUN", 2500});
  // A payment of 0 depends on its place in the list, since it settles what has been invoiced by
  // then: here the SAWBLD14 sale of 95 days ago, not ABBEYCON's later sale of 6 days ago.
  pay(50, {"ABBEYCON", 0});
  docket(45, {"CASHSALE", "", 0, true, {{"TRIMLINE", 'S', 2}, {"SAWBLD14", 'S', 1}}});
  pay(45, {"CASHSALE", 0});
  docket(40, {"WESTSIDE", "WS-HALL", 0, true,
              {{"SCAFMOB", 'H', 1}, {"LADEXT6", 'H', 2}, {"CEMENT20", 'S', 5}}});
  ret(35, {6, {"LADEXT6"}});
  docket(30, {"DUNNE", "", 10000, false, {{"PRESWASH", 'H', 1}}});
  pay(28, {"CITYCOUN", 20000});
  docket(20, {"RIVERCON", "", 0, true,
              {{"MIXPETR", 'H', 1}, {"CEMENT20", 'S', 30}, {"SAWBLD14", 'S', 2}}});
  ret(17, {8, {"MIXPETR"}});
  docket(12, {"KELLY", "", 5000, true, {{"HEDGETRM", 'H', 1}, {"TRIMLINE", 'S', 1}}});
  pay(12, {"KELLY", 0});
  ret(11, {9, {"HEDGETRM"}});
  credit(10, {"ABBEYCON", 5000});
  docket(6, {"ABBEYCON", "1002", 0, true, {{"GRIND230", 'H', 2}, {"CUTDISC", 'S', 20}}});
  pay(5, {"WESTSIDE", 0});
  docket(3, {"CITYCOUN", "2001", 0, false, {{"PUMPSUB", 'H', 2}}});
  docket(1, {"MAJOR", "3001", 0, true, {{"PLATE60", 'H', 1}, {"CEMENT20", 'S', 15}}});
  return h;
}

// A missing file gives an empty vector. Records count from 1 and the vector from 0, so element 0
// is record 1.
template <class R>
std::vector<R> ReadAll(const std::string& path) {
  auto file = records::RecordFile<R>::OpenIfExists(path, Access::kRead, Deny::kWrite);
  std::vector<R> recs;
  if (file.is_open()) records::ReadRecords(file.file(), 1, file.Count(), &recs);
  return recs;
}

class HistoryWriter {
 public:
  HistoryWriter(std::string dir, int32_t today) : dir_(std::move(dir)), today_(today) {
    const auto products = ReadAll<records::ProductRecord>(dir_ + records::kProductsDat);
    // Keys lose their trailing blanks so that the short codes of the history find them. The record
    // number is kept as well, because the stock movement of a docket line carries it.
    for (size_t i = 0; i < products.size(); ++i) {
      products_[std::string(records::TrimRight(products[i].product_code))] = {
          static_cast<int32_t>(i + 1), products[i]};
    }
    const auto customers = ReadAll<records::CustomerRecord>(dir_ + records::kCustomerDat);
    const auto index = ReadAll<records::CodeIndexRecord>(dir_ + records::kCustomerIdx);
    for (const auto& e : index) {
      // The index gives the code and the record it stands for. An entry pointing outside the
      // customer file is skipped, so its code is unknown to CustomerOf.
      if (e.record_no >= 1 && static_cast<size_t>(e.record_no) <= customers.size()) {
        customers_[std::string(records::TrimRight(e.code))] =
            customers[static_cast<size_t>(e.record_no - 1)];
      }
    }
  }

  // Meant for one run per object: dockets_ is not emptied here, and the returns' indexes count
  // from its start.
  void Write() {
    month_end_ = 0;
    for (const Event& e : History()) {
      // Nothing is traded on a month end itself, the day the accounts are aged.
      int32_t day = outside::AddDaysTo(today_, -e.days_ago);
      // With today at 20261210, an event of 10 days ago falls on 20261130 and is moved to
      // 20261129. Stepping back a single day cannot put it before the preceding event, which would
      // have been moved off the same month end too.
      if (day == frame::MonthEndDate(day)) day = outside::AddDaysTo(day, -1);
      AgeTo(day);
      if (e.docket) Docket(day, *e.docket);
      if (e.ret) Return(day, *e.ret);
      if (e.credit) Credit(day, *e.credit);
      if (e.payment) Payment(day, *e.payment);
    }
    // Catches a month end between the last event and today. If today is the 1st, the event of 1
    // day ago was moved back off the month end and the ageing for that month is still to be done.
    AgeTo(today_);
  }

 private:
  struct Product {
    int32_t record_no;
    records::ProductRecord rec;
  };

  // An unknown code throws std::out_of_range, as it does in ProductOf, so the history may name
  // only codes the demo company holds.
  const records::CustomerRecord& CustomerOf(const std::string& code) const {
    return customers_.at(code);
  }
  const Product& ProductOf(const std::string& code) const { return products_.at(code); }

  // The month-end run outside the suite: every account's buckets move one month older
  // at each month end passed before `day`.
  void AgeTo(int32_t day) {
    // The first call only fixes which month is open; with no trade written yet there is nothing to
    // age.
    if (month_end_ == 0) month_end_ = frame::MonthEndDate(day);
    while (day > month_end_) {
      // The day after one month end lies in the next month whatever its length, so its month end
      // is the next one to reach.
      const int32_t next = frame::MonthEndDate(outside::AddDaysTo(month_end_, 1));
      auto file = records::RecordFile<records::AccountTotalRecord>::OpenIfExists(
          dir_ + records::kAccountTot, Access::kReadWrite, Deny::kReadWrite);
      for (int32_t n = 1; file.is_open() && n <= file.Count(); ++n) {
        records::AccountTotalRecord a;
        file.Read(n, &a);
        // Oldest bucket first, so that each amount is moved on before it is overwritten. Current
        // 500, 30 days 200, 60 days 100 and 90 days 50 become 0, 500, 200 and 150: the last bucket
        // gathers, the others shift. The end dates below move in the same order.
        a.days90_cents += a.days60_cents;
        a.days60_cents = a.days30_cents;
        a.days30_cents = a.current_cents;
        a.current_cents = 0;
        a.days90_end_date = a.days60_end_date;
        a.days60_end_date = a.days30_end_date;
        a.days30_end_date = month_end_;
        a.current_end_date = next;
        file.Write(n, a);
      }
      month_end_ = next;
    }
  }

  void Docket(int32_t day, const DocketEvent& e) {
    const records::CustomerRecord& customer = CustomerOf(e.customer);
    // Dockets go out on the hour from 800 to 1500 in turn; the ninth, with eight before it, is
    // back at 800.
    const int16_t time = static_cast<int16_t>(800 + 100 * (dockets_.size() % 8));
    std::vector<records::DocketLineRecord> lines;
    for (const Line& l : e.lines) {
      const Product& p = ProductOf(l.product);
      records::DocketLineRecord d;
      d.job_no = records::PadTo(e.job, 10);
      d.customer_code = records::PadTo(e.customer, 10);
      d.deliver_code = records::PadTo(e.job, 10);
      d.product_code = p.rec.product_code;
      d.product_name = p.rec.product_name;
      d.line_type = l.type;
      d.unit_price_cents = l.type == 'H' ? p.rec.hire_price : p.rec.retail_price;
      d.qty_out = l.quantity;
      d.price_per = p.rec.price_per;
      d.replace_price_cents = p.rec.replacement_price;
      d.date_done = day;
      d.date_out = day;
      d.time_out = time;
      d.cross_ref = std::string(7, ' ');
      d.sent_by = kUser;
      d.order_no = std::string(10, ' ');
      // A sale line invoiced at once is finished with. Hire lines stay open, which is what lets
      // Return find them later.
      d.closed_flag = (l.type == 'S' && e.invoice_now) ? 'Y' : ' ';
      lines.push_back(d);
      records::StockMovement move;
      move.occasion = records::StockOccasion::kDocketLineSaved;
      move.product_code = p.rec.product_code;
      move.quantity = l.quantity;
      move.line_type = l.type;
      move.record_no = p.record_no;
      move.line_stock_controlled = p.rec.stock_controlled;
      records::ApplyStockMovement(dir_, move);
    }
    std::string number;
    {
      platform::Group group = platform::OpenGroup(
          {{dir_ + records::kDocketIdx, Access::kReadWrite, Deny::kWrite, Disposition::kOpenOrCreate},
           {dir_ + records::kDocketDat, Access::kWrite, Deny::kWrite, Disposition::kOpenOrCreate},
           {dir_ + records::kAccoutDat, Access::kWrite, Deny::kWrite, Disposition::kOpenOrCreate}});
      // The number is taken and the lines appended while the same group denies other writers, so
      // nobody else can take the number in between. The lines then go alike into both ledgers,
      // where Return looks for them again.
      const auto allocated =
          records::AllocateNumber(group[0], group[1], records::DocketLineRecord::kLength);
      if (!allocated) throw std::runtime_error("no docket number");
      number = allocated->number;
      for (auto& d : lines) d.doc_no = number;
      records::AppendRecords(group[1], lines);
      records::AppendRecords(group[2], lines);
      group.Release();
    }
    // Kept after the number is filled in, since Return copies doc_no from here. Each docket must
    // be pushed, in list order, for the returns' indexes to hold.
    dockets_.push_back(lines);

    if (e.deposit_cents != 0) {
      auto file = records::RecordFile<records::DepositRecord>::Open(
          dir_ + records::kDepositDat, Access::kWrite, Deny::kWrite, Disposition::kOpenOrCreate);
      records::DepositRecord dep;
      dep.date_taken = day;
      dep.docket_no = number;
      dep.customer_code = records::PadTo(e.customer, 10);
      dep.customer_name = customer.name;
      dep.deposit_cents = e.deposit_cents;
      records::AppendRecord(file.file(), dep);
    }

    if (!e.invoice_now) return;
    dockets::InvoiceRequest request;
    request.data_dir = dir_;
    request.customer.code = records::PadTo(e.customer, 10);
    request.customer.name = customer.name;
    request.job_no = records::PadTo(e.job, 10);
    request.docket_no = number;
    request.user_no = kUser;
    request.today = day;
    request.month_end = frame::MonthEndDate(day);
    request.discount_rate = customer.discount_rate;
    for (const auto& d : lines) {
      // Hire lines are left out of the invoice. A docket of hire lines alone therefore writes
      // none, even with `invoice_now` set.
      if (d.line_type != 'S') continue;
      const Product& p = ProductOf(std::string(records::TrimRight(d.product_code)));
      request.lines.push_back({d.product_code, d.product_name, d.unit_price_cents, d.qty_out,
                               p.rec.discountable == 'Y'});
    }
    if (!request.lines.empty()) dockets::WriteImmediateInvoice(request);
  }

  // The hire lines named come back whole on `day`: the return lines, the docket's lines
  // marked in both ledgers, the stock back.
  void Return(int32_t day, const ReturnEvent& e) {
    std::vector<records::DocketLineRecord>& docket = dockets_.at(e.docket);
    std::vector<records::DocketLineRecord> back;
    // Works on the copies in memory, where a line already returned is marked closed and is not
    // taken twice. At least one line must match, because back.front() supplies the docket number
    // further down.
    for (const char* code : e.products) {
      for (auto& d : docket) {
        if (records::TrimRight(d.product_code) == code && d.closed_flag != 'Y') back.push_back(d);
      }
    }
    const int16_t time = 1600;
    platform::Group group = platform::OpenGroup(
        {{dir_ + records::kDocketIdx, Access::kRead, Deny::kWrite, Disposition::kOpenExisting},
         {dir_ + records::kDocketDat, Access::kReadWrite, Deny::kWrite, Disposition::kOpenExisting},
         {dir_ + records::kReturnsIdx, Access::kReadWrite, Deny::kWrite, Disposition::kOpenOrCreate},
         {dir_ + records::kReturnsDat, Access::kWrite, Deny::kWrite, Disposition::kOpenOrCreate},
         {dir_ + records::kAccoutDat, Access::kReadWrite, Deny::kWrite, Disposition::kOpenExisting},
         {dir_ + records::kAccinDat, Access::kWrite, Deny::kWrite, Disposition::kOpenOrCreate}});
    const auto allocated =
        records::AllocateNumber(group[2], group[3], records::DocketLineRecord::kLength);
    if (!allocated) throw std::runtime_error("no return number");
    std::vector<records::DocketLineRecord> lines;
    for (const auto& w : back) {
      records::DocketLineRecord line = w;
      // The two records point at each other: the return line carries the docket's number here, and
      // the docket line gets the return's number below.
      line.cross_ref = w.doc_no;
      line.doc_no = allocated->number;
      line.deliver_code = records::PadTo(records::kClearedCode, 10);
      line.qty_returned = w.qty_out;
      line.return_done_date = day;
      line.date_in = day;
      line.time_in = time;
      line.received_by = kUser;
      line.closed_flag = 'Y';
      lines.push_back(line);
    }
    records::AppendRecords(group[3], lines);
    records::AppendRecords(group[5], lines);
    // Places 1 and 4 of the group are the docket file and its twin ledger. Both are searched from
    // end to end, since the record numbers of the docket's lines were not kept.
    for (size_t ledger : {size_t{1}, size_t{4}}) {
      const int32_t count = records::CountRecords(group[ledger], records::DocketLineRecord::kLength);
      for (int32_t n = 1; n <= count; ++n) {
        records::DocketLineRecord d;
        records::ReadRecord(group[ledger], n, &d);
        if (d.doc_no != back.front().doc_no || d.closed_flag == 'Y') continue;
        // Product and price together pick out the line, so the same product on the docket at
        // another price is not closed with it.
        const bool returned = std::any_of(back.begin(), back.end(), [&](const auto& w) {
          return w.product_code == d.product_code && w.unit_price_cents == d.unit_price_cents;
        });
        if (!returned) continue;
        d.qty_returned = d.qty_out;
        d.return_done_date = day;
        d.date_in = day;
        d.time_in = time;
        d.cross_ref = allocated->number;
        d.received_by = kUser;
        d.closed_flag = 'Y';
        // Only the docket file's line gets the cleared code; the twin in the other ledger keeps
        // its delivery code.
        if (ledger == 1) d.deliver_code = records::PadTo(records::kClearedCode, 10);
        records::WriteRecord(group[ledger], n, d);
      }
    }
    group.Release();
    // Brings the copy in memory into step with the files, so that a later return of the same
    // docket passes these lines by.
    for (auto& d : docket) {
      for (const auto& w : back) {
        if (w.product_code == d.product_code) d.closed_flag = 'Y';
      }
    }
    for (const auto& w : back) {
      records::StockMovement move;
      move.occasion = records::StockOccasion::kGoodsReturned;
      move.product_code = w.product_code;
      move.quantity = w.qty_out;
      move.line_type = w.line_type;
      records::ApplyStockMovement(dir_, move);
    }
  }

  // A money credit: its return line and its credit invoice, the total at the head of
  // "invoice.tot", the account less the amount.
  void Credit(int32_t day, const CreditEvent& e) {
    const records::CustomerRecord& customer = CustomerOf(e.customer);
    // The seven files are opened as one group because the credit touches them together: return
    // line, invoice line, invoice total and account. The numbers used below are places in this
    // list, so its order must not change alone.
    platform::Group group = platform::OpenGroup(
        {{dir_ + records::kReturnsIdx, Access::kReadWrite, Deny::kWrite, Disposition::kOpenOrCreate},
         {dir_ + records::kReturnsDat, Access::kWrite, Deny::kWrite, Disposition::kOpenOrCreate},
         {dir_ + records::kAccinDat, Access::kWrite, Deny::kWrite, Disposition::kOpenOrCreate},
         {dir_ + records::kInvoiceIdx, Access::kReadWrite, Deny::kWrite, Disposition::kOpenOrCreate},
         {dir_ + records::kInvoiceDat, Access::kReadWrite, Deny::kWrite, Disposition::kOpenOrCreate},
         {dir_ + records::kInvoiceTot, Access::kReadWrite, Deny::kWrite, Disposition::kOpenOrCreate},
         {dir_ + records::kAccountTot, Access::kReadWrite, Deny::kWrite,
          Disposition::kOpenOrCreate}});
    const auto return_no =
        records::AllocateNumber(group[0], group[1], records::DocketLineRecord::kLength);
    if (!return_no) throw std::runtime_error("no return number");
    records::DocketLineRecord line;
    line.doc_no = return_no->number;
    line.job_no = std::string(10, ' ');
    line.customer_code = records::PadTo(e.customer, 10);
    line.deliver_code = records::PadTo(records::kClearedCode, 10);
    line.product_code = records::PadTo(records::kMoneyCreditCode, 10);
    line.product_name = records::PadTo(records::kMoneyCreditName, 23);
    line.line_type = ' ';
    line.unit_price_cents = e.cents;
    line.qty_out = 1;
    line.price_per = 'D';
    line.qty_returned = 1;
    line.return_done_date = day;
    line.date_in = day;
    line.time_in = 1100;
    line.cross_ref = std::string(7, ' ');
    line.received_by = kUser;
    line.closed_flag = 'Y';
    line.order_no = std::string(10, ' ');
    records::AppendRecord(group[1], line);
    records::AppendRecord(group[2], line);

    const auto invoice_no =
        records::AllocateNumber(group[3], group[4], records::InvoiceLineRecord::kLength);
    if (!invoice_no) throw std::runtime_error("no invoice number");
    records::InvoiceLineRecord c;
    c.invoice_no = invoice_no->number;
    c.source_kind = 'R';
    c.source_no = return_no->number;
    c.invoice_date = day;
    c.customer_code = line.customer_code;
    c.job_no = std::string(10, ' ');
    c.product_code = line.product_code;
    c.product_name = line.product_name;
    c.line_type = 'H';
    c.unit_price_cents = e.cents;
    c.quantity = 1;
    c.price_per = 'D';
    // The unit price stays positive and the sign is carried by the totals. A credit of 2500 gives
    // a price of 2500, a line total of -2500 and an amount owing of -2500.
    c.line_total_cents = -static_cast<double>(e.cents);
    c.date_out = day;
    c.invoiced_by = kUser;
    records::AppendRecord(group[4], c);

    records::InvoiceTotalRecord total;
    total.invoice_no = invoice_no->number;
    total.customer_code = line.customer_code;
    total.invoice_date = day;
    // Ties the total to its line in the invoice file; the record number comes from the allocation
    // made before that line was appended.
    total.first_line_record = invoice_no->first_record;
    total.invoice_total_cents = -static_cast<double>(e.cents);
    total.amount_owing_cents = total.invoice_total_cents;
    const int32_t count = records::CountRecords(group[5], records::InvoiceTotalRecord::kLength);
    // Makes room at the head: with 4 totals on file, records 1 to 4 become 2 to 5 and the new one
    // is written as record 1. Writing first would overwrite the newest total.
    records::ShiftRecordsOn<records::InvoiceTotalRecord>(group[5], 1, count, 1);
    records::WriteRecord(group[5], 1, total);
    records::AddToAccount(group[6], line.customer_code, customer.name, -e.cents,
                          frame::MonthEndDate(day));
    group.Release();
  }

  // The payment shared over the open invoices as the payment screen proposes it.
  void Payment(int32_t day, const PaymentEvent& e) {
    const auto totals = ReadAll<records::InvoiceTotalRecord>(dir_ + records::kInvoiceTot);
    const std::string code = records::PadTo(e.customer, 10);
    int64_t amount = e.cents;
    // Each invoice is rounded to whole cents before it is added, an exact half going to the even
    // cent. A credit's negative amount owing lowers the sum.
    if (amount == 0) {
      for (const auto& t : totals) {
        if (t.customer_code == code) amount += records::RoundHalfEven(t.amount_owing_cents);
      }
    }
    // A customer who owes nothing, or whose credits outweigh the invoices, gets no payment record.
    if (amount <= 0) return;
    payment::PaymentSave save;
    save.data_dir = dir_;
    save.customer_code = code;
    save.amount_cents = amount;
    save.list = payment::ListOpenTotals(totals, code, amount);
    // Takes the proposed share of each listed invoice as it stands, as if the operator had
    // accepted it unchanged.
    for (auto& entry : save.list) entry.allocate_cents = entry.allocatable_cents;
    save.today = day;
    save.user_no = kUser;
    payment::SavePayment(save);
  }

  // Must end in '/', because file names are added straight on to it.
  std::string dir_;
  int32_t today_;
  // The end of the month now open, up to which the accounts have been aged; 0 before the first
  // event.
  int32_t month_end_ = 0;
  std::map<std::string, Product> products_;
  std::map<std::string, records::CustomerRecord> customers_;
  std::vector<std::vector<records::DocketLineRecord>> dockets_;
};

}  // namespace

// An unknown code or a failed number allocation throws out of here, and the events before it are
// already in the files.
void WriteDemoHistory(const std::string& data_dir, int32_t today) {
  HistoryWriter(data_dir, today).Write();
}

}  // namespace mkdemo
