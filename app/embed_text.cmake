# Writes the text of INPUT into OUTPUT as the C++ function
# psr::app::BuiltInPartsLibraryText(), a raw string cut into pieces that stay
# below the compilers' limit for one string literal.
file(READ ${INPUT} text)
string(LENGTH "${text}" length)
set(piece 4000)
set(body "")
set(offset 0)
while(offset LESS length)
  string(SUBSTRING "${text}" ${offset} ${piece} part)
  string(APPEND body "R\"psr_parts(${part})psr_parts\"\n")
  math(EXPR offset "${offset} + ${piece}")
endwhile()
file(WRITE ${OUTPUT}
  "// Generated from data/parts_library.json; do not edit.\n"
  "#include <string_view>\n\n"
  "namespace psr::app {\n"
  "std::string_view BuiltInPartsLibraryText() {\n"
  "  static constexpr char kText[] =\n${body};\n"
  "  return {kText, sizeof kText - 1};\n"
  "}\n"
  "}  // namespace psr::app\n")
