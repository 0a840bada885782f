// How each of the seventeen programs starts: the launch-line lengths it accepts, which
// run-error handler it carries, and which start-up steps it takes.
#pragma once

#include <span>
#include <string_view>

#include "frame/session.h"

namespace frame {

// Fields left out of these initialisers take the defaults declared in ProgramRules, so a changed
// default reaches every program that does not name the field. The initialisers must keep the order
// in which the fields are declared. A new program also needs its entry in the table behind
// AllProgramRules, whose size is fixed.
inline constexpr ProgramRules kDocketsRules{
    .name = "dockets", .accepted_lengths = {20, 30}, .claims_terminal = true};
// Only 20 is accepted; AcceptsLength skips the 0.
inline constexpr ProgramRules kCreditsRules{
    .name = "credits", .accepted_lengths = {20, 0}, .claims_terminal = true};
// The longer launch line is 31 here, not the 30 of most programs, so a 30-character line is
// refused.
inline constexpr ProgramRules kPaymentRules{.name = "payment",
                                            .accepted_lengths = {20, 31},
                                            .forms_user_no_text = false,
                                            .claims_terminal = true};
// Has the lengths of kDocketsRules but turns the scroll list off, alone among the programs that
// claim a terminal.
inline constexpr ProgramRules kReprintRules{.name = "reprint",
                                            .accepted_lengths = {20, 30},
                                            .has_scroll_list = false,
                                            .claims_terminal = true};

// Differs from kEnquiryRules only in its name and its longer length, 41 against 21.
inline constexpr ProgramRules kSitenrRules{.name = "sitenr",
                                           .accepted_lengths = {20, 41},
                                           .handler = HandlerKind::kReduced,
                                           .forms_user_no_text = false,
                                           .claims_terminal = true};
// The two set-up programs take the 22-character set-up launch line and find their data
// directory themselves.
inline constexpr ProgramRules kSetbizRules{.name = "setbiz",
                                           .accepted_lengths = {22, 0},
                                           .handler = HandlerKind::kSetbiz,
                                           .forms_user_no_text = false,
                                           .has_scroll_list = false,
                                           .reads_menu_con = false,
                                           .setup_launch_line = true};
// Matches kSetbizRules except for its name, its own handler and `refuses_as_kemo`. Neither of the
// two sets `claims_terminal`, which the other fifteen programs set to true.
inline constexpr ProgramRules kKemo1Rules{.name = "kemo1",
                                          .accepted_lengths = {22, 0},
                                          .handler = HandlerKind::kKemo1,
                                          .refuses_as_kemo = true,
                                          .forms_user_no_text = false,
                                          .has_scroll_list = false,
                                          .reads_menu_con = false,
                                          .setup_launch_line = true};

// From here to kCashvwRules the entries differ in name alone, and their settings are those of
// kDocketsRules.
inline constexpr ProgramRules kChitvwRules{
    .name = "chitvw", .accepted_lengths = {20, 30}, .claims_terminal = true};
inline constexpr ProgramRules kBackvwRules{
    .name = "backvw", .accepted_lengths = {20, 30}, .claims_terminal = true};
inline constexpr ProgramRules kChrgvwRules{
    .name = "chrgvw", .accepted_lengths = {20, 30}, .claims_terminal = true};
inline constexpr ProgramRules kBondvwRules{
    .name = "bondvw", .accepted_lengths = {20, 30}, .claims_terminal = true};
inline constexpr ProgramRules kCashvwRules{
    .name = "cashvw", .accepted_lengths = {20, 30}, .claims_terminal = true};
// Shares `refuses_as_kemo` with kKemo1Rules but not its handler, which stays at the default, and
// takes the ordinary launch line of 20 or 21 characters.
inline constexpr ProgramRules kDebtvwRules{.name = "debtvw",
                                           .accepted_lengths = {20, 21},
                                           .refuses_as_kemo = true,
                                           .claims_terminal = true};

// Accepts the same lengths as kDebtvwRules, yet carries the reduced handler and forms no user
// number text.
inline constexpr ProgramRules kEnquiryRules{.name = "enquiry",
                                            .accepted_lengths = {20, 21},
                                            .handler = HandlerKind::kReduced,
                                            .forms_user_no_text = false,
                                            .claims_terminal = true};
// This entry and the two after it repeat the settings of kDocketsRules under their own names.
inline constexpr ProgramRules kGearuseRules{
    .name = "gearuse", .accepted_lengths = {20, 30}, .claims_terminal = true};
inline constexpr ProgramRules kShelfchkRules{
    .name = "shelfchk", .accepted_lengths = {20, 30}, .claims_terminal = true};
inline constexpr ProgramRules kSupplyvwRules{
    .name = "supplyvw", .accepted_lengths = {20, 30}, .claims_terminal = true};

// All seventeen, in the order of the suite's subsystems.
std::span<const ProgramRules> AllProgramRules();

// True when `length` is one of the lengths the program accepts.
bool AcceptsLength(const ProgramRules& rules, size_t length);

}  // namespace frame
