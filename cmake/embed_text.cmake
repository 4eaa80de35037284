# Writes a C++ source whose function SYMBOL() returns the text of IN, byte for byte.
#   cmake -DIN=file -DOUT=file.cpp -DSYMBOL=name -P embed_text.cmake
file(READ "${IN}" text)
string(FIND "${text}" ")meruva_text\"" clash)
if(NOT clash EQUAL -1)
  message(FATAL_ERROR "${IN} contains the raw string delimiter")
endif()
file(WRITE "${OUT}.tmp"
  "// Generated from ${IN}; do not edit.\n#include <string_view>\n\n"
  "namespace meruva {\nstd::string_view ${SYMBOL}() {\n    return R\"meruva_text(${text})meruva_text\";\n}\n}  // namespace meruva\n")
file(COPY_FILE "${OUT}.tmp" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.tmp")
