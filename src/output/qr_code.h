#pragma once
// The QR code of a card: the symbol's modules for a payload, and the symbol drawn as vector
// rectangles, so that it stays sharp in a PDF and on any printer.

#include <QPointF>
#include <string_view>
#include <vector>

class QPainter;

namespace vertikon {

// The light margin that readers need around the symbol, in modules (ISO/IEC 18004).
inline constexpr int kQrQuietZone = 4;

struct QrMatrix {
  int size = 0;            // modules per side, without the quiet zone
  std::vector<bool> dark;  // row by row, size * size

  bool Dark(int x, int y) const {
    return dark[static_cast<std::size_t>(y) * static_cast<std::size_t>(size) +
                static_cast<std::size_t>(x)];
  }
  // Modules per side with the quiet zone on both sides.
  int SideWithQuietZone() const { return size + 2 * kQrQuietZone; }
};

// The smallest symbol that holds the payload with medium error correction (a stain or a
// fold over 15 % of it is still read); an upper-case payload of digits, capitals and ':'
// takes the compact alphanumeric mode. Throws std::length_error for a payload no symbol
// holds.
QrMatrix QrMatrixOf(std::string_view payload);

// Dark modules x..x + length - 1 of row y: what one rectangle draws.
struct QrRun {
  int x = 0;
  int y = 0;
  int length = 0;
  friend bool operator==(const QrRun&, const QrRun&) = default;
};
// The dark modules of each row as maximal runs, top row first.
std::vector<QrRun> DarkRuns(const QrMatrix& matrix);

// Dark modules x..x + width - 1 of rows y..y + height - 1.
struct QrBlock {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  friend bool operator==(const QrBlock&, const QrBlock&) = default;
};
// The runs, each stacked with the equal runs of the rows below it: fewer rectangles, so a
// sheet of thousands of codes is smaller and quicker to write.
std::vector<QrBlock> DarkBlocks(const QrMatrix& matrix);

// Draws the symbol with its quiet zone into the square of the given side whose top left
// corner is topLeft, in the painter's units: the square white, one rectangle per block.
void DrawQrCode(QPainter& painter, QPointF topLeft, double side, const QrMatrix& matrix);

}  // namespace vertikon
