/*
 * Gathers the programs' constant start-up rules into one table and checks a launch-line length
 * against one program's rules.
 */
#include "frame/program_rules.h"

#include <array>

namespace frame {
namespace {
constexpr std::array<ProgramRules, 17> kAll = {
    kDocketsRules, kCreditsRules, kPaymentRules, kReprintRules,  kSitenrRules,   kSetbizRules,
    kKemo1Rules,   kChitvwRules,  kBackvwRules,  kChrgvwRules,   kBondvwRules,   kCashvwRules,
    kDebtvwRules,  kEnquiryRules, kGearuseRules, kShelfchkRules, kSupplyvwRules,
};
}  // namespace

std::span<const ProgramRules> AllProgramRules() { return kAll; }

bool AcceptsLength(const ProgramRules& rules, size_t length) {
  for (int accepted : rules.accepted_lengths) {
    // 0 marks an unused slot, not a length: {20, 0} accepts 20 alone, and an empty launch line is
    // refused.
    if (accepted != 0 && static_cast<size_t>(accepted) == length) return true;
  }
  return false;
}

}  // namespace frame
