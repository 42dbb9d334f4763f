// The window, image, colour and capture dialogs through their real widgets,
// opened from the item editor on a simulated desktop.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <functional>

#include "platform/sim/sim_controls.h"
#include "platform/sim/sim_registry.h"
#include "platform/sim/sim_screen.h"
#include "platform/sim/sim_system_devices.h"
#include "platform/sim/sim_windows.h"
#include "ui/capture_dialog.h"
#include "ui/colour_dialogs.h"
#include "ui/image_search_dialog.h"
#include "ui/item_editor_dialog.h"
#include "ui/window_list_dialog.h"
#include "ui_support.h"

namespace quillon::ui::testing {
namespace {

template <typename T>
T* child(QWidget& parent, const char* name) {
  T* found = parent.findChild<T*>(QString::fromLatin1(name));
  EXPECT_NE(found, nullptr) << name;
  return found;
}

void click(QWidget& parent, const char* name) {
  auto* button = child<QAbstractButton>(parent, name);
  ASSERT_NE(button, nullptr);
  ASSERT_TRUE(button->isEnabled()) << name;
  QTest::mouseClick(button, Qt::LeftButton);
}

// Radio buttons and check boxes take clicks on their mark and caption only.
void tick(QAbstractButton* button) {
  ASSERT_NE(button, nullptr);
  QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
}

void retype(QLineEdit* box, const QString& value) {
  box->selectAll();
  QTest::keyClick(box, Qt::Key_Delete);
  QTest::keyClicks(box, value);
}

void pick(QTreeWidget* list, int row) {
  ASSERT_LT(row, list->topLevelItemCount());
  list->setCurrentItem(list->topLevelItem(row));
}

class PickerDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    ensureApplication();
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
      GTEST_SKIP() << "needs the desktop of tests/e2e/with-desktop";
    }
    editorWindow = windows.add("Notes - Editor", "XEditor");
    auto& w = windows.windows.back();
    w.left = 10, w.top = 20, w.width = 300, w.height = 200;
    dialogWindow = windows.add("Settings", "XDialog");
    controls.add(dialogWindow, "push button", "&OK");
    controls.add(dialogWindow, "push button", "Apply", true, false);
  }

  PickerServices services() {
    PickerServices s{windows, screen, &controls, &modes};
    s.imageFolder = [this] { return cp932::fromUtf8(folder.path().toStdString()); };
    s.testStep = [this](const std::string& p) { tested.push_back(p); };
    s.testCondition = [this](const std::string& p) { tested.push_back(p); };
    s.tell = [this](const std::string& m) { told.push_back(m); };
    s.productName = "Quillon Tessaly";
    s.clearanceMs = 0;
    return s;
  }

  // Opens the item editor on one step, presses btnIntelli (or btnMini) and
  // lets `drive` work the dialog that opens; the editor's fields afterwards.
  template <typename Dialog>
  ItemFields throughEditor(const model::StepColumns& step, const char* button,
                           std::function<void(Dialog&)> drive) {
    StepEditRequest request;
    request.lines = {model::buildLine(step, ListKind::Begin)};
    TfrmEdit editor(request, &registry);
    editor.setPickers(services());
    editor.setTell([this](const std::string& m) { told.push_back(m); });
    ItemFields fields;
    bool driven = false;
    QTimer::singleShot(0, &editor, [&] {
      if (!QTest::qWaitForWindowActive(&editor)) return;
      QTimer::singleShot(0, &editor, [&] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        EXPECT_NE(dialog, nullptr) << "no " << Dialog::staticMetaObject.className();
        if (dialog) {
          EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog));
          driven = true;
          drive(*dialog);
          if (dialog->isVisible()) dialog->reject();
        }
      });
      click(editor, button);
      fields = editor.model().fields();
      editor.reject();
    });
    editor.run();
    EXPECT_TRUE(driven);
    return fields;
  }

  static model::StepColumns stepOf(const char* tag, const std::string& parameter) {
    model::StepColumns s;
    s.kindTag = sj(tag);
    s.parameter = parameter;
    return s;
  }
  static model::StepColumns conditionOf(char code, const std::string& parameter) {
    model::StepColumns s;
    s.kindTag = sj("左ｸﾘｯｸ");
    s.conditionFlag = 1;
    s.conditionCode = code;
    s.conditionParameter = parameter;
    return s;
  }

  platform::sim::SimWindows windows;
  platform::sim::SimScreen screen;
  platform::sim::SimControls controls{&windows};
  platform::sim::SimDisplayModes modes;
  platform::sim::SimRegistry registry;
  QTemporaryDir folder;
  platform::WindowId editorWindow = 0, dialogWindow = 0;
  std::vector<std::string> tested, told;
};

