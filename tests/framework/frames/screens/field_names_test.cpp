// A field whose name differs from a session-header field only in case keeps
// its own value: "UsuaNom" (a filter) is not the header's "Usuanom".

#include "tests/framework/frames/screens/fixture.h"

namespace vuk::ui::test {

TEST_F(ListTest, FieldNamesDifferingOnlyInCaseStayApart) {
    if (!db) return;
    ListDef d = fixtureDef("wtstcase");
    d.filter("UsuaNom", txt(10), caps(10), QStringLiteral("Usuario : :"));
    Driver s = open(d);
    ASSERT_TRUE(s.open());
    EXPECT_EQ(s.text("Usuanom"), "MARIA");
    s.type("UsuaNom", "ANA");
    // Each spelling asked again finds what it found the first time.
    for (int again = 0; again < 2; ++again) {
        EXPECT_EQ(s.text("UsuaNom"), "ANA");
        EXPECT_EQ(s.text("Usuanom"), "MARIA");
        EXPECT_EQ(s.text("USUANOM"), "MARIA");  // the first of either, as before
    }
}

}  // namespace vuk::ui::test
