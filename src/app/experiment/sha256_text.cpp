/*
 * Hashes the bytes with Qt's QCryptographicHash, passing them as a view without a copy, and
 * returns hexadecimal text.
 */
#include "app/experiment/sha256_text.h"

#include <QByteArray>
#include <QCryptographicHash>

std::string Sha256Hex(std::string_view bytes) {
  const QByteArray digest =
      QCryptographicHash::hash(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())),
                               QCryptographicHash::Sha256);
  return digest.toHex().toStdString();
}
