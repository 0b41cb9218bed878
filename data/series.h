#pragma once
// Number series: the last number drawn, kept in one row of a table, for the
// documents it numbers. A number is drawn in a short transaction of its own
// (Database::ownTransaction), never one that waits while a clerk types: the
// row is read under a lock that waits at most kLockWaitMs, made when missing
// (starting after the highest number stored), and the numbers that
// documents entered by other means took are passed over. A number drawn for
// a record screen's transaction that is then rolled back is given back
// while it is still the series' last; otherwise it stays a gap.

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "values/values.h"

namespace vuk::data {

class Database;

struct Series {
    QString name;   // the prefix of its statements' names ("docs_series")
    QString table;  // the table of the series' rows ("NUMDOC")
    QString last;   // the column of the last number ("NDocUlt")
    std::vector<std::pair<QString, Value>> key;  // the row's key columns and values
    // The numbered documents ("DOCUME", its number "DocuNro", the columns
    // and values that name the series there); none: the series numbers no
    // table of its own.
    QString documents;
    QString number;
    std::vector<std::pair<QString, Value>> documentKey;
    // Every number drawn is above the highest stored (numbers loaded from
    // elsewhere), rather than only past the ones taken.
    bool aboveHighest = false;
    // Makes the missing row holding `start` as its last number: kRow,
    // kDuplicate (another workstation made it meanwhile), or a failure with
    // *error. None: the key and the start are inserted.
    std::function<int(Database&, int64_t start, QString* error)> make;
};

// The next number; 0, with *error, when none could be drawn.
int draw(Database& db, const Series& s, QString* error);

}  // namespace vuk::data
