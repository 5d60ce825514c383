// The CRC that guards the information file and the read-me file.
#include "setlark.h"

namespace {

// Entry i is the CRC register after shifting i, placed in the high byte,
// through eight steps of the polynomial 0x1021.
constexpr WORD TableEntry(int i) {
  WORD crc = (WORD)(i << 8);
  for (int bit = 0; bit < 8; bit++) crc = (WORD)((crc & 0x8000) ? (crc << 1) ^ 0x1021 : crc << 1);
  return crc;
}

struct CrcTable {
  WORD entries[256];
  constexpr CrcTable() : entries() {
    for (int i = 0; i < 256; i++) entries[i] = TableEntry(i);
  }
};

constexpr CrcTable kTable;

}  // namespace

WORD Crc16(const BYTE FAR* data, WORD length) {
  WORD crc = 0xFFFF;
  for (WORD i = 0; i < length; i++) crc = (WORD)((WORD)(crc << 8) ^ kTable.entries[(data[i] ^ (crc >> 8)) & 0xFF]);
  return crc;
}
