// The backup: pvukback, the menu procedure that runs the installation's
// batch file "xVUKBACK.BAT" through dos, which runs a bare file of the
// application directory through the platform's command processor.

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

#include "data/database.h"
#include "framework/core/context.h"
#include "framework/core/services.h"
#include "framework/frames/procedure.h"
#include "framework/frames/screen.h"
#include "tools/parts.h"
#include "values/utf8.h"

namespace vuk::tools {

namespace {

// The database in use as the batch file is told it: never a password.
QString databaseForScript() {
    if (!Context::instance().hasDb()) return {};
    const QString url = db().url();
    if (url.startsWith(QLatin1String("postgres"))) {
        QUrl q(url);
        q.setPassword(QString());
        return q.toString();
    }
    const QString file = url.startsWith(QLatin1String("sqlite:")) ? url.mid(7) : url;
    return QStringLiteral("sqlite:") + QFileInfo(file).absoluteFilePath();
}

QString applicationDirectory() {
    const QString dir = session().appDir;
    if (!dir.isEmpty() && QFileInfo(dir).isDir()) return dir;
    return QCoreApplication::instance() ? QCoreApplication::applicationDirPath()
                                        : QDir::currentPath();
}

// dos: a bare file name; it runs from the application directory, waited
// for, without a window. It returns in every case.
void dos(Args& a) {
    if (a.empty()) return;
    const QString name = a[0].str().trimmed();
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
        name.contains(QLatin1String(".."))) {
        services().error(u("Nombre de archivo no válido: %1").arg(name));
        return;
    }
    const QDir dir(applicationDirectory());
    const QString path = dir.filePath(name);
    if (!QFileInfo(path).isFile()) {
        services().error(u("No se encontró %1").arg(name));
        return;
    }
    QProcess p;
#ifdef Q_OS_WIN
    p.setProgram(QStringLiteral("cmd"));
    p.setArguments({QStringLiteral("/c"), QDir::toNativeSeparators(path)});
    p.setCreateProcessArgumentsModifier(
        [](QProcess::CreateProcessArguments* args) { args->flags |= 0x08000000; });
#else
    p.setProgram(QStringLiteral("sh"));
    p.setArguments({path});
#endif
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VUK_DB"), databaseForScript());
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(dir.path());
    services().status(u("Procesando...Por Favor Espere"));
    p.start();
    const bool started = p.waitForStarted(-1);
    if (started) p.waitForFinished(-1);
    services().status(QString());
    if (!started) {
        services().error(u("No se pudo ejecutar %1: %2").arg(name, p.errorString()));
        return;
    }
    const int status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    if (status == 0) return;
    QStringList last = QString::fromLocal8Bit(p.readAllStandardError())
                           .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (last.size() > 3) last = last.mid(last.size() - 3);
    services().error(u("%1 terminó con estado %2: %3")
                         .arg(name)
                         .arg(status)
                         .arg(last.join(QStringLiteral(" / ")).trimmed()));
}

}  // namespace

void registerBackup() {
    Registry::instance().add(QStringLiteral("dos"), dos);
    ui::ProcedureDef p(QStringLiteral("pvukback"), QStringLiteral("PVukBack"),
                       QStringLiteral("PVukBack"));
    p.body = [](ui::Procedure& run) {
        run.context().out = QStringLiteral("SCR");
        run.context().userCancel = false;
        ui::setUserCancel(false);
        run.call(QStringLiteral("dos"), {Value(Text(12, QStringLiteral("xVUKBACK.BAT")))});
    };
    ui::registerProcedure(p);
}

}  // namespace vuk::tools
