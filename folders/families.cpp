#include "folders/families.h"

#include "data/database.h"
#include "framework/core/context.h"
#include "framework/frames/screen.h"

namespace vuk::folders {

std::pair<QString, QString> familyRange(const QString& prefix) {
    const QString p = prefix.left(2).leftJustified(2, QLatin1Char(' '));
    return {p + QStringLiteral("  "), p + QStringLiteral("ZZ")};
}

QString familyCondition(const QString& prefix, const QString& alias) {
    const auto [low, high] = familyRange(prefix);
    return QStringLiteral("(%1[CarpTipo] >= '%2') AND (%1[CarpTipo] <= '%3')")
        .arg(alias, low, high);
}

FolderKind kindOf(const QString& type) {
    // The code as stored, four characters padded with blanks, looked at in
    // place: reports ask it of every folder they list.
    QChar code[4];
    for (int i = 0; i < 4; ++i) code[i] = i < type.size() ? type.at(i) : QLatin1Char(' ');
    const QStringView t(code, 4);
    static const std::pair<const char*, FolderKind> whole[] = {
        {"PRES", FolderKind::Quote}, {"ORDP", FolderKind::Ordp}, {"PINT", FolderKind::Pint},
        {"ORDT", FolderKind::Ordt},  {"PETE", FolderKind::Pete}, {"COAC", FolderKind::Coac},
    };
    for (const auto& [c, kind] : whole)
        if (t == QLatin1String(c)) return kind;
    const auto family = [&t](const char* prefix) { return t.left(2) == QLatin1String(prefix); };
    if (family(kImport)) return FolderKind::Import;
    if (family(kExport)) return FolderKind::Export;
    if (family(kAgency)) return FolderKind::Agency;
    return FolderKind::Other;
}

bool inFamily(const QString& type, const QString& prefix) {
    return type.size() >= 2 && prefix.size() >= 2 && type.left(2) == prefix.left(2);
}

const std::vector<std::pair<QString, QString>>& importStatuses() {
    static const std::vector<std::pair<QString, QString>> s{
        {"-2", "Borrador"}, {"0", "Pendiente"}, {"2", "Cerrada"}};
    return s;
}

const std::vector<std::pair<QString, QString>>& exportStatuses() {
    static const std::vector<std::pair<QString, QString>> s{
        {"0", "Pendiente"}, {"1", "Embarcada"}, {"2", "Cerrada"}};
    return s;
}

namespace {

QString textIn(const std::vector<std::pair<QString, QString>>& list, int status) {
    for (const auto& [v, t] : list)
        if (v.toInt() == status) return t;
    return {};
}

}  // namespace

QString importStatusText(int status) {
    return textIn(importStatuses(), status);
}

QString exportStatusText(int status) {
    return textIn(exportStatuses(), status);
}

QString statusTextOf(const QString& type, int status) {
    switch (kindOf(type)) {
        case FolderKind::Import:
            return importStatusText(status);
        case FolderKind::Export:
            return exportStatusText(status);
        default:
            return estadoText(status);
    }
}

int initialStatus(const QString& type) {
    switch (kindOf(type)) {
        case FolderKind::Import:
            return -2;
        case FolderKind::Quote:
            return -1;
        default:
            return 0;
    }
}

const std::vector<std::pair<QString, QString>>& statusQueryCodes() {
    static const std::vector<std::pair<QString, QString>> s{
        {"S", "Sin Confirmar"}, {"C", "Confrimadas"}, {"K", "Cerradas"}, {"T", "Todas"}};
    return s;
}

bool statusQueryAdmits(const QString& code, int status) {
    const QString c = code.trimmed().toUpper();
    if (c == QLatin1String("S")) return status == -1;
    if (c == QLatin1String("C")) return status > -1 && status < 2;
    if (c == QLatin1String("K")) return status == 2;
    return c == QLatin1String("T");
}

const std::vector<std::pair<QString, QString>>& estadoList() {
    static const std::vector<std::pair<QString, QString>> s{
        {"1", "Activo"},         {"2", "Baja"},           {"3", "Clearing"}, {"4", "1era Carta"},
        {"5", "Nuevo Clearing"}, {"6", "Pausa Interior"}, {"0", "Sin Datos"}};
    return s;
}

QString estadoText(int status) {
    return textIn(estadoList(), status);
}

QString firstTypeOfFamily(data::Database& db, const QString& statement, const QString& prefix) {
    data::Statement& st = db.prepare(
        statement,
        QStringLiteral("SELECT [CarpTipo] FROM [CARPTI] WITH (NOLOCK) ORDER BY [CarpTipo]"));
    // The folder types are few: read whole, in one round trip, up to the
    // family's first.
    QString found;
    for (int r = st.fetchFirst(); r == data::kRow; r = st.fetchNext()) {
        const QString type = st.text(0, 4).padded();
        if (inFamily(type, prefix)) {
            found = type;
            break;
        }
        if (ui::offerCancel()) break;
    }
    st.close();
    return found;
}

bool folderTypeExists(const QString& type) {
    auto& st = Context::instance().db().prepare(
        QStringLiteral("folders_type_known"),
        QStringLiteral("SELECT [CarpTipo] FROM [CARPTI] WITH (NOLOCK) WHERE ([CarpTipo] = ?) "));
    st.bind(0, Value(Text(4, type)));
    const bool found = st.fetchFirst() == data::kRow;
    st.close();
    return found;
}

}  // namespace vuk::folders