TEST_F(PickerDialogs, ImageStepDialogWritesTheEditorsParameter) {
  const ItemFields fields = throughEditor<TfrmImageSearch>(
      stepOf("画認識", "/tmp/x.png,S,," + sj("右ｸﾘｯｸ") + ",1,2,N,,,2,20"), "btnIntelli",
      [&](TfrmImageSearch& d) {
        EXPECT_EQ(d.windowTitle(), QString::fromUtf8("画像認識のｵﾌﾟｼｮﾝ"));
        EXPECT_EQ(child<QLineEdit>(d, "txtFName")->text(), "/tmp/x.png");
        EXPECT_EQ(child<QComboBox>(d, "ComboBox1")->currentText(), QString::fromUtf8("右ｸﾘｯｸ"));
        EXPECT_EQ(child<QSpinBox>(d, "speA2")->value(), 2);
        EXPECT_FALSE(child<QLineEdit>(d, "txtClass")->isEnabled());
        EXPECT_FALSE(child<QSlider>(d, "barLevel")->isVisible());

        // The window comes from the picker.
        tick(child<QRadioButton>(d, "radWindow"));
        QTimer::singleShot(0, &d, [&] {
          auto* picker = qobject_cast<TfrmTitleImage*>(QApplication::activeModalWidget());
          ASSERT_NE(picker, nullptr);
          EXPECT_EQ(picker->windowTitle(), QString::fromUtf8("ｳｨﾝﾄﾞｳ一覧"));
          auto* list = child<QTreeWidget>(*picker, "ListView1");
          EXPECT_EQ(list->topLevelItemCount(), 2);
          EXPECT_FALSE(child<QPushButton>(*picker, "btnZettai")->isEnabled());
          pick(list, 0);
          click(*picker, "btnClass");
          click(*picker, "btnZettai");
        });
        click(d, "btnSelectWin");
        EXPECT_EQ(child<QLineEdit>(d, "txtClass")->text(), "C,XEditor");

        auto* notFound = child<QComboBox>(d, "ComboBox2");
        notFound->setCurrentIndex(notFound->findText(QString::fromUtf8("指定行にｼﾞｬﾝﾌﾟ")));
        EXPECT_TRUE(child<QSpinBox>(d, "spe2")->isVisible());
        child<QComboBox>(d, "cmb2")->setCurrentIndex(3);
        EXPECT_TRUE(child<QLineEdit>(d, "txtLabel2")->isVisible());
        QTest::keyClicks(child<QLineEdit>(d, "txtLabel2"), "retry");
        tick(child<QRadioButton>(d, "radEg3"));
        EXPECT_TRUE(child<QSlider>(d, "barLevel")->isVisible());
        child<QSlider>(d, "barLevel")->setValue(22);

        // The test runs the composed text; the dialog stays.
        click(d, "btnTest");
        EXPECT_TRUE(d.isVisible());
        click(d, "Button2");
      });
  const std::string expected = "/tmp/x.png,C,XEditor," + sj("右ｸﾘｯｸ") + ",1,2,J,4,retry,3,22";
  EXPECT_EQ(fields.parameter, expected);
  EXPECT_EQ(tested, std::vector<std::string>{expected});
}

