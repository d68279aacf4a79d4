/*
 * Parses --stop-at text into a RunEnding and counts the streak that a stop at fixation checks.
 * stopAtRefusal reuses runEndingOfText, so accepting and refusing cannot disagree.
 * FixationStreak::add is meant to get one generation's closing census per call, in order.
 */
#include "lab/tables/run_ending.h"

#include <charconv>
#include <limits>
#include <system_error>

namespace hunters {

namespace {

constexpr std::string_view FIXATION = "fixation";

// K as plain digits with no leading zero, from 1 to MAX_FIXATION_SPAN.
std::optional<int32_t> spanOf(std::string_view digits) {
  // Demanding a first digit from 1 to 9 refuses "0", "07", "+5" and "-1" before from_chars runs.
  if (digits.empty() || digits.front() < '1' || digits.front() > '9') return std::nullopt;
  int32_t span = 0;
  const auto [stop, error] = std::from_chars(digits.data(), digits.data() + digits.size(), span);
  // A value past int32 makes from_chars report an error, so K above MAX_FIXATION_SPAN is refused.
  // Trailing text such as "3x" is refused too.
  if (error != std::errc() || stop != digits.data() + digits.size()) return std::nullopt;
  return span;
}

}  // namespace

std::optional<RunEnding> runEndingOfText(std::string_view text) {
  if (text.empty()) return RunEnding::Generations;
  if (text == FIXATION) return RunEnding::Fixation;
  if (!text.starts_with(FIXATION) || text.size() <= FIXATION.size() ||
      text[FIXATION.size()] != ':') {
    return std::nullopt;
  }
  const std::optional<int32_t> span = spanOf(text.substr(FIXATION.size() + 1));
  if (!span) return std::nullopt;
  return RunEnding{*span};
}

std::string stopAtRefusal(std::string_view text) {
  if (runEndingOfText(text)) return "";
  std::string refusal = "'";
  refusal.append(text);
  refusal.append("' is not fixation or fixation:K with K from 1 to ");
  refusal.append(std::to_string(MAX_FIXATION_SPAN));
  return refusal;
}

void FixationStreak::add(std::optional<size_t> holder) {
  // Holders 2, 2, none, 2 give lengths 1, 2, 0, 1; a different holder restarts the count at 1.
  length_ = holder && holder == holder_ ? length_ + 1 : (holder ? 1 : 0);
  holder_ = holder;
}

}  // namespace hunters
