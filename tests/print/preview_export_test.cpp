// The preview's Exportar asks the export file dialog each time and writes
// the format the dialog hands back, also after a text export.

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "framework/core/registry.h"
#include "framework/core/services.h"
#include "framework/output/output.h"
#include "framework/output/report.h"
#include "tests/print/app.h"

namespace vuk {
namespace {

TEST(PreviewExport, TakesTheFormatTheDialogGivesBack) {
    vuk::test::printApp();
    ScriptedServices svc;
    setServices(&svc);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    setExportDirectory(dir.path());
    struct Answer {
        QString name, format;
    };
    const Answer answers[] = {{"paises.txt", "TXT"}, {"paises.csv", "CSV"}, {"paises", "PDF"}};
    std::vector<QString> handedIn;
    size_t next = 0;
    auto& reg = Registry::instance();
    reg.intercept("wexpxls", [&](Args& a) {
        handedIn.push_back(a[1].str());
        a[0] = Value(Text(40, answers[next].name));
        a[1] = Value(Text(3, answers[next].format));
        ++next;
    });
    Report r("Paises");
    r.rows(std::vector<report::Row>{{Value(Text(20, u"URUGUAY"))}}, {"nom"});
    r.column("Nombre", 20, "", 0);
    setPreviewHook([](Preview& p) {
        for (int i = 0; i < 3; ++i) EXPECT_TRUE(p.exportTo(Output(Output::Kind::AskFile)).ok);
    });
    EXPECT_TRUE(r.run(Output::screen()).ok);
    setPreviewHook({});
    reg.clearIntercepts();
    setServices(nullptr);

    // The kept "TXT" is not handed in again as the literal form, which would
    // leave the format unchangeable; "CSV" is.
    ASSERT_EQ(handedIn.size(), 3u);
    EXPECT_EQ(handedIn[0], "");
    EXPECT_EQ(handedIn[1], "");
    EXPECT_EQ(handedIn[2], "CSV");
    QFile txt(dir.filePath("paises.txt")), csv(dir.filePath("paises.csv")),
        pdf(dir.filePath("paises.pdf"));
    ASSERT_TRUE(txt.open(QIODevice::ReadOnly));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(csv.readAll().contains("URUGUAY"));
    EXPECT_TRUE(pdf.readAll().startsWith("%PDF"));
}

}  // namespace
}  // namespace vuk
