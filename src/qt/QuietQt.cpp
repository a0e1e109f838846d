// Qt's own lines on standard error kept out of the program's output.
#include "qt/QuietQt.h"

#include <QtGlobal>

namespace {

QtMessageHandler qtDefaultHandler = nullptr;

void onlyFatal(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtFatalMsg && qtDefaultHandler) qtDefaultHandler(type, context, text);
}

}  // namespace

void quietQtMessages() {
  QtMessageHandler previous = qInstallMessageHandler(onlyFatal);
  if (previous != onlyFatal) qtDefaultHandler = previous;
}
