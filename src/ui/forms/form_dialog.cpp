#include "ui/forms/form_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTimeEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include "ui/cp932_limit.h"
#include "ui/fonts.h"
#include "ui/item_editor_dialog.h"
#include "ui/message_boxes.h"
#include "ui/qt_text.h"
#include "ui/window_class.h"

namespace quillon::ui::forms {
namespace {

QString utf8(const std::string& text) { return QString::fromStdString(text); }

// The colour boxes take a colour from the colour dialog only.
class ColourEdit : public QLineEdit {
 public:
  ColourEdit(std::function<void()> refused, QWidget* parent)
      : QLineEdit(parent), refused_(std::move(refused)) {
    setReadOnly(true);
  }

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) {
      setText(QString());
      emit textEdited(QString());
      return;
    }
    if (!event->text().isEmpty() && event->text().at(0).isPrint()) {
      refused_();
      return;
    }
    QLineEdit::keyPressEvent(event);
  }

 private:
  std::function<void()> refused_;
};

// Windows' colour numbers: red in the low byte.
QString colourNumber(const QColor& c) {
  return QString::number(c.red() | (c.green() << 8) | (c.blue() << 16));
}

const char* const kWeekdays[] = {"日", "月", "火", "水", "木", "金", "土"};

}  // namespace

std::vector<std::string> speechVoices() {
  QProcess espeak;
  espeak.start(QStringLiteral("espeak-ng"), {QStringLiteral("--voices")});
  if (!espeak.waitForFinished(5000) || espeak.exitStatus() != QProcess::NormalExit) return {};
  std::vector<std::string> voices;
  const QStringList lines = QString::fromUtf8(espeak.readAllStandardOutput()).split(QLatin1Char('\n'));
  // "Pty Language Age/Gender VoiceName File Other Languages", then a voice a line.
  for (qsizetype i = 1; i < lines.size(); ++i) {
    const QStringList columns = lines[i].simplified().split(QLatin1Char(' '));
    if (columns.size() < 2) continue;
    const std::string language = toCp932(columns[1]);
    if (std::find(voices.begin(), voices.end(), language) == voices.end()) voices.push_back(language);
  }
  return voices;
}

FormDialog::FormDialog(Form form, FormContext context, std::string_view stored, FormHooks hooks,
                       QWidget* parent)
    : QDialog(parent), form_(std::move(form)), context_(std::move(context)), hooks_(std::move(hooks)) {
  setObjectName(utf8(form_.className));
  setWindowTitle(utf8(form_.caption));
  setFont(windowFont());
  setModal(true);
  values_ = readForm(form_, stored, &pendingMessages_);
  build();
  loading_ = true;
  for (auto& [name, row] : rows_) {
    if (row.load) row.load();
  }
  loading_ = false;
  refresh();
}

void FormDialog::build() {
  auto* root = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  grid->setColumnStretch(1, 1);
  root->addLayout(grid);
  int line = 0;
  const std::vector<Field>& fields = form_.fields;
  auto labelledField = [](const Field& f) {
    return !f.label.empty() && f.kind != FieldKind::Bool && f.kind != FieldKind::Radio &&
           f.kind != FieldKind::Note;
  };
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const Field& field = fields[i];
    Row& row = rows_[field.name];
    const bool labelled = labelledField(field);
    if (labelled) {
      row.label = new QLabel(utf8(field.label), this);
      row.label->setObjectName(utf8("lbl" + field.name.substr(3)));
      grid->addWidget(row.label, line, 0, Qt::AlignRight | Qt::AlignVCenter);
      row.widgets.push_back(row.label);
    }
    QWidget* w = buildField(field);
    if (row.label) row.label->setBuddy(w);
    row.widgets.push_back(w);
    QWidget* placed = w;
    // Inputs that sit beside this one share its line.
    if (i + 1 < fields.size() && fields[i + 1].beside) {
      placed = new QWidget(this);
      auto* h = new QHBoxLayout(placed);
      h->setContentsMargins(0, 0, 0, 0);
      h->addWidget(w);
      while (i + 1 < fields.size() && fields[i + 1].beside) {
        const Field& next = fields[++i];
        Row& nextRow = rows_[next.name];
        if (labelledField(next)) {
          nextRow.label = new QLabel(utf8(next.label), placed);
          nextRow.label->setObjectName(utf8("lbl" + next.name.substr(3)));
          h->addWidget(nextRow.label);
          nextRow.widgets.push_back(nextRow.label);
        }
        QWidget* nextWidget = buildField(next);
        if (nextRow.label) nextRow.label->setBuddy(nextWidget);
        h->addWidget(nextWidget);
        nextRow.widgets.push_back(nextWidget);
      }
      h->addStretch(1);
    }
    if (labelled) {
      grid->addWidget(placed, line, 1);
    } else {
      grid->addWidget(placed, line, 0, 1, 2);
    }
    ++line;
    if (!field.note.empty()) {
      auto* note = new QLabel(utf8(field.note), this);
      note->setWordWrap(true);
      grid->addWidget(note, line++, labelled ? 1 : 0, 1, labelled ? 1 : 2);
      row.widgets.push_back(note);
    }
  }
  root->addStretch(1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  ok_ = new QPushButton(QStringLiteral("OK"), this);
  ok_->setObjectName(QStringLiteral("btnOK"));
  ok_->setDefault(true);
  auto* cancel = new QPushButton(text("ｷｬﾝｾﾙ"), this);
  cancel->setObjectName(QStringLiteral("btnCancel"));
  buttons->addWidget(ok_);
  buttons->addWidget(cancel);
  root->addLayout(buttons);
  connect(ok_, &QPushButton::clicked, this, [this] { confirm(); });
  connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
  setMinimumWidth(form_.width);
}

