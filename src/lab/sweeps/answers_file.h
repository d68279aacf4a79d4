#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

#include "core/run_parameters.h"

namespace hunters {

// Reads a file of answers as hunters reads its standard input, messy answers
// included: the dialogue runs on it with its prompts thrown away. The delay
// answer must be there, like every other, and is kept but means nothing to the
// lab. A UsageError when the file cannot be read or ends before the last answer,
// naming the first parameter left without one, or holds more than
// ANSWERS_FILE_LIMIT bytes.
constexpr size_t ANSWERS_FILE_LIMIT = 64 * 1024;
RunParameters readAnswersFile(const std::filesystem::path& file);

// The answers in `text`, already read from the file called `name`: the same
// reading and the same UsageError for too few answers, without the size limit.
RunParameters readAnswersText(const std::string& text, const std::string& name);

}  // namespace hunters
