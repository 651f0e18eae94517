#include "mix/MixKey.h"

#include <nettle/blowfish.h>
#include <nettle/rsa.h>

#include <gmp.h>

namespace quorvel {
namespace {

// The games' public key: the modulus as the games' Red Alert code keeps it (a DER integer in base64,
// "AihRvNoIbTn85FZRYNZRcT+i6KpU+maCsEqr3Q5q+LDB5tH7Tz2qQ38V"), with the exponent the games always pair
// with it.
constexpr char kGamesModulusDerBase64[] = "AihRvNoIbTn85FZRYNZRcT+i6KpU+maCsEqr3Q5q+LDB5tH7Tz2qQ38V";
constexpr quint32 kGamesExponent = 65537;
// A DER integer's tag and one-byte length come before its big-endian bytes.
constexpr int kDerIntegerHeaderBytes = 2;

// An mpz_t freed with its owner.
struct BigNumber {
    BigNumber() { mpz_init(value); }
    ~BigNumber() { mpz_clear(value); }
    BigNumber(const BigNumber&) = delete;
    BigNumber& operator=(const BigNumber&) = delete;
    mpz_t value;
};

int bitCount(const QByteArray& bigEndian)
{
    BigNumber number;
    mpz_import(number.value, size_t(bigEndian.size()), 1, 1, 0, 0, bigEndian.constData());
    return mpz_sgn(number.value) == 0 ? 0 : int(mpz_sizeinbase(number.value, 2));
}

} // namespace

const MixPublicKey& MixPublicKey::games()
{
    static const MixPublicKey key(
        QByteArray::fromBase64(QByteArray(kGamesModulusDerBase64)).mid(kDerIntegerHeaderBytes), kGamesExponent);
    return key;
}

MixPublicKey::MixPublicKey(QByteArray modulusBigEndian, quint32 exponent)
    : m_modulus(std::move(modulusBigEndian))
    , m_exponent(exponent)
{
}

int MixPublicKey::plainBlockBytes() const
{
    // The games take one bit fewer than the modulus has as its precision, and whole bytes below that.
    const int precision = bitCount(m_modulus) - 1;
    return precision < 1 ? 0 : (precision - 1) / 8;
}

int MixPublicKey::keyBlockBytes() const
{
    const int plain = plainBlockBytes();
    if (plain <= 0)
        return 0;
    return ((kMixBlowfishKeyBytes - 1) / plain + 1) * cipherBlockBytes();
}

Result<QByteArray> MixPublicKey::blowfishKey(QByteArrayView keyBlock) const
{
    const int plain = plainBlockBytes();
    if (plain <= 0 || keyBlock.size() != keyBlockBytes())
        return Error{ErrorCode::MalformedFile, QStringLiteral("the encrypted header's key block is cut short")};
    struct rsa_public_key key;
    rsa_public_key_init(&key);
    mpz_import(key.n, size_t(m_modulus.size()), 1, 1, 0, 0, m_modulus.constData());
    mpz_set_ui(key.e, m_exponent);
    QByteArray result;
    BigNumber block;
    BigNumber opened;
    for (qsizetype at = 0; at < keyBlock.size(); at += cipherBlockBytes()) {
        mpz_import(block.value, size_t(cipherBlockBytes()), -1, 1, 0, 0, keyBlock.data() + at);
        // The public key's operation on the block: raw RSA, no padding, as the games' key block has none.
        mpz_powm(opened.value, block.value, key.e, key.n);
        QByteArray bytes(plain, '\0');
        // Only the low plain bytes count, as in the games; a larger number keeps its low bytes.
        mpz_fdiv_r_2exp(opened.value, opened.value, mp_bitcnt_t(plain) * 8);
        size_t written = 0;
        mpz_export(bytes.data(), &written, -1, 1, 0, 0, opened.value);
        result += bytes;
    }
    rsa_public_key_clear(&key);
    return result.left(kMixBlowfishKeyBytes);
}

QByteArray decryptMixHeader(QByteArrayView blowfishKey, QByteArrayView bytes)
{
    struct blowfish_ctx context;
    // Nettle reports a weak key, but sets it up all the same; the archive's writer chose it.
    blowfish_set_key(&context, size_t(blowfishKey.size()), reinterpret_cast<const uint8_t*>(blowfishKey.data()));
    QByteArray plain(bytes.size() - bytes.size() % BLOWFISH_BLOCK_SIZE, Qt::Uninitialized);
    blowfish_decrypt(&context, size_t(plain.size()), reinterpret_cast<uint8_t*>(plain.data()),
                     reinterpret_cast<const uint8_t*>(bytes.data()));
    return plain;
}

} // namespace quorvel
