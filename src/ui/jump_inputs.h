#pragma once
// The "then jump to" inputs that the image and colour search dialogs show for
// a found and a not-found target: the list, "の N 行目にｼﾞｬﾝﾌﾟ" and the label
// name, each in a box of its own so that the dialog shows the one the list
// asks for.
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QWidget>

#include "recognition/image_search_form.h"
#include "ui/picker_support.h"
#include "ui/qt_text.h"

namespace quillon::ui {

// Fills `w.jump`, `w.list`, `w.lineBox`, `w.line`, `w.labelBox` and `w.label`;
// object names end in 1 for the found target, 2 for the other.
template <class Widgets>
void buildJumpInputs(Widgets& w, QWidget* parent, bool found) {
  w.jump = new QWidget(parent);
  auto* jump = new QHBoxLayout(w.jump);
  jump->setContentsMargins(0, 0, 0, 0);
  w.list = new QComboBox(w.jump);
  w.list->setObjectName(found ? QStringLiteral("cmb1") : QStringLiteral("cmb2"));
  fillCp932Combo(w.list, recognition::jumpListCaptions());
  jump->addWidget(w.list);
  w.lineBox = new QWidget(w.jump);
  auto* line = new QHBoxLayout(w.lineBox);
  line->setContentsMargins(0, 0, 0, 0);
  line->addWidget(new QLabel(text("の"), w.lineBox));
  w.line = new QSpinBox(w.lineBox);
  w.line->setObjectName(found ? QStringLiteral("spe1") : QStringLiteral("spe2"));
  w.line->setRange(1, 9999);
  w.line->setAlignment(Qt::AlignRight);
  line->addWidget(w.line);
  line->addWidget(new QLabel(text("行目にｼﾞｬﾝﾌﾟ"), w.lineBox));
  jump->addWidget(w.lineBox);
  w.labelBox = new QWidget(w.jump);
  auto* label = new QHBoxLayout(w.labelBox);
  label->setContentsMargins(0, 0, 0, 0);
  label->addWidget(new QLabel(text("ﾗﾍﾞﾙ名："), w.labelBox));
  w.label = new QLineEdit(w.labelBox);
  w.label->setObjectName(found ? QStringLiteral("txtLabel1") : QStringLiteral("txtLabel2"));
  label->addWidget(w.label);
  jump->addWidget(w.labelBox);
}

}  // namespace quillon::ui
