#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "model/field_expander.h"

namespace quillon::model {

using TArrStr = std::vector<std::string>;

// Cuts a text at a one-byte separator into fields and expands each field as
// the mode asks. All work is done in the constructor; the object is read-only
// afterwards.
//
// Modes: kRaw (-2) returns every field byte for byte; kExpandAll (-1) passes
// every field through the full expansion; k >= 0 passes field k through the
// guarded expansion and every other field through the full expansion. Without
// an expander every mode returns raw fields.
//
// A zero byte ends the text. No quoting, no escapes: a literal separator
// inside a field is stored as a placeholder that the expansion turns back
// after the split, so a value never creates extra fields.
class TDiv {
 public:
  static constexpr int kRaw = -2;
  static constexpr int kExpandAll = -1;

  TDiv(std::string_view text, char separator, int mode, FieldExpander* expander = nullptr);

  // Number of fields; always at least 1.
  int Count() const { return static_cast<int>(fields_->size()); }
  const TArrStr& Fields() const { return *fields_; }
  // The same fields, kept alive after the splitter is gone.
  std::shared_ptr<const TArrStr> SharedFields() const { return fields_; }

 private:
  std::shared_ptr<TArrStr> fields_;
};

}  // namespace quillon::model
