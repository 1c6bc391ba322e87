#include "app/qt_messages.h"

#include <QString>
#include <QtGlobal>

namespace quorvel {

namespace {

QtMessageHandler default_handler = nullptr;

void drop_shadow_warnings(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtWarningMsg && message.startsWith(QLatin1String("Unknown property")) &&
        message.endsWith(QLatin1String("-shadow")))
        return;
    default_handler(type, context, message);
}

}  // namespace

void quiet_shadow_property_warnings() {
    QtMessageHandler previous = qInstallMessageHandler(drop_shadow_warnings);
    if (previous != drop_shadow_warnings) default_handler = previous;
}

}  // namespace quorvel
