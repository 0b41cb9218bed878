#pragma once
// What the sales and delivery reference tables' files share.

#include "framework/frames/record.h"
#include "values/values.h"

namespace vuk::salesref {

void registerDelivery();
void registerRanges();
void registerDirectory();  // winfagde, ragclinu, ragcli, pexagcl
void registerCollectors();
void registerBranches();

// The record screens' common checks: a description not blank, the top
// section's key above 0.
bool described(ui::Screen& s, const QString& var);
ui::RecordCheck codeRequired();
// A report's footer: who issued it.
QString issuedBy();

// A delivery hour as hours.minutes: hours 0-23 and minutes .00-.59.
bool validHour(const Num& n);

}  // namespace vuk::salesref
