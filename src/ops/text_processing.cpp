#include "ops/text_processing.h"

#include <optional>
#include <string>

#include "model/field_splitter.h"
#include "ops/text_processing_rework.h"
#include "platform/cp932.h"
#include "platform/name_compare.h"

namespace quillon::ops {
namespace {

constexpr int kKeyPauseMs = 1;
// The program that owns the selection answers the copy keystroke in its own
// time; the clipboard is looked at this often and this long before the text
// counts as empty.
constexpr int kCopyPollMs = 20;
constexpr int kCopyWaitMs = 500;

bool isKeyMethod(const model::TArrStr& fields) {
  return fields.size() >= 8 && platform::sameName(fields[7], "KEY");
}

// Copies the selection; nullopt when the clipboard failed.
std::optional<std::string> copySelection(TextProcessingServices& services) {
  if (!services.clipboard.setText(std::string())) return std::nullopt;
  services.keys.send("^c", kKeyPauseMs);
  for (int waited = 0;; waited += kCopyPollMs) {
    std::optional<std::string> text = services.clipboard.text();
    if (!text) return std::nullopt;
    if (!text->empty() || waited >= kCopyWaitMs) return text;
    services.timers.sleepFor(platform::Milliseconds(kCopyPollMs));
  }
}

}  // namespace

void runTextProcessing(std::string_view parameter, TextProcessingServices& services) {
  const model::TDiv splitter(parameter, ',', model::TDiv::kExpandAll, services.expander);
  const model::TArrStr& fields = splitter.Fields();
  const bool byKeys = isKeyMethod(fields);

  const std::optional<std::string> input = copySelection(services);
  if (!input) return;
  // Cut only now that the text is safely in hand. Should the result not
  // reach the clipboard, the cut text is still there and the paste below
  // puts it back.
  if (byKeys) services.keys.send("^x", kKeyPauseMs);
  if (const std::optional<std::string> result = reworkText(fields, *input)) {
    services.clipboard.setText(*result);
  }
  if (!byKeys && services.directPaste && services.directPaste->pasteIntoFocusedControl()) return;
  services.keys.send("^v", kKeyPauseMs);
}

void registerTextProcessing(ExecutorRegistry& registry, TextProcessingServices& services) {
  registry.add(cp932::sj("Ｔ処理"), [&services](StepContext& context) {
    runTextProcessing(context.step.parameter, services);
    return StepOutcome::Continue;
  });
}

}  // namespace quillon::ops
