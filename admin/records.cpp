// The record screens of users, workstations and menus.

#include "admin/parts.h"
#include "data/database.h"
#include "framework/core/context.h"
#include "framework/core/services.h"
#include "framework/frames/record.h"

namespace vuk::admin {

using namespace ui;

namespace {

bool run(data::Statement& st, RecordScreen& s) {
    if (st.execute() == data::kRow) return true;
    s.error(st.lastError());
    return false;
}

// tusuari: the supervisor changes a user's name and mark, and may give a
// deactivated user back his access by blanking the deactivation date. Users
// are added by wnewusua and deactivated by wdelusua, not here.
void declareTusuari() {
    RecordDef d(QStringLiteral("tusuari"), QStringLiteral("TUsuari"),
                QStringLiteral("Modificación de Usuarios"), 7101);
    // No session header: its user name field would stand for the row's
    // UsuaNom, names being matched without regard to case.
    static_cast<ScreenDef&>(d).header = Header::None;
    d.args({QStringLiteral("UsuaCod")});
    d.section(7111, QStringLiteral("USUARI"))
        .title(QStringLiteral(" Usuarios "))
        .keyPicker(QStringLiteral("wselusua"))
        .keyRule([](RecordScreen& s) {
            if (s.sectionMode(7111) != QLatin1String("INS")) return true;
            s.error(QStringLiteral("No existe el usuario: los usuarios se ingresan con Agregar"));
            return false;
        })
        .confirmRule([](RecordScreen& s) {
            if (!isSupervisor()) {
                s.error(QStringLiteral("No está Autorizado a Modificar Usuarios"));
                return false;
            }
            const int code = int(s[QStringLiteral("UsuaCod")].toInt());
            if (s.sectionMode(7111) == QLatin1String("DLT")) {
                s.error(QStringLiteral("Los usuarios se dan de baja desde la lista de usuarios"));
                return false;
            }
            if (code == kSupervisor && !s[QStringLiteral("UsuaFecBaj")].date().isEmpty()) {
                s.error(QStringLiteral("Ud. No puede Autoeliminarse"));
                return false;
            }
            const QString name = s[QStringLiteral("UsuaNom")].str();
            if (name.isEmpty()) {
                s.error(QStringLiteral("Debe Indicarse el Nombre del Usuario"));
                return false;
            }
            // Names log in as codes do: no two users share one.
            auto& st = db().prepare(QStringLiteral("tusuari_names"),
                                    QStringLiteral("SELECT [UsuaCod], [UsuaNom] FROM [USUARI] "
                                                   "WITH (NOLOCK) WHERE [UsuaCod] <> ?"));
            st.bind(0, Value(code));
            bool taken = false;
            for (int r = st.fetchFirst(); r == data::kRow && !taken; r = st.fetchNext())
                taken = QString::compare(st.str(1), name, Qt::CaseInsensitive) == 0;
            st.close();
            if (taken) {
                s.error(QStringLiteral("Ya existe un usuario con el nombre %1").arg(name));
                return false;
            }
            audit(QStringLiteral("Modificación del usuario %1 %2").arg(code).arg(name));
            return true;
        });
    d.key(QStringLiteral("UsuaCod"), num(), Mask(QStringLiteral("999")), QStringLiteral("Código"));
    d.field(QStringLiteral("UsuaNom"), txt(10), caps(10), QStringLiteral("Nombre")).upper();
    d.field(QStringLiteral("UsuaNoLogi"), txt(1), caps(1), QStringLiteral("Marca")).upper();
    d.field(QStringLiteral("UsuaFecBaj"), date(), Mask(QStringLiteral("99/99/9999")),
            QStringLiteral("Fecha de Baja"));
    d.field(QStringLiteral("UsuaPwdFec"), date(), Mask(QStringLiteral("99/99/9999")),
            QStringLiteral("Fecha de Contraseña"))
        .readOnly();
    d.confirmField();
    d.hide({QStringLiteral("Eliminar")});
    d.on(QStringLiteral("START"), [](RecordScreen& s) {
        if (isSupervisor()) return;
        s.error(QStringLiteral("No está Autorizado a Modificar Usuarios"));
        s.release();
    });
    registerRecord(d);
}

// The branch a workstation works for, kept beside LOGIN in PUESUC.
void loadBranch(RecordScreen& s) {
    auto& st = db().prepare(
        QStringLiteral("admin_puesuc_read"),
        QStringLiteral("SELECT [SucuCod] FROM [PUESUC] WITH (NOLOCK) WHERE [LogiWkSt] = ?"));
    st.bind(0, s[QStringLiteral("LogiWkSt")]);
    s[QStringLiteral("SucuCod")] = Value(st.fetchFirst() == data::kRow ? st.integer(0) : 0);
    st.close();
    s[QStringLiteral("SucuNom")] = Value(Text(25));
    s.lookup(QStringLiteral("SucuNom"));
}

bool writeBranch(RecordScreen& s, int section) {
    const Value ws = s[QStringLiteral("LogiWkSt")];
    auto& del = db().prepare(QStringLiteral("admin_puesuc_delete"),
                             QStringLiteral("DELETE FROM [PUESUC] WHERE [LogiWkSt] = ?"));
    del.bind(0, ws);
    if (!run(del, s)) return false;
    if (s.sectionMode(section) == QLatin1String("DLT")) return true;
    auto& st = db().prepare(QStringLiteral("admin_sucu_has"),
                            QStringLiteral("SELECT [SucuCod] FROM [SUCU] WITH (NOLOCK) WHERE "
                                           "[SucuCod] = ?"));
    st.bind(0, Value(s[QStringLiteral("SucuCod")].toInt()));
    const bool known = st.fetchFirst() == data::kRow;
    st.close();
    if (!known) {
        s.error(
            QStringLiteral("No existe la Sucursal %1").arg(s[QStringLiteral("SucuCod")].toInt()));
        return false;
    }
    auto& ins =
        db().prepare(QStringLiteral("admin_puesuc_insert"),
                     QStringLiteral("INSERT INTO [PUESUC] ([LogiWkSt], [SucuCod]) VALUES (?, ?)"));
    ins.bind(0, ws).bind(1, Value(s[QStringLiteral("SucuCod")].toInt()));
    return run(ins, s);
}

// tlogin adds a workstation (always a new one); tpuesto changes one. Both
// keep the workstation's branch, so that no workstation is left without one.
void declareWorkstation(const QString& program, const QString& display, const QString& caption,
                        int number, bool adding) {
    RecordDef d(program, display, caption, number);
    const int section = number * 10 + 1;
    if (adding)
        d.fixedMode(QStringLiteral("INS"));
    else
        d.args({QStringLiteral("LogiWkSt")});
    d.section(section, QStringLiteral("LOGIN"))
        .title(QStringLiteral(" Puestos "))
        .lookup(QStringLiteral("USUARI"), QStringLiteral("UsuaCod"), QStringLiteral("WkstUsua"),
                QStringLiteral("UsuaNom"), QStringLiteral("NomUsu"))
        .lookup(QStringLiteral("SUCU"), QStringLiteral("SucuCod"), QStringLiteral("SucuCod"),
                QStringLiteral("SucuNom"), QStringLiteral("SucuNom"))
        .keyRule([](RecordScreen& s) {
            if (!s[QStringLiteral("LogiWkSt")].text().isBlank()) return true;
            s.error(QStringLiteral("Debe Indicarse el Nombre del Puesto"));
            return false;
        })
        .loaded([](RecordScreen& s) { loadBranch(s); })
        .confirmRule([section](RecordScreen& s) { return writeBranch(s, section); });
    d.key(QStringLiteral("LogiWkSt"), txt(10), caps(10), QStringLiteral("Puesto")).upper();
    d.header();
    d.field(QStringLiteral("WkStDesc"), txt(30), chars(30), QStringLiteral("Descripción"));
    d.field(QStringLiteral("WkstUsua"), num(), Mask(QStringLiteral("999")),
            QStringLiteral("Usuario"))
        .picker(QStringLiteral("wselusua"))
        .check([](Screen& s) {
            auto& r = static_cast<RecordScreen&>(s);
            r[QStringLiteral("NomUsu")] = Value(Text(10));
            r.lookup(QStringLiteral("NomUsu"));
            return true;
        });
    d.readout(QStringLiteral("NomUsu"), txt(10), chars(10)).upper();
    d.field(QStringLiteral("SucuCod"), num(), Mask(QStringLiteral("999")),
            QStringLiteral("Sucursal"))
        .start(Value(1))
        .picker(QStringLiteral("wselsucu"))
        .check([](Screen& s) {
            auto& r = static_cast<RecordScreen&>(s);
            r[QStringLiteral("SucuNom")] = Value(Text(25));
            if (r.lookup(QStringLiteral("SucuNom"))) return true;
            r.error(QStringLiteral("No existe la Sucursal %1")
                        .arg(r[QStringLiteral("SucuCod")].toInt()));
            return false;
        });
    d.readout(QStringLiteral("SucuNom"), txt(25), chars(25));
    d.prompt(QStringLiteral("WkstUsua"));
    d.prompt(QStringLiteral("SucuCod"));
    d.confirmField();
    registerRecord(d);
}

// A menu with its options: deleting either takes the rights and favourites
// on what it deletes along.
bool dropRightsOf(RecordScreen& s, int section, bool wholeMenu) {
    if (s.sectionMode(section) != QLatin1String("DLT")) return true;
    for (const char* table : {"RIGHTS", "VUKFAV"}) {
        const QString t = QString::fromLatin1(table);
        const QString sql =
            wholeMenu
                ? QStringLiteral("DELETE FROM [%1] WHERE [MenuCod] = ?").arg(t)
                : QStringLiteral("DELETE FROM [%1] WHERE [MenuCod] = ? AND [MenuOpt] = ?").arg(t);
        auto& st = db().prepare(QStringLiteral("admin_drop_%1_%2").arg(t).arg(wholeMenu), sql);
        st.bind(0, Value(s[QStringLiteral("MenuCod")].toInt()));
        if (!wholeMenu) st.bind(1, Value(s[QStringLiteral("MenuOpt")].toInt()));
        if (!run(st, s)) return false;
    }
    return true;
}

void declareMenu(const QString& program, const QString& display, const QString& caption, int number,
                 bool adding) {
    RecordDef d(program, display, caption, number);
    const int top = number * 10 + 1, options = number * 10 + 2;
    if (adding)
        d.fixedMode(QStringLiteral("INS"));
    else
        d.args({QStringLiteral("MenuCod")});
    d.section(top, QStringLiteral("VUKMEN"))
        .title(QStringLiteral(" Menús "))
        .keyPicker(QStringLiteral("wselmenu"))
        .cascade()
        .confirmRule([top](RecordScreen& s) { return dropRightsOf(s, top, true); });
    d.key(QStringLiteral("MenuCod"), num(), Mask(QStringLiteral("9999")), QStringLiteral("Menú"));
    d.header();
    d.field(QStringLiteral("MenuNom"), txt(30), chars(30), QStringLiteral("Nombre"));
    d.confirmField();
    d.section(options, QStringLiteral("OPCION"), top)
        .title(QStringLiteral(" Opciones "))
        .heading(QStringLiteral("Opciones del Menú"))
        .confirmRule([options](RecordScreen& s) { return dropRightsOf(s, options, false); });
    d.key(QStringLiteral("MenuOpt"), num(), Mask(QStringLiteral("99")), QStringLiteral("Opción"));
    d.field(QStringLiteral("MenuOptNom"), txt(30), chars(30), QStringLiteral("Descripción"));
    d.field(QStringLiteral("MenuOptPrg"), txt(10), chars(10), QStringLiteral("Programa"));
    d.field(QStringLiteral("MenuOptHlp"), txt(70), chars(70), QStringLiteral("Ayuda"));
    registerRecord(d);
}

}  // namespace

void registerRecords() {
    declareTusuari();
    declareWorkstation(QStringLiteral("tlogin"), QStringLiteral("TLogin"),
                       QStringLiteral("Ingreso de Puestos"), 7102, true);
    declareWorkstation(QStringLiteral("tpuesto"), QStringLiteral("TPuesto"),
                       QStringLiteral("Modificación de Puestos"), 7103, false);
    declareMenu(QStringLiteral("tmenus2"), QStringLiteral("TMenus2"),
                QStringLiteral("Ingreso de Menús"), 7104, true);
    declareMenu(QStringLiteral("tmenus3"), QStringLiteral("TMenus3"),
                QStringLiteral("Modificación de Menús"), 7105, false);
}

}  // namespace vuk::admin
