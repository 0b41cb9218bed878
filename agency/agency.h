#pragma once
// The customs agency: the console over the folders of one gestoria type, the
// agency folders by customer and by supplier, the brokers and the agency's
// own rows of a folder (payments, observations, history, authorisation).

namespace vuk {
void register_agency();
}
