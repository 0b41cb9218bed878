#pragma once
// What the agency's files share.

namespace vuk::agency {

void registerBrokerFolders();

}  // namespace vuk::agency
