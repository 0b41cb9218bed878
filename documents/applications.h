#pragma once
// Applying an amount of one document (a payment, a credit note) to the due
// dates of another, and the documents related to one: what the sales and
// purchase writers and their history programs share. The rows themselves
// are each subsystem's.

#include <QString>
#include <map>
#include <tuple>
#include <vector>

#include "values/values.h"

namespace vuk::documents {

// A due date with what is still open on it.
struct OpenDue {
    Date date;
    Num open = Num::fromRaw(0, 2);
};
// What an application takes from one due date.
struct Applied {
    Date date;
    Num amount = Num::fromRaw(0, 2);
};
// Up to `amount` taken from the due dates in the order given (oldest
// first), each at most what is open on it; due dates with nothing open are
// passed over.
std::vector<Applied> allocate(const Num& amount, const std::vector<OpenDue>& dues);
// The sum of what was taken.
Num sum(const std::vector<Applied>& parts);

// A document related to another: one it affects or that affects it, with
// what was applied between the two.
struct Relation {
    enum Kind { Affects, AffectedBy } kind = Affects;
    QString tip;
    int nro = 0;
    Date emi;
    int status = 0;
    Num total = Num::fromRaw(0, 2);
    Num applied = Num::fromRaw(0, 2);  // positive: the amount that changed hands
};
QString kindText(Relation::Kind k);

// The related documents as they are found: each once per kind, what was
// applied between them summed, blank types and number 0 left out.
class RelationSet {
  public:
    void add(Relation::Kind k, const QString& tip, int nro,
             const Num& applied = Num::fromRaw(0, 2));
    // By kind, then type and number; emi, status and total are the caller's.
    std::vector<Relation> list() const;

  private:
    std::map<std::tuple<int, QString, int>, Num> found_;
};

}  // namespace vuk::documents