TEST_F(PickerDialogs, ImageDialogsRefuseOverLongTextsAndMissingWindows) {
  const ItemFields fields =
      throughEditor<TfrmImageSearch>(stepOf("画認識", ""), "btnIntelli", [&](TfrmImageSearch& d) {
        EXPECT_FALSE(child<QPushButton>(d, "Button2")->isEnabled());
        auto* path = child<QLineEdit>(d, "txtFName");
        const int pathBytes = 201 - static_cast<int>(sj("左ｸﾘｯｸ").size()) -
                              static_cast<int>(std::string(",S,,,0,0,N,,,2,20").size());
        path->setText(QString(pathBytes, QLatin1Char('p')));
        click(d, "Button2");
        EXPECT_TRUE(d.isVisible());
        ASSERT_EQ(told.size(), 1u);
        path->setText(QString(pathBytes - 1, QLatin1Char('p')));
        tick(child<QRadioButton>(d, "radWindow"));
        click(d, "Button2");
        ASSERT_EQ(told.size(), 2u);
        EXPECT_EQ(told[1], sj("対象となるｳｨﾝﾄﾞｳを指定してください。"));
        tick(child<QRadioButton>(d, "radAll"));
        click(d, "Button2");
      });
  EXPECT_EQ(told[0],
            sj("設定文字数をｵｰﾊﾞｰしました。\r\n\r\nﾊﾟｽ名かｳｨﾝﾄﾞｳﾀｲﾄﾙ名を短くしてください。"));
  EXPECT_EQ(fields.parameter.size(), 200u);
}

TEST_F(PickerDialogs, GrabberNeedsTheImageFolder) {
  folder.remove();
  throughEditor<TfrmImageSearch>(stepOf("画認識", ""), "btnIntelli", [&](TfrmImageSearch& d) {
    click(d, "Button1");
    EXPECT_TRUE(d.isVisible());
  });
  const std::string missing = cp932::fromUtf8(folder.path().toStdString());
  EXPECT_EQ(told, std::vector<std::string>{
                      sj("画像ﾌｧｲﾙの保管用ﾌｫﾙﾀﾞがありません。\r\n処理を中止します。\r\n\r\n"
                         "現在の設定：") +
                      missing});
}

TEST_F(PickerDialogs, ImageConditionDialogWritesTheConditionParameter) {
  const ItemFields fields = throughEditor<TfrmImageSearchMini>(
      conditionOf('!', "/tmp/ok.png,S,,2,20"), "btnMini", [&](TfrmImageSearchMini& d) {
        EXPECT_EQ(d.objectName(), "TfrmImageSearchMini");
        EXPECT_EQ(d.findChild<QComboBox*>("ComboBox1"), nullptr);
        tick(child<QRadioButton>(d, "radEg3"));
        child<QSlider>(d, "barLevel")->setValue(25);
        click(d, "Button2");
      });
  EXPECT_EQ(fields.conditionParameter, "/tmp/ok.png,S,,3,25");
}

TEST_F(PickerDialogs, ColourSearchTakesTheClickedPixel) {
  screen.setPixel(1, 2, {0, 0, 255});
  const std::string stored = "0,0,3,3,FF0000," + sj("左ｸﾘｯｸ") + ",,," + sj("何もしない") + ",,,1";
  const ItemFields fields =
      throughEditor<TfrmColorSerch>(stepOf("ｶﾗｰｻｰﾁ", stored), "btnIntelli", [&](TfrmColorSerch& d) {
        EXPECT_EQ(d.windowTitle(), QString::fromUtf8("ｶﾗｰｻｰﾁｵﾌﾟｼｮﾝの設定"));
        EXPECT_EQ(child<QLabel>(d, "Panel1")->text(), "FF0000");
        auto* picture = child<QLabel>(d, "Image1");
        ASSERT_EQ(picture->size(), QSize(16, 16));  // 4 x 4 pixels, four times larger
        QTest::mouseClick(picture, Qt::LeftButton, {}, QPoint(4 * 1 + 2, 4 * 2 + 1));
        EXPECT_EQ(child<QLabel>(d, "Panel1")->text(), "0000FF");
        auto* found = child<QComboBox>(d, "ComboBox1");
        found->setCurrentIndex(found->findText(QString::fromUtf8("指定行にｼﾞｬﾝﾌﾟ")));
        child<QComboBox>(d, "cmb1")->setCurrentIndex(2);
        child<QSpinBox>(d, "spe1")->setValue(7);
        QTimer::singleShot(0, &d, [] {
          auto* target = qobject_cast<TfrmColorTarget*>(QApplication::activeModalWidget());
          ASSERT_NE(target, nullptr);
          child<QSpinBox>(*target, "SpinEdit1")->setValue(0);
          click(*target, "btnOK");
        });
        click(d, "Button5");
        click(d, "Button2");
      });
  EXPECT_EQ(fields.parameter,
            "0,0,3,3,0000FF," + sj("指定行にｼﾞｬﾝﾌﾟ") + ",3,7," + sj("何もしない") + ",,,0");
}

