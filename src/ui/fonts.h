#pragma once
// The design's fonts as Linux has them.
#include <QFont>
#include <QStringList>

namespace quillon::ui {

// "ＭＳ Ｐゴシック", 13 pixels: the windows and dialogs.
QFont windowFont();
// "ＭＳ ゴシック", 13 pixels: the step lists.
QFont listFont();

}  // namespace quillon::ui
