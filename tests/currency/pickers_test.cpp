// The currency, zone and printer pickers: the chosen row comes back in the
// caller's variable; leaving without a choice gives back what was handed.

#include "tests/currency/currency_fixture.h"

namespace vuk::ui::test {
namespace {

class Pickers : public CurrencyTest {
  protected:
    Value pick(const QString& program, const Value& handed, std::function<void(Driver&)> script) {
        host.script(program, std::move(script));
        Value v = handed;
        EXPECT_TRUE(vuk::call(program, {v}));
        return v;
    }
};

TEST_F(Pickers, ChooseOrLeaveACurrencyAZoneAPrinter) {
    exec("INSERT INTO ZONAS (ZonaCod, ZonaDesc) VALUES ('NO', 'NORTE'), ('SU', 'SUR')");
    exec(
        "INSERT INTO IMPRES (ImprCod, ImprComCap, ImprNombre, ImprSerie, ImprFanfol, ImprEmulaX) "
        "VALUES (4, 'PDF', 'CAJA', '', 0, ''), (9, 'PDF', 'DEPOSITO', '', 0, '')");
    struct Case {
        const char* program;
        Value handed;
        int row;  // -1: left with Esc
        Value back;
    };
    const Case cases[] = {
        {"wselmone", Value(0), 1, Value(2)},          {"wselmone", Value(2), -1, Value(2)},
        {"wselzona", Value(Text(4)), 1, Value("SU")}, {"wselzona", Value("NO"), -1, Value("NO")},
        {"wselimpr", Value(0), 1, Value(9)},          {"wselimpr", Value(4), -1, Value(4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.program) + " row " + std::to_string(c.row));
        const int row = c.row;
        const Value back = pick(c.program, c.handed, [row](Driver& d) {
            if (row < 0)
                d.close();
            else
                d.row(row).enter();
        });
        EXPECT_EQ(back.str(), c.back.str());
    }
}

}  // namespace
}  // namespace vuk::ui::test