TEST_F(PickerDialogs, ColourPickerSamplesTheStoredPointAgain) {
  screen.setPixel(5, 6, {0, 255, 0});
  const ItemFields fields =
      throughEditor<TfrmColor>(conditionOf('E', "FF0000,5,6"), "btnMini", [&](TfrmColor& d) {
        EXPECT_EQ(d.windowTitle(), QString::fromUtf8("ｶﾗｰﾋﾟｯｶｰ"));
        EXPECT_EQ(child<QLineEdit>(d, "Edit1")->text(), "00FF00");
        EXPECT_EQ(child<QLabel>(d, "lblZahyo")->text(), "5,6");
        EXPECT_TRUE(child<QCheckBox>(d, "chkZahyo")->isChecked());
        click(d, "Button1");
      });
  EXPECT_EQ(fields.conditionParameter, "00FF00,5,6");

  const ItemFields alone =
      throughEditor<TfrmColor>(conditionOf('G', "00ff00"), "btnMini", [&](TfrmColor& d) {
        EXPECT_FALSE(child<QCheckBox>(d, "chkZahyo")->isChecked());
        retype(child<QLineEdit>(d, "Edit1"), "123456");
        click(d, "Button1");
      });
  EXPECT_EQ(alone.conditionParameter, "123456");
}

TEST_F(PickerDialogs, ColourGetRefusesACommaAndNormalisesTheDestination) {
  const ItemFields fields = throughEditor<TfrmColorGet>(
      stepOf("色取得", "10,20,$colour$"), "btnIntelli", [&](TfrmColorGet& d) {
        EXPECT_EQ(d.windowTitle(), QString::fromUtf8("「指定座標のRGB値を取得」の設定"));
        EXPECT_EQ(child<QSpinBox>(d, "speZahyoX")->value(), 10);
        // The dropper samples where it is let go; the magnifier then moves a
        // pixel at a time.
        screen.setPixel(7, 8, {0, 0, 255});
        screen.setPixel(8, 8, {255, 0, 0});
        auto* dropper = child<QLabel>(d, "Image2");
        QTest::mousePress(dropper, Qt::LeftButton);
        QCursor::setPos(7, 8);
        QTest::mouseRelease(dropper, Qt::LeftButton);
        EXPECT_EQ(child<QSpinBox>(d, "speZahyoX")->value(), 7);
        EXPECT_EQ(child<QSpinBox>(d, "speZahyoY")->value(), 8);
        EXPECT_EQ(child<QLineEdit>(d, "Edit1")->text(), "0000FF");
        QTest::mouseClick(child<QLabel>(d, "imgKakudai"), Qt::LeftButton, {}, QPoint(84, 81));
        EXPECT_EQ(child<QSpinBox>(d, "speZahyoX")->value(), 8);
        EXPECT_EQ(child<QSpinBox>(d, "speZahyoY")->value(), 8);
        EXPECT_EQ(child<QLineEdit>(d, "Edit1")->text(), "FF0000");
        child<QSpinBox>(d, "speZahyoX")->setValue(10);
        child<QSpinBox>(d, "speZahyoY")->setValue(20);
        auto* destination = child<QLineEdit>(d, "txtVar");
        retype(destination, "a,b");
        click(d, "Button1");
        EXPECT_TRUE(d.isVisible());
        retype(destination, "");
        EXPECT_FALSE(child<QPushButton>(d, "Button1")->isEnabled());
        retype(destination, "total");
        child<QSpinBox>(d, "speZahyoY")->setValue(9999);
        click(d, "Button1");
      });
  EXPECT_EQ(told, std::vector<std::string>{sj("保存先にｶﾝﾏを指定することはできません。\r\n")});
  EXPECT_EQ(fields.parameter, "10,9999,$total$");
}

