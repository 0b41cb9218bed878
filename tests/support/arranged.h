#pragma once
// A fixture whose own set-up runs only once its base's has: the base opens
// the database and the program, and `arrange()` adds what the fixture's tests
// stand on. A base that skipped the test or failed leaves `arrange()` unrun,
// so no fixture repeats the guard.
//
//   class ListsTest : public vuk::test::Arranged<CashTest> {
//     protected:
//       void arrange() override { entry(1, kToday, 1, kAna.code, 2, "Caja"); }
//   };
//
// A fixture derived from an arranged one overrides `arrange()` again and
// calls its base's first.

#include <gtest/gtest.h>

namespace vuk::test {

template <class Base>
class Arranged : public Base {
  protected:
    void SetUp() final {
        Base::SetUp();
        if (this->IsSkipped() || this->HasFatalFailure() || !this->db) return;
        arrange();
    }
    virtual void arrange() = 0;
};

}  // namespace vuk::test
