// Reading other programs' controls through AT-SPI, on gtk3-widget-factory's
// main window:
//  - the whole control table through AtspiControls, and the names only (what
//    a step needs to find its control) (batched calls, one round
//    trip per tree level) beside a plain libatspi walk that asks for each
//    property of each node on its own, in the same run, median milliseconds;
//  - one read-text from the window id to the value (the window's frame
//    checked, the control read);
//  - one "文字列の取得" step from its parameter to the value in a variable
//    (the window found by title, its control table named, the control
//    read), beside the goal of 20 ms.
// Unless it runs on the test desktop it starts itself inside tests/e2e/with-desktop.
//   bench_controls           7 runs of each, 21 reads
//   bench_controls --quick   2 runs, 5 reads, for a smoke run
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// The core's headers before Xlib's (desktop_support.h): Xlib defines None
// as a macro.
#include "model/macro_settings.h"
#include "ops/value_destination.h"
#include "ops/variable_table.h"
#include "platform/cp932.h"
#include "platform/sim/sim_clipboard.h"
#include "platform/sim/virtual_clock.h"
#include "support/desktop_relaunch.h"
#include "targeting/advanced_step.h"
// Last: these bring in Xlib.
#include <atspi/atspi.h>

#include "platform/x11/atspi_controls.h"
#include "platform/x11/atspi_roles.h"
#include "support/desktop_support.h"

namespace {

using namespace quillon;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// What one "文字列の取得" step should take at most, from start to value.
constexpr double kStepGoalMs = 20.0;

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0.0 : values[values.size() / 2];
}

double millisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The plain walk: every property of every node is one call of its own. It
// leaves out what the table leaves out (menus, the rows of lists and tables).
void naiveWalk(AtspiAccessible* node, int& count) {
  const int children = atspi_accessible_get_child_count(node, nullptr);
  for (int i = 0; i < children; ++i) {
    AtspiAccessible* child = atspi_accessible_get_child_at_index(node, i, nullptr);
    if (!child) continue;
    const AtspiRole role = atspi_accessible_get_role(child, nullptr);
    const bool listed =
        role != ATSPI_ROLE_MENU_BAR && role != ATSPI_ROLE_MENU && role != ATSPI_ROLE_POPUP_MENU;
    if (listed) {
      ++count;
      g_free(atspi_accessible_get_name(child, nullptr));
      g_object_unref(atspi_accessible_get_state_set(child));
      if (GArray* interfaces = atspi_accessible_get_interfaces(child)) {
        g_array_free(interfaces, TRUE);
      }
      if (AtspiComponent* component = atspi_accessible_get_component_iface(child)) {
        g_free(atspi_component_get_extents(component, ATSPI_COORD_TYPE_SCREEN, nullptr));
        g_object_unref(component);
      }
      if (AtspiEditableText* editable = atspi_accessible_get_editable_text_iface(child)) {
        g_object_unref(editable);
        if (AtspiText* text = atspi_accessible_get_text_iface(child)) {
          g_free(atspi_text_get_text(text, 0, -1, nullptr));
          g_object_unref(text);
        }
      }
      if (!platform::atspi::itemContainerRole(role)) naiveWalk(child, count);
    }
    g_object_unref(child);
  }
}

// The program's first top-level object, through libatspi.
AtspiAccessible* naiveFrame(int pid) {
  AtspiAccessible* desktop = atspi_get_desktop(0);
  AtspiAccessible* found = nullptr;
  const int apps = atspi_accessible_get_child_count(desktop, nullptr);
  for (int i = 0; i < apps && !found; ++i) {
    AtspiAccessible* app = atspi_accessible_get_child_at_index(desktop, i, nullptr);
    if (!app) continue;
    if (static_cast<int>(atspi_accessible_get_process_id(app, nullptr)) == pid) {
      found = atspi_accessible_get_child_at_index(app, 0, nullptr);
    }
    g_object_unref(app);
  }
  g_object_unref(desktop);
  return found;
}

// The median time of a "文字列の取得" step (parameter in UTF-8) run as the
// player runs it, from its start to the value in the variable; -1 when the
// value read is not `expected`.
double stepMilliseconds(platform::Windows& windows, platform::Controls& controls,
                        const std::string& utf8Parameter, const std::string& expected, int runs) {
  ops::VariableTable variables;
  platform::sim::SimClipboard clipboard;
  platform::sim::VirtualClock clock;
  ops::ValueSinks sinks(clipboard, variables);
  model::MacroSettings settings;
  targeting::AdvancedStep step({windows, controls, clock, sinks, settings});
  const std::string parameter = cp932::sj(utf8Parameter);
  std::vector<double> times;
  for (int run = 0; run < runs; ++run) {
    variables.set("$x$", "");
    const auto start = Clock::now();
    step.run(parameter);
    times.push_back(millisecondsSince(start));
    const ops::THensu* value = variables.find("$x$");
    if (!value || value->value != expected) return -1;
  }
  return median(times);
}

}  // namespace

