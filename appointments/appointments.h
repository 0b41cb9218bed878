#pragma once
// The clinic's appointment desk: doctors' appointments and health-card
// appointments, both reservations of one table, and the day screens over them.

namespace vuk {
void register_appointments();
}
