/*
 * Gathers the programs' constant start-up specs into one table, finds a spec by program name and
 * checks launch-line lengths against it.
 */
#include "frame/program_specs.h"

#include <array>

namespace frame {
namespace {
constexpr std::array<ProgramSpec, 17> kAll = {
    kDocketsSpec, kCreditsSpec, kPaymentSpec,  kReprintSpec,  kSitenrSpec,  kSetbizSpec,
    kKemo1Spec,   kChitvwSpec,  kBackvwSpec,   kChrgvwSpec,   kBondvwSpec,  kCashvwSpec,
    kDebtvwSpec,  kEnquirySpec, kGearuseSpec,  kShelfchkSpec, kSupplyvwSpec,
};
}  // namespace

std::span<const ProgramSpec> AllProgramSpecs() { return kAll; }

const ProgramSpec* FindProgramSpec(std::string_view name) {
  for (const ProgramSpec& spec : kAll) {
    // The match is exact, case included. The pointer leads into the static table, so it stays
    // valid and must not be freed.
    if (spec.name == name) return &spec;
  }
  return nullptr;
}

bool AcceptsLength(const ProgramSpec& spec, size_t length) {
  for (int accepted : spec.accepted_lengths) {
    // Skips unused slots, so length 0 never matches.
    if (accepted != 0 && static_cast<size_t>(accepted) == length) return true;
  }
  return false;
}

}  // namespace frame
