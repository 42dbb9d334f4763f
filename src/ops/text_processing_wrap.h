#pragma once
// Line work for the text processing step's "整形": wrapping at a width in
// bytes and joining lines that belong to one paragraph. CP932 texts; a
// double-byte character is never split.
#include <string>
#include <string_view>
#include <vector>

namespace quillon::ops {

// Rows of at most `widthBytes` bytes (at least one character per row). Each
// line of the text (ending at CR LF, LF or CR) starts a new row; an empty
// line gives one empty row.
std::vector<std::string> wrapRows(std::string_view text, int widthBytes);

// Removes the CR LF line breaks of `text` except those that end a paragraph
// (CR LF CR LF, when `keepParagraphs`), that come before a line starting with
// one of `startChars`, or after a line ending with one of `endChars`. Each
// character of those sets is one whole character.
std::string joinLines(std::string_view text, bool keepParagraphs, std::string_view startChars,
                      std::string_view endChars);

// Every line break (LF, CR or CR LF) as CR LF.
std::string withCrLf(std::string_view text);

}  // namespace quillon::ops