TEST_F(PickerDialogs, CaptureDialogComposesTheStep) {
  const ItemFields fields = throughEditor<TfrmScrCap>(
      stepOf("ｷｬﾌﾟﾁｬ", sj("ﾃﾞｽｸﾄｯﾌﾟ,なし,ｸﾘｯﾌﾟﾎﾞｰﾄﾞ,")), "btnIntelli", [&](TfrmScrCap& d) {
        EXPECT_EQ(d.windowTitle(), QString::fromUtf8("ｷｬﾌﾟﾁｬｵﾌﾟｼｮﾝ"));
        EXPECT_TRUE(child<QRadioButton>(d, "radDesktop")->isChecked());
        EXPECT_FALSE(child<QLineEdit>(d, "txtPath")->isEnabled());
        tick(child<QRadioButton>(d, "radRect"));
        child<QSpinBox>(d, "speLeft")->setValue(50);
        child<QSpinBox>(d, "speRight")->setValue(40);
        click(d, "btnOK");
        EXPECT_TRUE(d.isVisible());
        child<QSpinBox>(d, "speRight")->setValue(60);
        child<QSpinBox>(d, "speBottom")->setValue(30);
        tick(child<QRadioButton>(d, "radFile"));
        QTest::keyClicks(child<QLineEdit>(d, "txtPath"), "/tmp/shot.bmp");
        child<QComboBox>(d, "cmbDepth")->setCurrentIndex(5);
        tick(child<QRadioButton>(d, "radCursorOn"));
        click(d, "btnOK");
      });
  EXPECT_EQ(told, std::vector<std::string>{
                      sj("範囲の選択が間違っています。「終点>始点」で設定してください。\r\n")});
  EXPECT_EQ(fields.parameter, sj("範囲指定;50;0;60;30,あり,/tmp/shot.bmp,,24"));
}

TEST_F(PickerDialogs, WindowListWritesTheChosenWay) {
  const ItemFields close =
      throughEditor<TfrmTitle>(stepOf("閉じる", ""), "btnIntelli", [&](TfrmTitle& d) {
        EXPECT_EQ(d.windowTitle(), QString::fromUtf8("ｳｨﾝﾄﾞｳ一覧"));
        auto* list = child<QTreeWidget>(d, "ListView1");
        ASSERT_EQ(list->topLevelItemCount(), 2);
        EXPECT_EQ(list->topLevelItem(0)->text(3), "10,20,300,200");
        pick(list, 0);
        tick(child<QRadioButton>(d, "radClass"));
        tick(child<QRadioButton>(d, "radAimai"));
        click(d, "btnOK");
      });
  EXPECT_EQ(close.parameter, "2,XEditor");

  const ItemFields activate =
      throughEditor<TfrmTitle>(stepOf("ｱｸﾃｨﾌﾞ", ""), "btnIntelli", [&](TfrmTitle& d) {
        pick(child<QTreeWidget>(d, "ListView1"), 0);
        tick(child<QCheckBox>(d, "chkPosition"));
        click(d, "btnOK");
      });
  EXPECT_EQ(activate.parameter, "\"Notes - Editor\",10,20,300,200");

  const ItemFields resolution =
      throughEditor<TfrmTitle>(stepOf("解像度", ""), "btnIntelli", [&](TfrmTitle& d) {
        auto* list = child<QTreeWidget>(d, "ListView1");
        ASSERT_EQ(list->topLevelItemCount(), 2);
        pick(list, 1);
        click(d, "btnOK");
      });
  EXPECT_EQ(resolution.parameter, "1024x768x24x60");

  const ItemFields condition =
      throughEditor<TfrmTitle>(conditionOf('0', "x"), "btnMini", [&](TfrmTitle& d) {
        pick(child<QTreeWidget>(d, "ListView1"), 1);
        click(d, "btnOK");
      });
  EXPECT_EQ(condition.conditionParameter, "\"Settings\"");
}

TEST_F(PickerDialogs, ButtonListWritesTheButtonCondition) {
  const ItemFields fields =
      throughEditor<TfrmSearchButton>(conditionOf('Y', "x"), "btnMini", [&](TfrmSearchButton& d) {
        EXPECT_EQ(d.windowTitle(), QString::fromUtf8("ﾎﾞﾀﾝ一覧"));
        pick(child<QTreeWidget>(d, "lvWindow"), 1);
        auto* buttons = child<QTreeWidget>(d, "lvButton");
        ASSERT_EQ(buttons->topLevelItemCount(), 2);
        EXPECT_EQ(buttons->topLevelItem(1)->text(0), QString::fromUtf8("×"));
        pick(buttons, 0);
        tick(child<QRadioButton>(d, "radTitle"));
        click(d, "btnOK");
      });
  EXPECT_EQ(fields.conditionParameter, sj("ﾀｲﾄﾙ,") + "\"Settings\",\"&OK\"");
}

