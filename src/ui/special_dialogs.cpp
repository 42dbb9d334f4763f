#include "ui/special_dialogs.h"

#include "platform/cp932.h"
#include "ui/capture_dialog.h"
#include "ui/colour_dialogs.h"
#include "ui/image_search_dialog.h"
#include "ui/window_list_dialog.h"

namespace quillon::ui {
namespace {

targeting::WindowListUse listUseOf(std::string_view tag) {
  using targeting::WindowListUse;
  if (tag == cp932::sj("ｱｸﾃｨﾌﾞ")) return WindowListUse::Activate;
  if (tag == cp932::sj("調　整")) return WindowListUse::Adjust;
  if (tag == cp932::sj("解像度")) return WindowListUse::Resolution;
  return WindowListUse::Target;
}

}  // namespace

bool opensSpecialDialog(model::ParameterDialog dialog) {
  using D = model::ParameterDialog;
  return dialog == D::WindowList || dialog == D::ScreenCapture || dialog == D::ImageSearch ||
         dialog == D::ColourSearch || dialog == D::ColourGet;
}

bool opensSpecialPicker(ConditionPicker picker) {
  using P = ConditionPicker;
  return picker == P::WindowList || picker == P::Colour || picker == P::Button ||
         picker == P::Image;
}

std::optional<std::string> openSpecialDialog(const PickerServices& services, QWidget* parent,
                                             model::ParameterDialog dialog,
                                             std::string_view kindTag,
                                             const std::string& parameter) {
  using D = model::ParameterDialog;
  switch (dialog) {
    case D::WindowList: {
      TfrmTitle list(services, listUseOf(kindTag), parent);
      return list.run();
    }
    case D::ScreenCapture: {
      TfrmScrCap capture(services, parameter, parent);
      return capture.run();
    }
    case D::ImageSearch: {
      TfrmImageSearch image(services, parameter, parent);
      return image.run();
    }
    case D::ColourSearch: {
      TfrmColorSerch colour(services, parameter, parent);
      return colour.run();
    }
    case D::ColourGet: {
      TfrmColorGet colour(services, parameter, parent);
      return colour.run();
    }
    default:
      return std::nullopt;
  }
}

std::optional<std::string> openSpecialPicker(const PickerServices& services, QWidget* parent,
                                             ConditionPicker picker,
                                             const std::string& conditionParameter) {
  switch (picker) {
    case ConditionPicker::WindowList: {
      TfrmTitle list(services, targeting::WindowListUse::Target, parent);
      return list.run();
    }
    case ConditionPicker::Colour: {
      TfrmColor colour(services, conditionParameter, parent);
      return colour.run();
    }
    case ConditionPicker::Button: {
      if (!services.controls) return std::nullopt;
      TfrmSearchButton buttons(services, parent);
      return buttons.run();
    }
    case ConditionPicker::Image: {
      TfrmImageSearchMini image(services, conditionParameter, parent);
      return image.run();
    }
    default:
      return std::nullopt;
  }
}

}  // namespace quillon::ui
