// The built transformer as a MAS document (the Magnetic Agnostic Structure,
// OpenMagnetics' open schema of magnetic components, Apache License 2.0),
// which the field's open tools read for loss maps, field plots and winding
// editors: its inputs (mas_inputs.hpp), its magnetic (mas_magnetic.hpp) and
// the outputs the build computed. Written to a text here; psr-calc's
// --save-mas and the page's "Save as MAS" write it to a file.
#pragma once

#include <string>

#include "fields.hpp"
#include "result.hpp"
#include "session.hpp"

namespace psr::app {

// The document of the last build of the words, on the fields after them, as
// indented JSON in SI units with every figure a number written by
// FloatToStr. One output, at the build's point (the CC point at low line):
// the core loss, the winding loss with each winding's DC part and
// resistance, the hot spot, the inductance the gap gives with its
// reluctances. Or why none can be written: no build asked for, a build that
// made nothing, an operating point that cannot be worked out.
Result<std::string> MasDocument(const FieldSet& fields, const Reports& reports);

}  // namespace psr::app