int main(int, char** argv) {
  if (const int status = bench::relaunchOnTestDesktop(argv, "bench_controls", ""); status >= 0)
    return status;
  const bool quick = argv[1] && std::strcmp(argv[1], "--quick") == 0;
  const int runs = quick ? 2 : 7;
  const int reads = quick ? 5 : 21;

  auto connection = desktop_test::X11Connection::open();
  if (!connection) {
    std::fprintf(stderr, "bench_controls: no display\n");
    return 1;
  }
  platform::X11Windows windows(connection);
  platform::AtspiControls controls(windows);
  desktop_test::Child factory({"gtk3-widget-factory"});
  const auto window = desktop_test::shownWindow(windows, "gtk3-widget-factory", 20000ms);
  if (!window ||
      !desktop_test::eventually([&] { return controls.controlsOf(window->id).size() > 100; },
                                20000ms, 100ms)) {
    std::fprintf(stderr, "bench_controls: gtk3-widget-factory shows no controls\n");
    return 1;
  }
  AtspiAccessible* frame = naiveFrame(window->pid);
  if (!frame) {
    std::fprintf(stderr, "bench_controls: libatspi does not find gtk3-widget-factory\n");
    return 1;
  }

  std::vector<double> ours, names, naive;
  std::size_t ourCount = 0;
  int naiveCount = 0;
  for (int run = 0; run < runs; ++run) {
    auto start = Clock::now();
    ourCount = controls.controlsOf(window->id).size();
    ours.push_back(millisecondsSince(start));

    start = Clock::now();
    controls.controlNames(window->id);
    names.push_back(millisecondsSince(start));

    atspi_accessible_clear_cache(frame);
    naiveCount = 0;
    start = Clock::now();
    naiveWalk(frame, naiveCount);
    naive.push_back(millisecondsSince(start));
  }

  platform::ControlId field = 0;
  for (const auto& c : controls.controlsOf(window->id)) {
    if (c.className == "Edit" && !field) field = c.id;
  }
  std::vector<double> read;
  for (int run = 0; run < reads; ++run) {
    const auto start = Clock::now();
    const bool found = controls.frameOf(window->id).result == platform::ControlResult::done;
    const auto text = controls.readText(field);
    read.push_back(millisecondsSince(start));
    if (!found || text.result != platform::ControlResult::done) {
      std::fprintf(stderr, "bench_controls: the read failed\n");
      return 1;
    }
  }
  g_object_unref(frame);

  const double factoryStep = stepMilliseconds(
      windows, controls, "0,gtk3-widget-factory,Edit(4),文字列の取得,$x$", "entry", reads);
  // A small dialog beside the big window: the step's cost is its table's.
  desktop_test::Child zenity({"zenity", "--entry", "--title=bench-entry", "--entry-text=typed"});
  const auto dialog = desktop_test::shownWindow(windows, "bench-entry", 20000ms);
  if (!dialog || !desktop_test::eventually([&] { return !controls.controlsOf(dialog->id).empty(); },
                                           20000ms, 100ms)) {
    std::fprintf(stderr, "bench_controls: zenity shows no controls\n");
    return 1;
  }
  const double dialogStep =
      stepMilliseconds(windows, controls, "0,bench-entry,Edit,文字列の取得,$x$", "typed", reads);
  if (factoryStep < 0 || dialogStep < 0) {
    std::fprintf(stderr, "bench_controls: the step read nothing\n");
    return 1;
  }
  std::printf("control table of gtk3-widget-factory's main window, median of %d runs:\n", runs);
  std::printf("  AtspiControls (batched)    %7.1f ms, %zu controls\n", median(ours), ourCount);
  std::printf("  libatspi, a call each      %7.1f ms, %d controls\n", median(naive), naiveCount);
  std::printf("  ratio %.1f\n", median(naive) / std::max(median(ours), 0.001));
  std::printf("  names only (what a step reads) %7.1f ms\n", median(names));
  std::printf("one read-text from window id to value, median of %d: %.2f ms\n", reads,
              median(read));
  std::printf("one 文字列の取得 step from start to value, median of %d (goal %.0f ms):\n", reads,
              kStepGoalMs);
  std::printf("  gtk3-widget-factory        %7.1f ms, %zu controls\n", factoryStep, ourCount);
  std::printf("  zenity --entry             %7.1f ms, %zu controls\n", dialogStep,
              controls.controlsOf(dialog->id).size());
  return 0;
}
