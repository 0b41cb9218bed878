// Feeds arbitrary bytes to the menu definition loader: the tokenizer must
// end on any input, and every option the loader stores carries exactly one
// right of the supervisor (an option that failed carries none).

#include <QCoreApplication>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "admin/admin.h"
#include "admin/menuload.h"
#include "data/database.h"
#include "data/schema.h"
#include "framework/core/context.h"

namespace {

// Kept to the end of the process on purpose: destroying them after Qt's
// own statics at exit would touch what is gone.
QCoreApplication* g_app = nullptr;
QTemporaryDir* g_dir = nullptr;
vuk::data::Database* g_db = nullptr;

int64_t count(const char* sql) {
    auto& st = g_db->prepare(QString::fromLatin1(sql), QString::fromLatin1(sql));
    const int64_t n = st.fetchFirst() == vuk::data::kRow ? st.integer(0) : -1;
    st.close();
    return n;
}

void check(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "menu_fuzzer: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    g_app = new QCoreApplication(*argc, *argv);
    g_dir = new QTemporaryDir();
    QString error;
    const QString url = QStringLiteral("sqlite:") + g_dir->filePath(QStringLiteral("fuzz.db"));
    g_db = vuk::data::Database::open(url, &error).release();
    check(g_db != nullptr, "no database");
    vuk::Context::instance().setDb(g_db);
    vuk::register_admin();
    check(vuk::data::ensureSchema(*g_db).isEmpty(), "no schema");
    for (const char* t : {"DELETE FROM RIGHTS", "DELETE FROM OPCION", "DELETE FROM VUKMEN"})
        g_db->prepare(QString::fromLatin1(t), QString::fromLatin1(t)).execute();
    g_db->commit();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));

    // The tokenizer moves forward on every token and ends.
    vuk::admin::Tokenizer t(QString::fromUtf8(bytes));
    qsizetype tokens = 0;
    while (t.hasMoreTokens()) {
        const int kind = t.nextToken();
        check(kind == vuk::admin::Tokenizer::Text || kind == vuk::admin::Tokenizer::Number,
              "a token without a kind");
        check(++tokens <= qsizetype(size), "more tokens than bytes");
    }

    // One run of the loader, rolled back so that every input starts empty.
    g_db->begin();
    const vuk::admin::LoadResult r = vuk::admin::loadMenuText(*g_db, bytes);
    const int64_t options = count("SELECT count(*) FROM OPCION");
    const int64_t rights = count("SELECT count(*) FROM RIGHTS");
    const int64_t orphans = count(
        "SELECT count(*) FROM RIGHTS r WHERE NOT EXISTS (SELECT o.MenuCod FROM OPCION o WHERE "
        "o.MenuCod = r.MenuCod AND o.MenuOpt = r.MenuOpt)");
    g_db->rollback();
    check(options == r.options, "options stored differ from those counted");
    check(rights == r.rights && rights == options, "an option without its right");
    check(orphans == 0, "a right without its option");
    return 0;
}
