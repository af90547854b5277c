// Which way the filter converts.
#pragma once

namespace wendlet::cli {

enum class Mode { encode, decode };

}  // namespace wendlet::cli
