// The options that choose the codec's dialect: what they refuse, and which
// mode each applies to.
#pragma once

#include <optional>
#include <string_view>

#include "arguments.h"
#include "dialect.h"
#include "mode.h"

namespace wendlet::cli {

// Adds each byte of marks to kept; for the first that cannot be kept (a "%",
// a space, a letter or digit, or a byte outside printable ASCII), the
// problem to report, naming option and the byte.
std::optional<UsageError> add_kept_marks(std::string_view option, std::string_view marks, AsciiSet& kept);

// The problem when an option of the dialect does not apply to mode.
std::optional<UsageError> dialect_conflict(Mode mode, const Dialect& dialect);

}  // namespace wendlet::cli
