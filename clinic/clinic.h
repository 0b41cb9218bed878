#pragma once
// The clinic: a patient's annotations, medication-repetition cards and their
// reports, the patient's account holders and medical certificates.

namespace vuk {
void register_clinic();
}
