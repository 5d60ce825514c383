// The CRC that an information file's CheckSum adds up (CRC-16/CCITT-FALSE),
// computed bit by bit, independently of the installer's table, for tests
// that write or change information files.
#pragma once
#include <cstdint>
#include <string>

namespace w16test {

inline uint16_t TextCrc(const std::string& text) {
  unsigned crc = 0xFFFF;
  for (unsigned char c : text) {
    crc ^= (unsigned)c << 8;
    for (int i = 0; i < 8; i++) crc = (crc & 0x8000) ? ((crc << 1) ^ 0x1021) & 0xFFFF : (crc << 1) & 0xFFFF;
  }
  return (uint16_t)crc;
}

}  // namespace w16test
