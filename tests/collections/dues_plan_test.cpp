// The collection console's open due dates of one customer among a hundred
// thousand: the read goes on to its end, so it is planned for all its rows,
// through the customer's documents, never by walking every customer's due
// dates in the order of the due dates' index; the plan shown is the one
// that runs.

#include <gtest/gtest.h>

#include "collections/dues.h"
#include "tests/collections/fixture.h"

namespace vuk::collections::test {
namespace {

constexpr int kDues = 100'000;
constexpr int kBusy = 2'000;  // the documents of customer 7, one due date each

class DuesPlanTest : public vuk::test::Arranged<CollectionsTest> {
  protected:
    void arrange() override {
        const data::Engine e = db->engine();
        // Document i: every fiftieth customer 7's, the others one of a
        // thousand customers'; pesos, issued and due on one of 300 days;
        // 100.00 of its own.
        const QString day = vuk::test::dayAfter(e, Date(2026, 1, 1), QStringLiteral("i % 300"));
        ASSERT_TRUE(db->execRaw(vuk::test::insertRows(
            e,
            QStringLiteral("INSERT INTO DOCUME (DocuTip, DocuNro, Nro_deudor, DocuMoneda, "
                           "DocuStatus, DocuFchEmi) SELECT 'FCRED', i, CASE WHEN i % 50 = 0 THEN "
                           "7 ELSE 100 + i % 1000 END, 1, 1, %1")
                .arg(day),
            kDues)))
            << db->lastError().toStdString();
        ASSERT_TRUE(db->execRaw(vuk::test::insertRows(
            e,
            QStringLiteral("INSERT INTO VENCIM (DocuTip, DocuNro, DocuFchVto, VencTipo, "
                           "DocuMonto) SELECT 'FCRED', i, %1, 'CR', 100")
                .arg(day),
            kDues)))
            << db->lastError().toStdString();
        ASSERT_TRUE(db->execRaw("ANALYZE")) << db->lastError().toStdString();
    }
};

TEST_F(DuesPlanTest, OneCustomersOpenDueDatesAreReadThroughHisDocuments) {
    QString error;
    const std::vector<OpenDue> dues = openDueDates(*db, 7, 1, Date(2026, 12, 31), &error);
    ASSERT_EQ(error, QString());
    // Documents 50, 100, ... 100000: 100.00 each, none paid.
    ASSERT_EQ(dues.size(), size_t(kBusy));
    EXPECT_EQ(dues.front().open(), n("100.00"));
    for (size_t k = 1; k < dues.size(); ++k) EXPECT_LE(dues[k - 1].due, dues[k].due);

    data::Statement* st = db->find(QString::fromLatin1(kOpenDuesName));
    ASSERT_NE(st, nullptr);
    EXPECT_TRUE(st->readsToEnd());
    EXPECT_TRUE(st->wasReadToEnd());
    const QString plan = st->plan().join('\n');
    ASSERT_FALSE(plan.isEmpty()) << st->lastError().toStdString();
    if (db->engine() == data::Engine::PostgreSQL) {
        EXPECT_FALSE(plan.contains("vencim_vto", Qt::CaseInsensitive)) << plan.toStdString();
        EXPECT_TRUE(plan.contains("docume_cli", Qt::CaseInsensitive)) << plan.toStdString();
    } else {
        EXPECT_TRUE(plan.contains("DOCUME_CLI", Qt::CaseInsensitive)) << plan.toStdString();
    }
}

}  // namespace
}  // namespace vuk::collections::test
