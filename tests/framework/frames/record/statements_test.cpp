// The statements a record screen generates from its sections: names in
// sequence, command texts and parameters, prepared on the engine in use.

#include "tests/framework/frames/record/fixture.h"

namespace vuk::ui::test {
namespace {

using Catalogue = std::vector<std::pair<QString, QString>>;

const Catalogue& printers() {
    static const QString cols =
        "[ImprCod], [ImprComCap], [ImprNombre], [ImprSerie], [ImprFanfol], [ImprEmulaX]";
    static const Catalogue c{
        {"T01382", "SELECT " + cols + " FROM [IMPRES] WITH (UPDLOCK) WHERE [ImprCod] = ? "},
        {"T01383", "SELECT " + cols +
                       " FROM [IMPRES] WITH (NOLOCK) WHERE [ImprCod] >= ? ORDER BY [ImprCod] "},
        {"T01384", "INSERT INTO [IMPRES] (" + cols + ") VALUES (?, ?, ?, ?, ?, ?)"},
        {"T01385",
         "UPDATE [IMPRES] SET [ImprComCap]=?, [ImprNombre]=?, [ImprSerie]=?, "
         "[ImprFanfol]=?, [ImprEmulaX]=?  WHERE [ImprCod] = ?"},
        {"T01386", "DELETE FROM [IMPRES]  WHERE [ImprCod] = ?"},
        {"T01387",
         "SELECT [Global], [SisCod], [SucuCod] FROM [SISUC] WITH (NOLOCK) WHERE "
         "[ImprCod] = ? "},
        {"T01388",
         "SELECT [VDTiTip], [SucuCod] FROM [VTSUC] WITH (NOLOCK) WHERE [VDTiImprEl] = ? "},
        {"T01389",
         "SELECT [VDTiTip], [SucuCod] FROM [VTSUC] WITH (NOLOCK) WHERE [VDTiImprPa] = ? "},
        {"T013810",
         "SELECT [VDTiTip], [SucuCod] FROM [VTSUC] WITH (NOLOCK) WHERE [VDTiImprDi] = ? "},
        {"T013811",
         "SELECT [VDTiTip], [SucuCod] FROM [VTSUC] WITH (NOLOCK) WHERE [VDTiImprRe] = ? "},
        {"T013812",
         "SELECT [RasiTip], [SucuCod] FROM [RASISU] WITH (NOLOCK) WHERE [RasiImprDi] = ? "},
        {"T013813",
         "SELECT [RasiTip], [SucuCod] FROM [RASISU] WITH (NOLOCK) WHERE [RasiImprRe] = ? "},
        {"T013814",
         "SELECT [CDocuTip], [SucuCod] FROM [CDSUC] WITH (NOLOCK) WHERE [CDocuImprD] = ? "},
        {"T013815", "SELECT " + cols + " FROM [IMPRES] WITH (NOLOCK) WHERE [ImprCod] = ? "},
    };
    return c;
}

const Catalogue& systems() {
    static const QString uc = "[Global], [SisCod], [SucuCod], [Cod_deposi], [ImprCod]";
    static const QString sc = "[Global], [SisCod], [SisActStoc]";
    static const QString ic = "[Global], [ImpComLimp], [Sisdiaspwd]";
    static const QString k3 = "[Global] = ? AND [SisCod] = ? AND [SucuCod] = ?";
    static const Catalogue c{
        {"T01482", "SELECT " + uc + " FROM [SISUC] WITH (UPDLOCK) WHERE " + k3 + " "},
        {"T01483", "SELECT [SucuNom] FROM [SUCU] WITH (NOLOCK) WHERE [SucuCod] = ? "},
        {"T01484", "SELECT [Des_deposi] FROM [DEPOSI] WITH (NOLOCK) WHERE [Cod_deposi] = ? "},
        {"T01485", "SELECT [ImprNombre] FROM [IMPRES] WITH (NOLOCK) WHERE [ImprCod] = ? "},
        {"T01486",
         "SELECT " + sc + " FROM [SISIMP] WITH (UPDLOCK) WHERE [Global] = ? AND [SisCod] = ? "},
        {"T01487", "SELECT " + ic + " FROM [IMPLIM] WITH (UPDLOCK) WHERE [Global] = ? "},
        {"T01488",
         "SELECT " + ic + " FROM [IMPLIM] WITH (NOLOCK) WHERE [Global] = 0 ORDER BY [Global] "},
        {"T01489", "INSERT INTO [IMPLIM] (" + ic + ") VALUES (?, ?, ?)"},
        {"T014810", "UPDATE [IMPLIM] SET [ImpComLimp]=?, [Sisdiaspwd]=?  WHERE [Global] = ?"},
        {"T014811", "DELETE FROM [IMPLIM]  WHERE [Global] = ?"},
        {"T014812", "SELECT " + sc +
                        " FROM [SISIMP] WITH (NOLOCK) WHERE [Global] = ? and [SisCod] >= ? "
                        "ORDER BY [Global], [SisCod] "},
        {"T014813", "INSERT INTO [SISIMP] (" + sc + ") VALUES (?, ?, ?)"},
        {"T014814", "UPDATE [SISIMP] SET [SisActStoc]=?  WHERE [Global] = ? AND [SisCod] = ?"},
        {"T014815", "DELETE FROM [SISIMP]  WHERE [Global] = ? AND [SisCod] = ?"},
        {"T014816", "SELECT " + uc +
                        " FROM [SISUC] WITH (NOLOCK) WHERE [Global] = ? and [SisCod] = ? and "
                        "[SucuCod] >= ? ORDER BY [Global], [SisCod], [SucuCod] "},
        {"T014817", "INSERT INTO [SISUC] (" + uc + ") VALUES (?, ?, ?, ?, ?)"},
        {"T014818", "UPDATE [SISUC] SET [Cod_deposi]=?, [ImprCod]=?  WHERE " + k3},
        {"T014819", "DELETE FROM [SISUC]  WHERE " + k3},
        {"T014820", "SELECT [Global], [SisCod] FROM [SISIMP] WITH (NOLOCK) WHERE [Global] = ? "},
        {"T014821",
         "SELECT [Global], [SisCod], [SucuCod] FROM [SISUC] WITH (NOLOCK) WHERE "
         "[Global] = ? AND [SisCod] = ? ORDER BY [Global], [SisCod], [SucuCod] "},
        {"T014822", "SELECT " + uc + " FROM [SISUC] WITH (NOLOCK) WHERE " + k3 + " "},
        {"T014823",
         "SELECT " + sc + " FROM [SISIMP] WITH (NOLOCK) WHERE [Global] = ? AND [SisCod] = ? "},
        {"T014824", "SELECT " + ic + " FROM [IMPLIM] WITH (NOLOCK) WHERE [Global] = ? "},
    };
    return c;
}

TEST_F(RecordTest, StatementsAreGeneratedFromTheSectionsAndPrepareOnTheEngine) {
    const std::pair<const char*, const Catalogue*> screens[] = {{"timpres", &printers()},
                                                                {"tsisimp", &systems()}};
    for (const auto& [program, expected] : screens) {
        SCOPED_TRACE(program);
        Driver d = Driver::launch(program);
        ASSERT_TRUE(d.open());
        const auto got = d.record().statements();
        ASSERT_EQ(got.size(), expected->size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].first, (*expected)[i].first);
            EXPECT_EQ(got[i].second, (*expected)[i].second) << got[i].first.toStdString();
            auto& st = db->prepare(got[i].first, got[i].second);
            EXPECT_TRUE(st.lastError().isEmpty()) << st.lastError().toStdString();
        }
        d.screen().release();
    }
}

TEST_F(RecordTest, ASecondInstanceFindsItsStatementsPrepared) {
    printer(3, "TRES");
    Driver d = Driver::launch("timpres");
    d.type("ImprCod", "3").tab();
    ASSERT_TRUE(db->isPrepared("T01382"));
    data::Statement* keyRead = db->find("T01382");
    d.close();
    ASSERT_FALSE(d.open());
    Driver again = Driver::launch("timpres");
    again.type("ImprCod", "3").tab();
    EXPECT_EQ(db->find("T01382"), keyRead);
    EXPECT_EQ(again.text("ImprNombre"), "TRES");
}

}  // namespace
}  // namespace vuk::ui::test