// The input's widget; its changes go to values_ and refresh the form.
QWidget* FormDialog::buildField(const Field& field) {
  const std::string name = field.name;
  const QString objectName = utf8(name);
  Row& row = rows_[name];
  auto changed = [this, name](const std::string& value) {
    if (loading_) return;
    values_[name] = value;
    refresh();
  };
  auto lineEdit = [&](QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(objectName);
    limitToColumn(edit);
    connect(edit, &QLineEdit::textChanged, this,
            [changed](const QString& t) { changed(toCp932(t)); });
    row.load = [this, edit, name] { edit->setText(fromCp932(values_[name])); };
    return edit;
  };
  auto withButtons = [&](QWidget* main, std::vector<QPushButton*> extra) {
    auto* box = new QWidget(this);
    auto* h = new QHBoxLayout(box);
    h->setContentsMargins(0, 0, 0, 0);
    main->setParent(box);
    h->addWidget(main, 1);
    for (QPushButton* b : extra) {
      b->setParent(box);
      h->addWidget(b);
    }
    return box;
  };
  auto browse = [&](QLineEdit* edit, const QString& caption, bool folder, const char* suffix) {
    auto* b = new QPushButton(caption);
    b->setObjectName(utf8("btn" + name.substr(3) + suffix));
    connect(b, &QPushButton::clicked, this, [this, edit, name, folder] {
      const Field* f = nullptr;
      for (const Field& each : form_.fields) {
        if (each.name == name) f = &each;
      }
      const std::string title = f->chooserTitle;
      // A path input whose label says folder (TfrmFileIO's folder mode) takes a folder.
      const bool wantsFolder =
          folder || (!f->altLabel.empty() && holds(f->altLabelWhen, values_) &&
                     f->altLabel.find("ﾌｫﾙﾀﾞ") != std::string::npos);
      const auto chosen = wantsFolder ? chooseFolder(title) : chooseFile(f->filter, title);
      if (!chosen) return;
      const auto bytes = cp932::fromUtf8Strict(*chosen);
      if (!bytes) return;
      edit->setText(fromCp932(*bytes));
      if (form_.chosen) {
        form_.chosen(name, values_, context_);
        loading_ = true;
        for (auto& [other, r] : rows_) {
          if (other != name && r.load) r.load();
        }
        loading_ = false;
        refresh();
      }
    });
    return b;
  };

  switch (field.kind) {
    case FieldKind::Text:
    case FieldKind::Password: {
      auto* edit = lineEdit(this);
      if (field.kind == FieldKind::Password) edit->setEchoMode(QLineEdit::Password);
      if (field.menus.empty()) return edit;
      std::vector<QPushButton*> menus;
      for (const InsertMenu& m : field.menus) {
        auto* b = new QPushButton(utf8(m.caption));
        auto* menu = new QMenu(b);
        for (const std::string& entry : m.entries) {
          const QString value = utf8(entry);
          connect(menu->addAction(value), &QAction::triggered, this,
                  [edit, value] { edit->insert(value); edit->setFocus(); });
        }
        b->setMenu(menu);
        menus.push_back(b);
      }
      auto* box = new QWidget(this);
      auto* v = new QVBoxLayout(box);
      v->setContentsMargins(0, 0, 0, 0);
      edit->setParent(box);
      v->addWidget(edit);
      auto* h = new QHBoxLayout;
      for (QPushButton* b : menus) {
        b->setParent(box);
        h->addWidget(b);
      }
      h->addStretch(1);
      v->addLayout(h);
      return box;
    }
    case FieldKind::Memo: {
      auto* memo = new QPlainTextEdit(this);
      memo->setObjectName(objectName);
      memo->setFixedHeight(memo->fontMetrics().lineSpacing() * 3 + 12);
      // One parameter line: no line breaks.
      connect(memo, &QPlainTextEdit::textChanged, this, [memo, changed] {
        QString t = memo->toPlainText();
        t.remove(QLatin1Char('\n'));
        changed(toCp932(t));
      });
      row.load = [this, memo, name] { memo->setPlainText(fromCp932(values_[name])); };
      return memo;
    }
    case FieldKind::Path:
    case FieldKind::Folder: {
      auto* edit = lineEdit(this);
      const bool folder = field.kind == FieldKind::Folder;
      return withButtons(edit, {browse(edit, text("参照..."), folder, "")});
    }
    case FieldKind::FileOrFolder: {
      auto* edit = lineEdit(this);
      return withButtons(edit, {browse(edit, text("ﾌｧｲﾙ..."), false, "File"),
                                browse(edit, text("ﾌｫﾙﾀﾞ..."), true, "Folder")});
    }
    case FieldKind::Choice: {
      auto* combo = new QComboBox(this);
      combo->setObjectName(objectName);
      for (const std::string& c : field.choices) combo->addItem(utf8(c));
      connect(combo, &QComboBox::currentIndexChanged, this,
              [changed](int i) { changed(std::to_string(i)); });
      row.load = [this, combo, name] {
        combo->setCurrentIndex(QString::fromStdString(values_[name]).toInt());
      };
      return combo;
    }
    case FieldKind::Radio: {
      auto* box = new QGroupBox(utf8(field.label), this);
      box->setObjectName(objectName);
      auto* layout = new QVBoxLayout(box);
      auto* group = new QButtonGroup(box);
      int i = 0;
      for (const std::string& c : field.choices) {
        auto* b = new QRadioButton(utf8(c), box);
        b->setObjectName(objectName + QString::number(i));
        group->addButton(b, i++);
        layout->addWidget(b);
      }
      connect(group, &QButtonGroup::idClicked, this, [changed](int id) { changed(std::to_string(id)); });
      row.load = [this, group, name] {
        if (QAbstractButton* b = group->button(QString::fromStdString(values_[name]).toInt())) {
          b->setChecked(true);
        }
      };
      return box;
    }
    case FieldKind::Tabs: {
      auto* tabs = new QTabBar(this);
      tabs->setObjectName(objectName);
      for (const std::string& c : field.choices) tabs->addTab(utf8(c));
      connect(tabs, &QTabBar::currentChanged, this,
              [changed](int i) { changed(std::to_string(i)); });
      row.load = [this, tabs, name] {
        tabs->setCurrentIndex(QString::fromStdString(values_[name]).toInt());
      };
      return tabs;
    }
    case FieldKind::Bool: {
      auto* box = new QCheckBox(utf8(field.label), this);
      box->setObjectName(objectName);
      connect(box, &QCheckBox::toggled, this, [changed](bool on) { changed(on ? "1" : "0"); });
      row.load = [this, box, name] { box->setChecked(values_[name] == "1"); };
      return box;
    }
    case FieldKind::Number: {
      auto* spin = new QSpinBox(this);
      spin->setObjectName(objectName);
      spin->setRange(static_cast<int>(field.low), static_cast<int>(field.high));
      spin->setAlignment(Qt::AlignRight);
      connect(spin, &QSpinBox::valueChanged, this,
              [changed](int value) { changed(std::to_string(value)); });
      row.load = [this, spin, name] { spin->setValue(QString::fromStdString(values_[name]).toInt()); };
      auto* box = new QWidget(this);
      auto* h = new QHBoxLayout(box);
      h->setContentsMargins(0, 0, 0, 0);
      spin->setParent(box);
      h->addWidget(spin);
      if (!field.suffix.empty()) h->addWidget(new QLabel(utf8(field.suffix), box));
      h->addStretch(1);
      return box;
    }
    case FieldKind::List: {
      if (field.editable) {
        auto* combo = new QComboBox(this);
        combo->setObjectName(objectName);
        combo->setEditable(true);
        for (const std::string& c : field.choices) combo->addItem(utf8(c));
        connect(combo, &QComboBox::currentTextChanged, this,
                [changed](const QString& t) { changed(toCp932(t)); });
        row.load = [this, combo, name] { combo->setCurrentText(fromCp932(values_[name])); };
        return combo;
      }
      auto* list = new QListWidget(this);
      list->setObjectName(objectName);
      for (const std::string& c : field.choices) list->addItem(utf8(c));
      list->setFixedHeight(list->fontMetrics().lineSpacing() * 6 + 8);
      connect(list, &QListWidget::currentTextChanged, this,
              [changed](const QString& t) { changed(toCp932(t)); });
      row.load = [this, list, name] {
        const QString wanted = fromCp932(values_[name]);
        if (wanted.isEmpty()) return;
        // A stored entry the list lacks stays choosable.
        auto found = list->findItems(wanted, Qt::MatchExactly);
        if (found.isEmpty()) {
          list->addItem(wanted);
          found = list->findItems(wanted, Qt::MatchExactly);
        }
        list->setCurrentItem(found.front());
      };
      return list;
    }
    case FieldKind::FileList: {
      auto* box = new QWidget(this);
      auto* h = new QHBoxLayout(box);
      h->setContentsMargins(0, 0, 0, 0);
      auto* list = new QListWidget(box);
      list->setObjectName(objectName);
      list->setFixedHeight(list->fontMetrics().lineSpacing() * 4 + 8);
      h->addWidget(list, 1);
      auto* buttons = new QVBoxLayout;
      auto* add = new QPushButton(text("追加(&A)"), box);
      add->setObjectName(QStringLiteral("btnAdd"));
      auto* remove = new QPushButton(text("削除(&D)"), box);
      remove->setObjectName(QStringLiteral("btnDelete"));
      buttons->addWidget(add);
      buttons->addWidget(remove);
      buttons->addStretch(1);
      h->addLayout(buttons);
      auto store = [list, changed] {
        std::string joined;
        for (int i = 0; i < list->count(); ++i) {
          if (i) joined += '\n';
          joined += toCp932(list->item(i)->text());
        }
        changed(joined);
      };
      const std::string filter = field.filter;
      connect(add, &QPushButton::clicked, this, [this, list, store, filter] {
        const auto chosen = chooseFile(filter, std::string());
        if (!chosen) return;
        if (const auto bytes = cp932::fromUtf8Strict(*chosen)) {
          list->addItem(fromCp932(*bytes));
          store();
        }
      });
      connect(remove, &QPushButton::clicked, this, [list, store] {
        delete list->takeItem(list->currentRow());
        store();
      });
      row.load = [this, list, name] {
        list->clear();
        for (const QString& entry : fromCp932(values_[name]).split(QLatin1Char('\n'))) {
          if (!entry.isEmpty()) list->addItem(entry);
        }
      };
      return box;
    }
    case FieldKind::Colour: {
      auto* edit = new ColourEdit(
          [this] {
            tell(cp932::sj("直接入力はできません。入力欄右の\r\nｶﾗｰﾋﾟｯｶｰを使って指定してください。\r\n"));
          },
          this);
      edit->setObjectName(objectName);
      connect(edit, &QLineEdit::textEdited, this,
              [changed](const QString& t) { changed(toCp932(t)); });
      row.load = [this, edit, name] { edit->setText(fromCp932(values_[name])); };
      auto* pick = new QPushButton(text("色の選択"));
      pick->setObjectName(utf8("btn" + name.substr(3)));
      connect(pick, &QPushButton::clicked, this, [this, edit, changed] {
        const QColor c = QColorDialog::getColor(Qt::white, this);
        if (!c.isValid()) return;
        edit->setText(colourNumber(c));
        changed(toCp932(edit->text()));
      });
      return withButtons(edit, {pick});
    }
    case FieldKind::Weekdays: {
      auto* box = new QWidget(this);
      box->setObjectName(objectName);
      auto* h = new QHBoxLayout(box);
      h->setContentsMargins(0, 0, 0, 0);
      h->setSpacing(2);
      std::vector<QToolButton*> days;
      for (const char* day : kWeekdays) {
        auto* b = new QToolButton(box);
        b->setText(text(day));
        b->setCheckable(true);
        b->setObjectName(objectName + QString::number(days.size()));
        h->addWidget(b);
        days.push_back(b);
      }
      h->addStretch(1);
      for (QToolButton* b : days) {
        connect(b, &QToolButton::toggled, this, [days, changed] {
          std::string chosen;
          for (QToolButton* d : days) {
            if (d->isChecked()) chosen += toCp932(d->text());
          }
          changed(chosen);
        });
      }
      row.load = [this, days, name] {
        const QString chosen = fromCp932(values_[name]);
        for (QToolButton* d : days) d->setChecked(chosen.contains(d->text()));
      };
      return box;
    }
    case FieldKind::Date: {
      auto* edit = new QDateEdit(this);
      edit->setObjectName(objectName);
      edit->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
      edit->setCalendarPopup(true);
      connect(edit, &QDateEdit::dateChanged, this, [changed](const QDate& d) {
        changed(d.toString(QStringLiteral("yyyy/MM/dd")).toStdString());
      });
      row.load = [this, edit, name] {
        edit->setDate(QDate::fromString(utf8(values_[name]), QStringLiteral("yyyy/MM/dd")));
      };
      return edit;
    }
    case FieldKind::Time: {
      auto* edit = new QTimeEdit(this);
      edit->setObjectName(objectName);
      edit->setDisplayFormat(QStringLiteral("HH:mm:ss"));
      connect(edit, &QTimeEdit::timeChanged, this, [changed](const QTime& t) {
        changed(t.toString(QStringLiteral("HH:mm:ss")).toStdString());
      });
      row.load = [this, edit, name] {
        edit->setTime(QTime::fromString(utf8(values_[name]), QStringLiteral("HH:mm:ss")));
      };
      return edit;
    }
    case FieldKind::Note: {
      auto* label = new QLabel(utf8(field.label), this);
      label->setObjectName(objectName);
      label->setWordWrap(true);
      return label;
    }
  }
  return new QWidget(this);
}

