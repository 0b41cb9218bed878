// The piece-work day and a patient's annotations read through their indexes
// on either engine.

#include "tests/clinic/fixture.h"

namespace vuk::clinic::test {
namespace {

class PlansTest : public ClinicTest {};

TEST_F(PlansTest, TheDayListAndTheAnnotationsReadThroughTheirIndexes) {
    VUK_SKIP_WITHOUT_ENGINE();
    // Enough rows that a scan would lose.
    exec("INSERT INTO MEDICO (MediCod, MediNom) VALUES (1, 'A')");
    for (int i = 0; i < 300; ++i) {
        exec(
            "INSERT INTO FASON (Cod_per, FasonFch, FasonCant, FasonPre, FasonImp, FasonObs) "
            "VALUES (?, ?, 1, 1, 1, '')",
            {i % 30, Date(QDate(2026, 1, 1).addDays(i / 30))});
        addAnnotation(i, Date(QDate(2026, 1, 1).addDays(i % 40)), 1);
    }
    for (const char* p : {"wtrbfason", "wtrbhclin"}) {
        Driver d = Driver::launch(p);
        d.close();
    }
    const QString day =
        vuk::test::planOf(*db, "W14201", {"'2026-01-02'"}, {"seqscan", "bitmapscan"});
    EXPECT_TRUE(day.contains("fason_fch", Qt::CaseInsensitive)) << day.toStdString();
    const QString notes =
        vuk::test::planOf(*db, "W15101", {"12", "'1753-01-01'"}, {"seqscan", "bitmapscan", "sort"});
    EXPECT_TRUE(notes.contains("autoindex_hclini", Qt::CaseInsensitive) ||
                notes.contains("hclini_pkey", Qt::CaseInsensitive))
        << notes.toStdString();
    EXPECT_FALSE(notes.contains("TEMP B-TREE", Qt::CaseInsensitive)) << notes.toStdString();
}

}  // namespace
}  // namespace vuk::clinic::test
