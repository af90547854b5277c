// How long the pointer rests on a control before its hint shows, and how
// long the hint then stays; the tests bound what they measure by these.
#pragma once

inline constexpr unsigned kHintPauseMilliseconds = 500;
inline constexpr unsigned kHintShownMilliseconds = 2500;
