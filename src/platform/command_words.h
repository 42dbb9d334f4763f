#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace quillon::platform {

// A command line as a step writes it, cut into the program and its
// arguments: words are separated by blanks and tabs, and double quotes join
// blanks into a word ("C:\Program Files\x.exe" /a). The quotes themselves are
// dropped; "" inside a quoted stretch stands for one quote. Backslashes are
// kept as written, since they are path separators in macros made on Windows.
std::vector<std::string> splitCommandWords(std::string_view commandLine);

// The words joined into one line for a POSIX shell, each in single quotes,
// so that the shell runs exactly these words and nothing else.
std::string shellQuoted(const std::vector<std::string>& words);

}  // namespace quillon::platform
