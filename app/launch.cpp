#include "app/launch.h"

#include "framework/core/registry.h"
#include "framework/core/services.h"
#include "framework/core/session.h"

namespace vuk::app {

QString refusedLine(const QString& program) {
    return QStringLiteral("El usuario no tiene permiso para el programa %1").arg(program.trimmed());
}

QString unavailableLine(const QString& program) {
    return notBuiltLine(program);
}

StartResult startProgram(data::Database& db, int user, const QString& program,
                         const std::function<void(const QString&)>& show) {
    auto tell = [&](const QString& line) {
        if (show) {
            show(line);
        } else {
            services().error(line);
        }
    };
    // Rights first, so that a name nobody may start says nothing about
    // whether it exists.
    QString failure;
    if (!mayStart(db, user, program, &failure)) {
        tell(failure.isEmpty() ? refusedLine(program) : failure);
        return failure.isEmpty() ? StartResult::Refused : StartResult::Failed;
    }
    if (!Registry::instance().has(program)) {
        tell(unavailableLine(program));
        return StartResult::Unavailable;
    }
    return call(program.trimmed()) ? StartResult::Started : StartResult::Unavailable;
}

}  // namespace vuk::app
