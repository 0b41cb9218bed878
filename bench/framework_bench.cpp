// The frame and the data layer alone, over a table of their own of n rows
// (a code of 7 digits, a name of 30): a list screen's grid with the name
// filter blank (its 10,000 rows, the row limit) and with a prefix one name
// in n / 1000 carries (1,000 rows, through the name's index), and 10,000
// rows read through the data layer in blocks of 100.

#include "bench/harness.h"
#include "data/database.h"
#include "data/schema.h"
#include "framework/core/context.h"
#include "framework/frames/list.h"

namespace {

using namespace vuk;
using namespace vuk::bench;
using namespace vuk::ui;

constexpr int kNameWidth = 30;
const char* kSelect =
    "SELECT [BlsNom], [BlsCod] FROM [BENCHLST] WITH (NOLOCK) WHERE ([BlsCod] >= ?) AND "
    "([BlsNom] like ?) ORDER BY [BlsCod]";

void declareScreen() {
    static bool done = false;
    if (done) return;
    done = true;
    data::Catalogue::instance().add(data::table(
        "BENCHLST", {data::integer("BlsCod", 7), data::text("BlsNom", kNameWidth, true)},
        {"BlsCod"}));
    ListDef d("wbenchls", "WBenchLs", "Lista de Prueba", 1);
    d.header = Header::None;
    d.filter("Bencod", num(), Mask("9999999"), "Código >=");
    d.filter("Bennom", txt(kNameWidth), caps(kNameWidth), "Nombre : :");
    d.statement(kSelect, {Param::field("Bencod"), Param::prefix("Bennom", kNameWidth)});
    d.loadOnDemand();
    d.optionColumn();
    d.column(" Código ", "BlsCod", num(), Mask("9999999"));
    d.column(" Nombre ", "BlsNom", txt(kNameWidth), chars(kNameWidth));
    registerList(d);
}

// Names "AB..." for one row in n / 1000, else of other first letters.
Fill names(long n) {
    Fill f;
    f.add(
        rows("benchlst", "c", 1000000, 1000000 + n - 1,
             {{"blscod", "c"},
              {"blsnom", "CASE WHEN c % " + bench::num(n / 1000) +
                             " = 0 THEN 'AB' ELSE 'XY' END || 'IENTE ' || c || ' DE LA LISTA'"}}));
    return f;
}

// 10,000 rows from the middle of the table through the data layer, each
// row's code into an int64 and its name into a QString, in blocks of 100.
int dataLayerRead() {
    data::Statement& s = db().prepare("bench.read", kSelect);
    s.setFetchSize(100);
    s.bind(0, Value(1000000)).bind(1, Value(Text(kNameWidth, QString(kNameWidth, u'%'))));
    int64_t sum = 0;
    qsizetype chars = 0;
    int n = 0;
    for (int r = s.fetchFirst(); r == data::kRow && n < 10000; r = s.fetchNext(), ++n) {
        chars += s.str(0).size();
        sum += s.integer(1);
    }
    s.close();
    volatile int64_t keep = sum + chars;
    (void)keep;
    return n;
}

const char* kRawList = "SELECT blsnom, blscod FROM benchlst WHERE blscod >= 0 ";

const bool kDeclared = declare({
    .name = "framework",
    .fill = names,
    .cases =
        {
            {.name = "list screen",
             .rows = kRowLimit,
             .open = opens("wbenchls"),
             .statements = {"wbenchls"},
             .raw = {{std::string(kRawList) + "ORDER BY blscod LIMIT 10000"}},
             .over = {{"a new session's first statements", "", "first open"}}},
            {.name = "list screen by name",
             .rows = 1000,
             .open = opens("wbenchls", {{"Bennom", "AB"}}),
             .statements = {"wbenchls"},
             .raw = {{std::string(kRawList) +
                          "AND blsnom COLLATE VUKCI >= 'AB' AND blsnom COLLATE VUKCI < 'AC' ORDER "
                          "BY blscod",
                      {},
                      std::string(kRawList) + "AND upper(blsnom) LIKE 'AB%' ORDER BY blscod"}},
             .over = {{"the list's load of its first rows as the code filter is left, before the "
                       "name is typed",
                       "", "first open"}}},
            {.name = "data layer read",
             .kind = Kind::Report,
             .rows = 10000,
             .run = dataLayerRead,
             .statements = {"bench.read"},
             .raw = {{"SELECT blsnom, blscod FROM benchlst WHERE blscod >= ? ORDER BY blscod LIMIT "
                      "10000",
                      {Bound::integer(1000000)}}},
             .over = {{"10,000 rows read through a cursor in blocks growing to 2,000, about ten "
                       "round trips against the raw side's one",
                       "postgresql", "reload"}}},
        },
    .before = declareScreen,
});

}  // namespace
