// The folder programs that write, as the consoles call them: replicating,
// deleting, closing and marking a folder. Each judges the stored row under
// lock, whatever status the caller loaded.

#include "data/database.h"
#include "folders/folder.h"
#include "folders/parts.h"
#include "framework/core/args.h"
#include "framework/core/context.h"
#include "framework/core/program_table.h"
#include "framework/core/registry.h"
#include "framework/core/services.h"
#include "framework/core/session.h"
#include "values/mask.h"

namespace vuk::folders {

namespace {

QString typeOf(const Args& a) {
    return arg(a, 0).text().padded().leftJustified(4, QLatin1Char(' ')).left(4);
}

int numberOf(const Args& a) {
    return int(arg(a, 1).toInt());
}

// A refusal of the folder's rules as the operations menu says it; a held
// row or a failure in the error window.
void refuse(const QString& why) {
    const bool rule = why == QString::fromUtf8(kNotOpen) || why == QString::fromUtf8(kHasOrder);
    if (rule)
        services().messageBox(why, session().company, kMsgInfo);
    else
        services().error(why);
}

// pgetctip: folder type, description (30). The type's description, or 30
// blanks when the table lacks the type.
void folderTypeName(Args& a) {
    if (a.size() < 2) return;
    QString name;
    if (Context::instance().hasDb()) {
        auto& st = Context::instance().db().prepare(
            QStringLiteral("pgetctip"), QStringLiteral("SELECT [CarpTipoDe] FROM [CARPTI] WITH "
                                                       "(NOLOCK) WHERE [CarpTipo] = ? "));
        st.bind(0, Value(Text(4, typeOf(a))));
        if (st.fetchFirst() == data::kRow) name = st.str(0);
        st.close();
    }
    a[1] = Value(Text(30, name));
}

// pcarprep: type, number. The new folder's type and number come back.
void replicateFolder(Args& a) {
    if (!Context::instance().hasDb()) return;
    Folder made;
    QString error;
    if (!replicate(db(), typeOf(a), numberOf(a), &made, &error)) {
        services().error(error);
        return;
    }
    if (!a.empty()) a[0] = Value(Text(4, made.tipo));
    if (a.size() > 1) a[1] = Value(made.nro);
}

// pdelcarpeta: type, number, result (0 deleted, 1 refused).
void deleteFolder(Args& a) {
    if (!Context::instance().hasDb()) return;
    QString error;
    const bool done = remove(db(), typeOf(a), numberOf(a), &error);
    if (a.size() > 2) a[2] = Value(done ? 0 : 1);
    if (!done) services().error(error);
}

// pcimpcierre: type, number, closing letter, "S" (a linked folder only) or
// "N", debug flag. With the flag "S" the change is shown first; the flag
// comes back as it went in.
void closeFolder(Args& a) {
    if (!Context::instance().hasDb()) return;
    const QString tipo = typeOf(a);
    const int nro = numberOf(a);
    const QString letter = arg(a, 2).str();
    const bool linkedOnly = arg(a, 3).str() == QLatin1String("S");
    const Date day(services().today());
    if (arg(a, 4).str() == QLatin1String("S")) {
        Folder f;
        if (read(db(), tipo, nro, false, &f) == data::kRow)
            services().error(QStringLiteral("Carpeta %1: estado %2 a 2, cierre %3 del %4")
                                 .arg(name(tipo, nro))
                                 .arg(f.stat)
                                 .arg(letter, formatDate(day)));
    }
    QString error;
    if (!close(db(), tipo, nro, letter, linkedOnly, day, session().user, &error)) refuse(error);
}

// pcimpflag: type, number. Toggles the folder's mark.
void markFolder(Args& a) {
    if (!Context::instance().hasDb()) return;
    bool marked = false;
    QString error;
    if (!toggleMark(db(), typeOf(a), numberOf(a), session().user, &marked, &error)) {
        refuse(error);
        return;
    }
    services().messageBox(QString::fromUtf8(marked ? kMarked : kUnmarked), session().company,
                          kMsgInfo);
}

}  // namespace

void registerFolderPrograms() {
    addPrograms({{"PCarpRep", replicateFolder},
                 {"PDelCarpeta", deleteFolder},
                 {"PCImpCierre", closeFolder},
                 {"PCImpFlag", markFolder},
                 {"PGetCTip", folderTypeName}});
}

}  // namespace vuk::folders
