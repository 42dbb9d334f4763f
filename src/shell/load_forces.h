#pragma once
#include "model/macro_settings.h"

namespace quillon::shell {

// What "-t" and a job file's AutoPlay and AutoExit force on: the two per-file
// flags of every macro loaded while the program runs, not only the first.
struct LoadForces {
  bool playAtLaunch = false;
  bool closeAtEnd = false;

  // Called by every load path right after a settings block was read.
  void applyTo(model::MacroSettings& settings) const {
    settings.playAtLaunch = settings.playAtLaunch || playAtLaunch;
    settings.closeAtEnd = settings.closeAtEnd || closeAtEnd;
  }
  bool any() const { return playAtLaunch || closeAtEnd; }
  friend bool operator==(const LoadForces&, const LoadForces&) = default;
};

}  // namespace quillon::shell
