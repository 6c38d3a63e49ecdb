# Writes the archive INPUT as the bytes of vexil::guestSupportArchive() into the C++ file OUTPUT.
file(READ ${INPUT} hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
file(WRITE ${OUTPUT} "// Generated from ${INPUT}.\n#include \"cli/tools/GuestSupport.h\"\n\n"
  "namespace vexil {\nnamespace {\nconst uint8_t kArchive[] = {${bytes}};\n}  // namespace\n\n"
  "std::span<const uint8_t> guestSupportArchive() { return kArchive; }\n\n}  // namespace vexil\n")
