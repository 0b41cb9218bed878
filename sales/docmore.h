#pragma once
// What the history, explorer and editing programs of a document share: the
// stored header and the documents related to it.

#include <QString>
#include <vector>

#include "data/database.h"
#include "documents/applications.h"
#include "values/values.h"
#include "sales/document.h"

namespace vuk::sales::more {

// A document related to another, and what a relation's kind reads as
// (documents/applications.h).
using documents::kindText;
using documents::Relation;

// tkvencim, tmodpafe, tvlines, pajust and wvmemo.
void registerEditors();

}  // namespace vuk::sales::more
