// Which way the filter converts.
#pragma once

namespace wendlet::cli {

// recode: escapes decoded, converted to another charset and escaped again.
enum class Mode { encode, decode, recode };

}  // namespace wendlet::cli
