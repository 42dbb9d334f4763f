#pragma once
// Qt's own texts (standard buttons, the hot key field's hint, file dialogs) in Japanese,
// so they read like the rest of the windows.
class QCoreApplication;

namespace quillon::ui {

// Installs Qt's Japanese catalogue when the system has it; without it Qt stays in English.
void installQtTranslations(QCoreApplication& app);

}  // namespace quillon::ui
