// Load and save of a 10,000-step macro, the operation-line reader, the
// player's substitution pass and the field splitter on typical parameters.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "model/field_splitter.h"
#include "model/macro_file.h"
#include "model/macro_save.h"
#include "model/operation_line.h"
#include "ops/placeholders.h"
#include "ops/substitution.h"
#include "ops/variable_table.h"
#include "platform/cp932.h"
#include "platform/posix/posix_files.h"
#include "platform/sim/sim_clipboard.h"
#include "platform/sim/sim_system.h"

namespace {

using namespace quillon;
using model::ListKind;

model::MacroDocument tenThousandSteps() {
  model::MacroDocument doc;
  model::StepColumns step;
  step.kindTag = cp932::sj("左ｸﾘｯｸ");
  step.parameter = cp932::sj("{TAB}入力欄$name$!CR!");
  step.comment = cp932::sj("繰り返しのｸﾘｯｸ");
  for (int i = 0; i < 10000; ++i) {
    step.x = i % 1920;
    step.y = i % 1080;
    doc.list(i < 100 ? ListKind::Begin : i < 9900 ? ListKind::Repeat : ListKind::End)
        .push_back(buildLine(step, i < 100 ? ListKind::Begin : ListKind::Repeat));
  }
  doc.repeatCount = "10";
  return doc;
}

void BM_WriteMacro10k(benchmark::State& state) {
  const auto doc = tenThousandSteps();
  for (auto _ : state) benchmark::DoNotOptimize(model::writeMacro(doc));
}
BENCHMARK(BM_WriteMacro10k)->Unit(benchmark::kMillisecond);

void BM_ReadMacro10k(benchmark::State& state) {
  const std::string bytes = model::writeMacro(tenThousandSteps());
  for (auto _ : state) benchmark::DoNotOptimize(model::readMacro(bytes, {}));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_ReadMacro10k)->Unit(benchmark::kMillisecond);

// Through the file system: atomic save (temporary file, fsync, rename) and load.
void BM_SaveMacro10kToDisk(benchmark::State& state) {
  platform::PosixFiles files;
  auto doc = tenThousandSteps();
  doc.path = (std::filesystem::temp_directory_path() / "quillon-bench.stv").string();
  for (auto _ : state) {
    if (!model::saveMacro(files, doc, false).saved) state.SkipWithError("save failed");
  }
}
BENCHMARK(BM_SaveMacro10kToDisk)->Unit(benchmark::kMillisecond);

void BM_LoadMacro10kFromDisk(benchmark::State& state) {
  platform::PosixFiles files;
  auto doc = tenThousandSteps();
  doc.path = (std::filesystem::temp_directory_path() / "quillon-bench.stv").string();
  model::saveMacro(files, doc, false);
  for (auto _ : state) {
    auto loaded = model::loadMacroFile(files, doc.path, {});
    if (!loaded.loaded) state.SkipWithError("load failed");
    benchmark::DoNotOptimize(loaded);
  }
  std::filesystem::remove(doc.path);
}
BENCHMARK(BM_LoadMacro10kFromDisk)->Unit(benchmark::kMillisecond);

void BM_ReadStep(benchmark::State& state) {
  const std::string line = tenThousandSteps().repeat.front();
  for (auto _ : state) benchmark::DoNotOptimize(model::readStep(line, ListKind::Repeat));
}
BENCHMARK(BM_ReadStep);

// A variable table of a realistic size, and the substitution machinery.
struct Substitution {
  platform::sim::SimSystem system;
  platform::sim::SimClipboard clipboard;
  ops::VariableTable variables;
  ops::Placeholders placeholders{system, "/home/tester/macros/daily.stv"};
  ops::Substituter substituter{variables, clipboard, placeholders};
  Substitution() {
    clipboard.content = "clip";
    for (int i = 0; i < 40; ++i) variables.set("$v" + std::to_string(i) + "$", "value");
    variables.set("$name$", cp932::sj("山田"));
    variables.setErrorCode("NO_ERROR");
  }
};

void BM_PlayerPassNoMarker(benchmark::State& state) {
  Substitution s;
  const std::string kind = cp932::sj("左ｸﾘｯｸ");
  const std::string text = cp932::sj("{TAB}入力欄{ENTER}");
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        s.substituter.playerPass(text, ops::Substituter::Column::Parameter, kind, '0'));
  }
}
BENCHMARK(BM_PlayerPassNoMarker);

void BM_PlayerPassTypical(benchmark::State& state) {
  Substitution s;
  const std::string kind = cp932::sj("左ｸﾘｯｸ");
  const std::string text = cp932::sj("!MY_PATH!/data/$name$.csv!COMMA!$v7$!CR!");
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        s.substituter.playerPass(text, ops::Substituter::Column::Parameter, kind, '0'));
  }
}
BENCHMARK(BM_PlayerPassTypical);

// A window-activation parameter: title, class, mode, with one variable.
const std::string& typicalParameter() {
  static const std::string p = cp932::sj("無題 - メモ帳$name$,Notepad,1,0,!COMMA!,$v3$");
  return p;
}

void BM_FieldSplitterRaw(benchmark::State& state) {
  for (auto _ : state) {
    model::TDiv div(typicalParameter(), ',', -2);
    benchmark::DoNotOptimize(div.Count());
  }
}
BENCHMARK(BM_FieldSplitterRaw);

void BM_FieldSplitterExpanded(benchmark::State& state) {
  Substitution s;
  for (auto _ : state) {
    model::TDiv div(typicalParameter(), ',', -1, &s.substituter);
    benchmark::DoNotOptimize(div.Count());
  }
}
BENCHMARK(BM_FieldSplitterExpanded);

}  // namespace

BENCHMARK_MAIN();
