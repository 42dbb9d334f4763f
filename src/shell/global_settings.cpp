#include "shell/global_settings.h"

namespace quillon::shell {

MachineSettings defaultMachineSettings(const std::string& imageFolder, const std::string& logFolder,
                                       const std::string& quillonFolder) {
  MachineSettings s;
  s.dirData = imageFolder;
  s.dirStv = quillonFolder;
  s.dirQuillon = quillonFolder;
  s.dirLogPicture = logFolder;
  return s;
}

}  // namespace quillon::shell
