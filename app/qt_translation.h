#pragma once

namespace quorvel {

// Qt's own texts (the standard buttons, the file dialogs) in Chinese, as the
// rest of the window is, whatever the system's language: from translations/
// beside the program, where the Windows release ships them, else from Qt's
// own translations folder (on Debian, qt6-translations-l10n). False when
// neither has them; the window then shows Qt's English.
bool install_qt_translation();

}  // namespace quorvel
