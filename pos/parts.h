#pragma once
// What the point of sale's files share.

namespace vuk::pos {

void registerPromotions();
void registerDialogs();
void registerReports();

}  // namespace vuk::pos