// Pictures of every dialog for docs/screenshots, named by the class.
TEST_F(PickerDialogs, Screenshot) {
  const QString out = qEnvironmentVariable("QUILLON_SCREENSHOTS");
  if (out.isEmpty()) GTEST_SKIP() << "QUILLON_SCREENSHOTS names no folder";
  QFont font;
  font.setFamilies({QStringLiteral("IPAPGothic"), QStringLiteral("Noto Sans CJK JP"),
                    QStringLiteral("sans-serif")});
  font.setPixelSize(13);
  QApplication::setFont(font);
  windows.add(sj("受信トレイ - Mail"), "XMail");
  for (int x = 0; x < 12; ++x) {
    for (int y = 0; y < 8; ++y) screen.setPixel(x, y, {static_cast<std::uint8_t>(x * 20), 80, 200});
  }
  const auto save = [&](QDialog& d, const char* name) {
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    QTest::qWait(150);
    const QPixmap picture = d.grab();
    const QString suffix =
        picture.devicePixelRatio() > 1.5 ? QStringLiteral("-2x.png") : QStringLiteral(".png");
    EXPECT_TRUE(picture.save(QDir(out).filePath(QString::fromLatin1(name) + suffix)));
    d.hide();
  };
  const PickerServices s = services();
  // A template to preview: a button-like picture.
  QImage button(96, 32, QImage::Format_RGB32);
  button.fill(QColor(225, 225, 225));
  {
    QPainter p(&button);
    p.setPen(Qt::darkGray);
    p.drawRect(0, 0, 95, 31);
    p.setPen(Qt::black);
    p.drawText(button.rect(), Qt::AlignCenter, QStringLiteral("OK"));
  }
  const QString template1 = QDir(folder.path()).filePath(QStringLiteral("Image1.png"));
  ASSERT_TRUE(button.save(template1));
  {
    TfrmImageSearch d(s, cp932::fromUtf8(template1.toStdString()) + ",T,Notes - Editor," +
                             sj("左ｸﾘｯｸ") + ",48,16,J,4," + sj("やり直し") + ",3,25");
    save(d, "TfrmImageSearch");
  }
  {
    TfrmImageSearchMini d(s, cp932::fromUtf8(template1.toStdString()) + ",S,,2,20");
    save(d, "TfrmImageSearchMini");
  }
  {
    TfrmTitleImage d(windows);
    d.findChild<QTreeWidget*>("ListView1")
        ->setCurrentItem(d.findChild<QTreeWidget*>("ListView1")->topLevelItem(0));
    save(d, "TfrmTitleImage");
  }
  {
    TfrmColorSerch d(s, "0,0,11,7,A05050," + sj("左ｸﾘｯｸ") + ",,," + sj("指定行にｼﾞｬﾝﾌﾟ") + "," +
                            sj("ﾗﾍﾞﾙ指定") + "," + sj("見つからない") + ",1");
    save(d, "TfrmColorSerch");
  }
  {
    TfrmColorTarget d(3);
    save(d, "TfrmColorTarget");
  }
  {
    TfrmColor d(s, "3C50C8");
    save(d, "TfrmColor");
  }
  {
    TfrmColorGet d(s, "100,200,$colour$");
    save(d, "TfrmColorGet");
  }
  {
    TfrmScrCap d(s, sj("範囲指定;10;20;300;400,あり,/tmp/cap.jpg,日時,75"));
    save(d, "TfrmScrCap");
  }
  {
    TfrmTitle d(s, targeting::WindowListUse::Activate);
    save(d, "TfrmTitle");
  }
  {
    TfrmSearchButton d(s);
    auto* list = d.findChild<QTreeWidget*>("lvWindow");
    list->setCurrentItem(list->topLevelItem(1));
    save(d, "TfrmSearchButton");
  }
}

}  // namespace
}  // namespace quillon::ui::testing
