// The three operations of the calculator's buttons, on a field set.
#pragma once

#include "fields.hpp"

namespace psr {

// The design calculation: twelve steps from the specification to the
// results panel. Ends silently at the first step that fails.
void RunDesign(FieldSet& fields);

// The verification of the chosen design: twelve steps into the
// verification panel. Ends silently at the first step that fails.
void RunVerification(FieldSet& fields);

// Writes "0" into the 28 fields of the input and results panels.
void Clear(FieldSet& fields);

}  // namespace psr
