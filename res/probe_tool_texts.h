// What quilo-probe prints besides the player's own texts: its usage, its help and its findings.
#pragma once

namespace quilo::tool_text {

inline constexpr char kUsage[] = "usage: quilo-probe [--] FILE...\n       quilo-probe --help\n";

inline constexpr char kHelp[] = R"(
Takes each FILE through the steps the player takes before it plays an entry, and prints
one line per FILE, in the order given. Fields are separated by tabs; every text is printed
as its UTF-8 bytes. In a path (also inside a file-error report) a backslash is written \\,
a tab \t, a line feed \n, a carriage return \r and any other control byte \xHH, so that
each FILE keeps to its line.

A file the player would play:
  PATH  KIND  offset=N  size=N  HEADER  RATE  TIME
A file it would not play: the fields found before the player stopped, then OUTCOME and TEXT,
and a NOTE where the tool knows more than the player says:
  PATH  [KIND  offset=N  size=N  [HEADER  RATE]]  OUTCOME  TEXT  [NOTE]

  KIND     what the RIFF/WAVE walk found: PROBE_RIFF, PROBE_RAW, PROBE_BROKEN,
           PROBE_NOT_LAYER3 or PROBE_OPEN_FAILED
  offset   where the walk left the start of the audio
  size     the byte count the length is computed from: the data chunk's size for
           PROBE_RIFF, else the file's size
  HEADER   the first frame header, e.g. "sync=0xFFF version=1 layer=1 protection=1 index=9"
           (space-separated within the field)
  RATE     the bit rate as the list shows it, e.g. 128kbit/s
  TIME     the length as the list shows it, hh:mm:ss
  OUTCOME  refused     TEXT is the message of the player's error box, without the
                       "\nリストから削除しますか？" that every one of these boxes adds
           file-error  a read failed; TEXT is the player's file-error report, its line
                       break written as a tab
           silent      the file could not be opened a second time to read its frame
                       header; the player shows nothing and does not play it
  NOTE     for a file that begins with an ID3v2 tag: the tag's version and size, and
           that the player plays only files whose first byte starts a frame header

Exit status: 0 when every FILE would play, 1 when some would not, 2 on bad usage.
)";

inline constexpr char kUnknownOption[] = "quilo-probe: unknown option ";

inline constexpr char kSilent[] =
    "cannot open the file again to read its frame header; the player shows nothing and does "
    "not play it";

// "begins with an ID3v2.3 tag of 4106 bytes; ..." around the version and the size.
inline constexpr char kId3TagStart[] = "begins with an ID3v2.";
inline constexpr char kId3TagSize[] = " tag of ";
inline constexpr char kId3TagEnd[] =
    " bytes; the player plays only files whose first byte starts a frame header";

}  // namespace quilo::tool_text
