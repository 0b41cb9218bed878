// Several workstations saving and posting invoices at the same moment, each
// a process with its own connection: none is refused for a number series or
// an entry series held for a moment by another, no number is drawn twice and
// every entry balances.

#include <QProcess>
#include <memory>

#include "tests/docs/fixture.h"

namespace vuk::docs::test {

class WorkstationsTest : public DocsTest, public ::testing::WithParamInterface<int> {
  protected:
    int scalarRaw(const QString& sql) {
        std::vector<QStringList> rows;
        EXPECT_TRUE(db->queryRaw(sql, &rows)) << db->lastError().toStdString();
        return rows.empty() ? -1 : rows.front().value(0).toInt();
    }
};

TEST_P(WorkstationsTest, SavingAndPostingAtOnceRefusesNothing) {
    VUK_SKIP_WITHOUT_ENGINE();
    const int workstations = GetParam();
    // SQLite, one writer at a time for the whole file, with fewer documents.
    const int each = vuk::test::usingPg() ? 200 : 50;
    std::vector<std::unique_ptr<QProcess>> running;
    for (int k = 0; k < workstations; ++k) {
        auto p = std::make_unique<QProcess>();
        p->setProcessChannelMode(QProcess::MergedChannels);
        p->start(QStringLiteral(VUK_DOCS_WORKSTATION), {url, QString::number(each)});
        ASSERT_TRUE(p->waitForStarted()) << p->errorString().toStdString();
        running.push_back(std::move(p));
    }
    for (auto& p : running) {
        ASSERT_TRUE(p->waitForFinished(300000));
        const QString said = QString::fromUtf8(p->readAll());
        EXPECT_EQ(p->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p->exitCode(), 0) << said.toStdString();
    }
    const int total = workstations * each;
    EXPECT_EQ(scalarRaw("SELECT count(*) FROM DOCUME WHERE DocuTip = 'FC'"), total);
    // Numbers one after the other, none twice (the key would refuse a
    // second; a gap would mean a drawn number lost).
    EXPECT_EQ(scalarRaw("SELECT max(DocuNro) FROM DOCUME WHERE DocuTip = 'FC'"), total);
    EXPECT_EQ(scalarRaw("SELECT count(*) FROM CABAST"), total);
    EXPECT_EQ(scalarRaw("SELECT count(DISTINCT DocuNAsie) FROM DOCUME WHERE DocuTip = 'FC' AND "
                        "DocuNAsie > 0"),
              total);
    EXPECT_EQ(scalarRaw("SELECT count(*) FROM (SELECT Nro_asient FROM LINAST GROUP BY Nro_asient "
                        "HAVING sum(LAsiDebe) <> sum(LAsiHaber) OR count(*) < 2) x"),
              0);
    EXPECT_EQ(scalarRaw("SELECT count(*) FROM CABAST c WHERE c.Tmn_debe <> (SELECT sum(l.LAsiDebe) "
                        "FROM LINAST l WHERE l.Nro_asient = c.Nro_asient)"),
              0);
}

INSTANTIATE_TEST_SUITE_P(TwoAndFour, WorkstationsTest, ::testing::Values(2, 4),
                         [](const auto& info) {
                             return std::to_string(info.param) + "Workstations";
                         });

}  // namespace vuk::docs::test
