// The desktop look: Qt's texts in Japanese, the font, and the icons by id.
#pragma once

#include <QIcon>

class QApplication;

namespace quilo::qt {

// Qt's own texts in Japanese (standard buttons, file dialogs) and a Japanese Gothic font at the
// dialogs' point size. Call once, after the application object exists.
void ApplyDesktopLook(QApplication& app);

// The picture for an icon id of res/ids.h; null for an unknown id.
QIcon IconResource(int icon_id);

}  // namespace quilo::qt
