// How long the pointer rests on a control before its hint shows, and how
// long the hint then stays. The tests hold these numbers on their own, so
// that a change here shows.
#pragma once

inline constexpr unsigned kHintPauseMilliseconds = 500;
inline constexpr unsigned kHintShownMilliseconds = 2500;
