#pragma once
// tests/data/dialogs/stored_parameters.txt: parameters as the dialogs store
// them, one a line in CP932: the step's kind (or "条件" and a condition
// code), a tab, the stored text, and, when the dialog writes it back in its
// own form, a tab and that text. Lines without a tab are comments.
#include <fstream>
#include <string>
#include <vector>

namespace quillon::test_support {

struct StoredParameter {
  std::string kind;
  std::string stored;
  std::string written;  // what the dialog writes back: `stored` unless given
};

inline std::vector<StoredParameter> storedParameters() {
  std::ifstream in(std::string(QUILLON_TEST_DATA) + "/dialogs/stored_parameters.txt",
                   std::ios::binary);
  std::vector<StoredParameter> out;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::size_t tab = line.find('\t');
    if (tab == std::string::npos) continue;
    const std::size_t second = line.find('\t', tab + 1);
    StoredParameter p{line.substr(0, tab), line.substr(tab + 1, second - tab - 1), {}};
    p.written = second == std::string::npos ? p.stored : line.substr(second + 1);
    out.push_back(std::move(p));
  }
  return out;
}

}  // namespace quillon::test_support
