#pragma once

#include "Error.h"

#include <QByteArray>
#include <QByteArrayView>

namespace quorvel {

// The public RSA key that opens the key block of an archive whose header is encrypted: the games' own
// unless a caller (a test, with a key pair of its own) gives another.
class MixPublicKey {
public:
    // The key the games read their encrypted archive headers with.
    static const MixPublicKey& games();

    // A key of the given modulus, as big-endian bytes, and exponent.
    MixPublicKey(QByteArray modulusBigEndian, quint32 exponent);

    const QByteArray& modulus() const { return m_modulus; }
    quint32 exponent() const { return m_exponent; }

    // The bytes of plain text each RSA block of the key block carries, and the bytes of each block as
    // stored: one fewer than the modulus's bits minus one hold, and one more.
    int plainBlockBytes() const;
    int cipherBlockBytes() const { return plainBlockBytes() + 1; }
    // The bytes of the key block that carry a Blowfish key of kMixBlowfishKeyBytes.
    int keyBlockBytes() const;

    // The Blowfish key the key block carries: each block, a little-endian number, raised to the exponent
    // modulo the modulus, its plainBlockBytes low bytes (little-endian) following each other.
    Result<QByteArray> blowfishKey(QByteArrayView keyBlock) const;

private:
    QByteArray m_modulus;
    quint32 m_exponent;
};

// The Blowfish key an encrypted header is read with: Blowfish's longest key.
inline constexpr int kMixBlowfishKeyBytes = 56;

// The index bytes, decrypted with Blowfish in blocks of eight bytes (Nettle's Blowfish, which reads each
// block big-endian as the games' does). bytes must be a whole number of blocks.
QByteArray decryptMixHeader(QByteArrayView blowfishKey, QByteArrayView bytes);

} // namespace quorvel
