#pragma once
// The entries of the return stack: where a "連携Ｃ" came from.
#include <string>
#include <string_view>

namespace quillon::player {

struct ReturnPoint {
  std::string path;  // native path of the calling macro
  int list = 0;      // 1-3; 0 for an entry pushed in step play
  int index = 0;     // 0-based index of the link line
  int repeatTotal = 0;

  bool operator==(const ReturnPoint&) const = default;
};

// "path,list,index,total".
std::string formatReturnPoint(const ReturnPoint& point);

// The last three fields are the numbers (trimmed; not a number reads as 0),
// everything before them is the path, so a path holding commas comes back
// whole.
ReturnPoint parseReturnPoint(std::string_view entry);

}  // namespace quillon::player
