#pragma once

namespace vuk {

// Customs-agency folders: the agency's folders of one broker, worked through
// the agency folder's own programs.
void register_agency();

}  // namespace vuk