void FormDialog::refresh() {
  for (const Field& field : form_.fields) {
    Row& row = rows_[field.name];
    const bool shown = forms::isShown(form_, field, values_);
    const bool enabled = forms::isEnabled(form_, field, values_);
    for (QWidget* w : row.widgets) {
      w->setVisible(shown);
      w->setEnabled(enabled);
    }
    if (row.label && !field.altLabel.empty()) {
      row.label->setText(utf8(holds(field.altLabelWhen, values_) ? field.altLabel : field.label));
    }
  }
  ok_->setEnabled(okAllowed(form_, values_, context_));
}

void FormDialog::confirm() {
  if (!okAllowed(form_, values_, context_)) return;
  const Composed out = writeForm(form_, values_, context_);
  if (!out.refusal.empty()) {
    tell(out.refusal);
    return;
  }
  result_ = out.text;
  accept();
}

std::optional<std::string> FormDialog::run() {
  result_.reset();
  if (exec() != QDialog::Accepted) return std::nullopt;
  return result_;
}

void FormDialog::showEvent(QShowEvent* event) {
  setWindowClass(this, form_.className.c_str());
  QDialog::showEvent(event);
  if (!pendingMessages_.empty()) {
    std::vector<std::string> messages = std::move(pendingMessages_);
    pendingMessages_.clear();
    QMetaObject::invokeMethod(
        this,
        [this, messages] {
          for (const std::string& m : messages) tell(m);
        },
        Qt::QueuedConnection);
  }
}

void FormDialog::tell(const std::string& cp932Message) {
  if (hooks_.tell) {
    hooks_.tell(cp932Message);
    return;
  }
  askOrTell(this, QMessageBox::Information, fromCp932(cp932Message), QMessageBox::Ok);
}

std::optional<std::string> FormDialog::chooseFile(const std::string& filter,
                                                  const std::string& title) {
  if (hooks_.chooseFile) return hooks_.chooseFile(filter, title);
  const QString path = QFileDialog::getOpenFileName(this, utf8(title), QString(),
                                                    qtFileFilter(filter.empty() ? kAllFilesFilter : filter));
  if (path.isEmpty()) return std::nullopt;
  return path.toStdString();
}

std::optional<std::string> FormDialog::chooseFolder(const std::string& title) {
  if (hooks_.chooseFolder) return hooks_.chooseFolder(title);
  const QString path = QFileDialog::getExistingDirectory(this, utf8(title));
  if (path.isEmpty()) return std::nullopt;
  return path.toStdString();
}

}  // namespace quillon::ui::forms
