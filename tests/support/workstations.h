#pragma once
// Two workstations in one test: a second connection to the test's database
// (testdb.h's openAgain) acts while the context names it.

#include "data/database.h"
#include "framework/core/context.h"

namespace vuk::test {

// `fn` run as the other workstation: the context's database is `other`
// while it runs and `back` again after. What `fn` answers.
template <class Fn>
auto asWorkstation(data::Database& other, data::Database& back, Fn fn) {
    Context::instance().setDb(&other);
    auto r = fn(other);
    Context::instance().setDb(&back);
    return r;
}

}  // namespace vuk::test
