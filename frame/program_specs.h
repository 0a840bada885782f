// How each of the seventeen programs starts: the launch-line lengths it accepts, which
// run-error handler it carries, and which start-up steps it takes.
#pragma once

#include <span>
#include <string_view>

#include "frame/session.h"

namespace frame {

inline constexpr ProgramSpec kDocketsSpec{.name = "dockets", .accepted_lengths = {20, 30}};
inline constexpr ProgramSpec kCreditsSpec{.name = "credits", .accepted_lengths = {20, 0}};
inline constexpr ProgramSpec kPaymentSpec{
    .name = "payment", .accepted_lengths = {20, 31}, .forms_user_no_text = false};
inline constexpr ProgramSpec kReprintSpec{
    .name = "reprint", .accepted_lengths = {20, 30}, .has_scroll_list = false};

inline constexpr ProgramSpec kSitenrSpec{.name = "sitenr",
                                         .accepted_lengths = {20, 41},
                                         .handler = HandlerKind::kReduced,
                                         .forms_user_no_text = false};
// The two set-up programs take the 22-character set-up launch line and find their data
// directory themselves.
inline constexpr ProgramSpec kSetbizSpec{.name = "setbiz",
                                         .accepted_lengths = {22, 0},
                                         .handler = HandlerKind::kSetbiz,
                                         .forms_user_no_text = false,
                                         .has_scroll_list = false,
                                         .reads_menu_con = false,
                                         .setup_launch_line = true};
inline constexpr ProgramSpec kKemo1Spec{.name = "kemo1",
                                        .accepted_lengths = {22, 0},
                                        .handler = HandlerKind::kKemo1,
                                        .refuses_as_kemo = true,
                                        .forms_user_no_text = false,
                                        .has_scroll_list = false,
                                        .reads_menu_con = false,
                                        .setup_launch_line = true};

inline constexpr ProgramSpec kChitvwSpec{.name = "chitvw", .accepted_lengths = {20, 30}};
inline constexpr ProgramSpec kBackvwSpec{.name = "backvw", .accepted_lengths = {20, 30}};
inline constexpr ProgramSpec kChrgvwSpec{.name = "chrgvw", .accepted_lengths = {20, 30}};
inline constexpr ProgramSpec kBondvwSpec{.name = "bondvw", .accepted_lengths = {20, 30}};
inline constexpr ProgramSpec kCashvwSpec{.name = "cashvw", .accepted_lengths = {20, 30}};
inline constexpr ProgramSpec kDebtvwSpec{
    .name = "debtvw", .accepted_lengths = {20, 21}, .refuses_as_kemo = true};

inline constexpr ProgramSpec kEnquirySpec{.name = "enquiry",
                                          .accepted_lengths = {20, 21},
                                          .handler = HandlerKind::kReduced,
                                          .forms_user_no_text = false};
inline constexpr ProgramSpec kGearuseSpec{.name = "gearuse", .accepted_lengths = {20, 30}};
inline constexpr ProgramSpec kShelfchkSpec{.name = "shelfchk", .accepted_lengths = {20, 30}};
inline constexpr ProgramSpec kSupplyvwSpec{.name = "supplyvw", .accepted_lengths = {20, 30}};

// All seventeen, in the order of the suite's subsystems.
std::span<const ProgramSpec> AllProgramSpecs();
// The spec of the program called `name`, or nullptr.
const ProgramSpec* FindProgramSpec(std::string_view name);

// True when `length` is one of the lengths the program accepts.
bool AcceptsLength(const ProgramSpec& spec, size_t length);

}  // namespace frame
