#include "data/schema.h"
#include "reports/accounting/parts.h"

namespace vuk::accounting {

using namespace data;

void registerTables() {
    Catalogue& cat = Catalogue::instance();
    // The daily reports made for the tax authority, one per date: the
    // sequence of the last one made that day (1 up), its file, its state
    // ("G" made and not yet accepted, "A" accepted, "R" rejected) and the
    // authority's reason and id.
    cat.add(table("CFEREP",
                  {date("CRepFch"), smallint("CRepSec", 4), text("CRepArch", 100),
                   text("CRepEstado", 1), text("CRepMotivo", 200), text("CRepIdDgi", 20)},
                  {"CRepFch"}));
}

}  // namespace vuk::accounting
