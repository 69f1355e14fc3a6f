// What a launch says on standard error when it cannot do what its command line asks.
#pragma once

namespace quilo::launch_text {

inline constexpr char kNoAnswer[] =
    "quilo: the running player does not answer; nothing was handed to it\n";
inline constexpr char kBusy[] =
    "quilo: the running player has a box or dialog open; close it and try again\n";
inline constexpr char kRefused[] = "quilo: the running player refused the request\n";
// printf formats: the count given and the limit.
inline constexpr char kTooManyFiles[] = "quilo: %zu files at once; at most %zu can be given\n";
inline constexpr char kTooLong[] =
    "quilo: the file names are %zu bytes together; at most %zu can be given\n";
// printf formats: the argument.
inline constexpr char kUnknownOption[] = "quilo: unknown option: %s\n";
inline constexpr char kNoWorkingFolder[] =
    "quilo: %s cannot be found: the working folder is unknown\n";
// printf format: what was tried, as "DISPLAY=:1, WAYLAND_DISPLAY not set".
inline constexpr char kNoDisplay[] = "quilo: no display could be opened (%s)\n";

}  // namespace quilo::launch_text
